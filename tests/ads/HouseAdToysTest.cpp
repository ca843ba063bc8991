// The house ads over the build's toy table: what they promote, their "Play" button, the banner.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "ads/AdsFixture.h"
#include "ads/HouseAdToys.h"
#include "app/BuildSettings.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ads/MediationSdk.h"
#include "support/HouseAds.h"

namespace fb {
namespace {

using test::BannerToy;
using test::BannerUp;

// Reads the card through its object tree and the clicks through the analytics trace, so the tests
// see what a player and the cloud back-end would see.
class HouseAdToysTest : public test::AdsTest {
protected:
    /// The card's named part ("Card/<name>"), or null.
    static GameObject* CardPart(const std::string& path) {
        // Gives null both when no card is on screen and when the card lacks the part, so callers
        // assert on the result before using it.
        auto* card = sdk::HouseAdNetwork::CurrentCard();
        Transform* t = card ? card->transform().Find("Card/" + path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // Counts only what reached the cloud back-end, so it needs an analytics type that includes
    // Cloud, as MakeAds has by default.
    static int Clicks() {
        auto cloud = Events("cloud");
        return static_cast<int>(std::count(cloud.begin(), cloud.end(), "ad_inter_click"));
    }
};

// Stores a separate texture for each toy, then shows six cards and compares the texture on each
// card with the one kept for the toy it names.
TEST_F(HouseAdToysTest, CardsPromoteTheTableToysEachWithTheIconTheStartViewPainted) {
    const std::set<std::string> table = {"ToyA", "ToyB", "ToyC"};
    for (const std::string& toy : table) {
        auto icon = std::make_shared<Texture>(8, 8);
        icon->name = toy + " icon";
        ToyCatalog::KeepIcon(toy, icon);
    }
    MakeAds();
    WaitForFirstInterstitial();
    std::set<std::string> promoted;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Goes to the mediation layer directly because the ad manager would hold back most rounds:
        // they are about 3.6 s apart, far less than its 30 s gap.
        Mediation()->Show_Interstitial(nullptr);
        auto* card = sdk::HouseAdNetwork::CurrentCard();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(table.count(card->toyName)) << card->toyName;
        promoted.insert(card->toyName);
        GameObject* art = CardPart("Art/Icon");
        ASSERT_NE(art, nullptr) << "the toy's own icon, not the plain badge";
        // Compares texture pointers, so an equal-looking copy would not pass.
        EXPECT_EQ(art->GetComponent<Image>()->sprite.texture, ToyCatalog::Icon(card->toyName));
        CloseCard();
        StepSeconds(1.6);  // the next one loads
    }
    // Six cards without the same toy twice running must name at least two toys. Three is not
    // required, since two could alternate.
    EXPECT_GE(promoted.size(), 2u) << "never the same toy twice in a row";
}

// Play may be tapped, called twice, or followed by Close in the same frame. Each case must still
// give one click, one hidden event and one run of the continuation.
TEST_F(HouseAdToysTest, PlayReportsTheClickAndClosesTheCardWithTheContinuationRunOnce) {
    struct Case {
        const char* name;
        std::function<void(sdk::AdCardView&)> act;
    } cases[] = {
        {"tap on Play", [this](sdk::AdCardView&) { Tap(*CardPart("Play")); }},
        {"Play twice in a frame",
         [](sdk::AdCardView& c) {
             c.Play();
             c.Play();
         }},
        {"Play then close in a frame",
         [this](sdk::AdCardView& c) {
             StepSeconds(2.0);  // the close button works by now
             c.Play();
             c.Close();
         }},
    };
    MakeAds();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // From the second case on, this wait covers the reload that followed the previous close.
        WaitForFirstInterstitial();
        // The cases share one trace, so each compares with the counts it started from.
        const int clicksBefore = Clicks(), hiddenBefore = CountAd("interstitial_hidden");
        int continued = 0;
        Mediation()->Show_Interstitial([&] { ++continued; });
        Step();
        auto* card = sdk::HouseAdNetwork::CurrentCard();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(CardPart("Play"), nullptr);
        k.act(*card);
        Step(3);
        EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard(), nullptr) << "Play closes the card, countdown or not";
        EXPECT_EQ(Clicks(), clicksBefore + 1);
        EXPECT_EQ(CountAd("interstitial_hidden"), hiddenBefore + 1);
        EXPECT_EQ(continued, 1);
        // Two more seconds of frames, in which a late hidden event could run the continuation
        // again.
        Step(120);
        EXPECT_EQ(continued, 1);
    }
}

// Opens each toy in turn, then ToyA a second time. SetOpenToy must replace a matching banner
// without waiting for a refresh, and later refreshes must avoid the open toy too.
TEST_F(HouseAdToysTest, TheBannerNeverShowsTheOpenToy) {
    const std::set<std::string> table = {"ToyA", "ToyB", "ToyC"};
    MakeAds();
    ads->Show_Banner_OnGame();
    StepSeconds(0.3 + 1.6);
    ASSERT_TRUE(BannerUp());
    for (const char* open : {"ToyA", "ToyB", "ToyC", "ToyA"}) {
        SCOPED_TRACE(open);
        ads->SetOpenToy(open);
        EXPECT_NE(BannerToy(), open) << "turned to another toy at once";
        EXPECT_TRUE(table.count(BannerToy())) << BannerToy();
        EXPECT_TRUE(BannerUp());
        for (int refresh = 0; refresh < 3; ++refresh) {
            // One 30 s refresh period plus time for the new banner to load, so the loop sees three
            // refreshes per toy.
            StepSeconds(30.0 + 1.6);
            EXPECT_NE(BannerToy(), open);
            EXPECT_TRUE(table.count(BannerToy())) << BannerToy();
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// When the only toy is open there is nothing else to promote, so the banner goes away instead of
// showing that toy.
TEST_F(HouseAdToysTest, WithOneToyThereIsNoHouseBannerWhileItIsOpen) {
    ToyCatalog::Set(test::ToyTable({"Only"}));
    MakeAds();
    ads->Show_Banner_OnGame();
    StepSeconds(0.3 + 1.6);
    ASSERT_TRUE(BannerUp());
    ASSERT_EQ(BannerToy(), "Only");
    ads->SetOpenToy("Only");
    EXPECT_FALSE(BannerUp());
    // Spans two refresh periods, 63.2 s, so a banner brought back by a refresh would be seen.
    StepSeconds(2 * (30.0 + 1.6));
    EXPECT_FALSE(BannerUp()) << "nothing else to promote";
    ads->Hide_Banner_OnGame();  // home
    // An empty name means that no toy is open, so "Only" may be promoted again.
    ads->SetOpenToy("");
    // A refresh during the hidden time fills the banner again, which is why the show below takes
    // effect without another wait.
    StepSeconds(30.0 + 1.6);
    ads->Show_Banner_OnGame();  // another visit
    EXPECT_TRUE(BannerUp());
    EXPECT_EQ(BannerToy(), "Only");
}

// With no toy to promote, both the interstitial and the banner report a failed load.
TEST_F(HouseAdToysTest, AnEmptyTableFillsNoAd) {
    ToyCatalog::Set({});
    MakeAds();
    ads->Show_Banner_OnGame();
    StepSeconds(0.3 + 1.6);
    EXPECT_FALSE(ads->_ads->IsInterReady());
    EXPECT_FALSE(BannerUp());
    // At least one, not exactly one, so the test does not depend on how many retries fit in the
    // wait.
    EXPECT_GE(CountAd("interstitial_load_failed"), 1);
    EXPECT_GE(CountAd("banner_load_failed"), 1);
}

}  // namespace
}  // namespace fb
