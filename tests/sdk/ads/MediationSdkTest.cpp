/*
 * Runs the mediation SDK against the house ad network: start-up with a key, interstitials from
 * load to close, failures, clicks and banners. Event handlers append short strings to log, so a
 * test acts, steps frames and compares the log. The ad tests go through StartSdk, which registers
 * the handlers, waits out the delayed start and empties the log, leaving only events that follow
 * from the test's own calls.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdsSdkFixture.h"
#include "sdk/ads/MediationSdk.h"

namespace fb {
namespace {

using sdk::MediationSdk;
const std::string kInter = "house/interstitial/test";
const std::string kBanner = "house/banner/test";

class MediationSdkTest : public test::AdsSdkTest {
protected:
    void Listen() {
        auto& e = MediationSdk::events();
        e.OnSdkInitializedEvent.Add(this, [this] { log.push_back("initialized"); });
        e.OnInterstitialLoadedEvent.Add(this, [this](const std::string& u, const sdk::AdInfo& i) {
            log.push_back("loaded " + u);
            // Kept so that a test can check that the card on screen shows the very toy the load
            // announced.
            lastToy = i.creativeIdentifier;
        });
        e.OnInterstitialLoadFailedEvent.Add(this, [this](const std::string& u, const sdk::AdError& err) {
            log.push_back("load failed " + err.message);
        });
        e.OnInterstitialAdFailedToDisplayEvent.Add(
            this, [this](const std::string&, const sdk::AdError& err, const sdk::AdInfo&) {
                log.push_back("display failed " + err.message);
            });
        e.OnInterstitialHiddenEvent.Add(this,
                                        [this](const std::string&, const sdk::AdInfo&) { log.push_back("hidden"); });
        e.OnInterstitialDisplayedEvent.Add(
            this, [this](const std::string&, const sdk::AdInfo&) { log.push_back("displayed"); });
        e.OnInterstitialAdRevenuePaidEvent.Add(
            this, [this](const std::string&, const sdk::AdInfo&) { log.push_back("revenue"); });
        e.OnInterstitialClickedEvent.Add(this,
                                         [this](const std::string&, const sdk::AdInfo&) { log.push_back("clicked"); });
        e.OnBannerAdLoadedEvent.Add(this, [this](const std::string&, const sdk::AdInfo& i) {
            log.push_back("banner loaded");
            // One entry per banner load, in order, so that successive creatives can be compared.
            bannerToys.push_back(i.creativeIdentifier);
        });
        e.OnBannerAdRevenuePaidEvent.Add(
            this, [this](const std::string&, const sdk::AdInfo&) { log.push_back("banner revenue"); });
    }
    // ASSERT_TRUE leaves only this helper when it fails: the failure is recorded, but the calling
    // test carries on.
    void StartSdk() {
        Listen();
        MediationSdk::SetSdkKey("test-key");
        MediationSdk::InitializeSdk();
        StepSeconds(0.3);
        ASSERT_TRUE(MediationSdk::IsInitialized());
        // Drops "initialized", so tests can compare the whole log with just their own events.
        log.clear();
    }
    std::vector<std::string> log;
    std::string lastToy;
    std::vector<std::string> bannerToys;
};

TEST_F(MediationSdkTest, StartsOnceAsynchronouslyAndOnlyWithAKey) {
    // StartSdk is not used here, because the start itself is under test.
    Listen();
    // Without a key the start is refused with one logged error, and waiting a full second does not
    // change that.
    MediationSdk::InitializeSdk();
    StepSeconds(1);
    EXPECT_FALSE(MediationSdk::IsInitialized());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    // A load before the start is answered through the failure event on a later frame, so a caller
    // that waits for an event still gets one.
    MediationSdk::LoadInterstitial(kInter);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"load failed SDK not initialized"}));

    log.clear();
    // With game time stopped, the start can only finish if its delay runs on unscaled time.
    Time::SetTimeScale(0.0f);
    MediationSdk::SetSdkKey("secret-key-value");
    MediationSdk::InitializeSdk();
    // A second call while the first start is pending must not lead to a second "initialized".
    MediationSdk::InitializeSdk();
    EXPECT_FALSE(MediationSdk::IsInitialized());  // never inside the call
    StepSeconds(0.3);
    EXPECT_TRUE(MediationSdk::IsInitialized());
    EXPECT_EQ(log, (std::vector<std::string>{"initialized"}));
    // The key must not leak into the log or the trace, whichever entry it might be part of.
    for (auto& l : Log::Lines()) EXPECT_EQ(l.text.find("secret-key-value"), std::string::npos);
    for (auto& e : Trace::Captured()) EXPECT_EQ(e.dump().find("secret-key-value"), std::string::npos);
}

TEST_F(MediationSdkTest, InterstitialLoadsShowsAndClosesAfterTheCloseDelay) {
    StartSdk();
    MediationSdk::LoadInterstitial(kInter);
    MediationSdk::LoadInterstitial(kInter);  // joins the running load
    // 84 frames are too few for the load and the 12 below complete it, which puts the load time
    // between 1.4 and 1.6 s.
    StepSeconds(1.4);
    EXPECT_FALSE(MediationSdk::IsInterstitialReady(kInter));
    StepSeconds(0.2);
    EXPECT_TRUE(MediationSdk::IsInterstitialReady(kInter));
    EXPECT_EQ(log, (std::vector<std::string>{"loaded " + kInter}));

    MediationSdk::ShowInterstitial(kInter);
    sdk::AdCardView* card = sdk::HouseAdNetwork::CurrentCard();
    ASSERT_NE(card, nullptr);
    // The load event carries an identifier and the card a display name; looking up the toy joins
    // the two.
    const sdk::HouseToy* toy = sdk::HouseAdNetwork::FindToy(lastToy);
    ASSERT_NE(toy, nullptr) << "the creative names one of the toys handed to the network";
    EXPECT_EQ(card->toyName, toy->name);
    // Showing uses up the loaded ad at once, before the card is closed.
    EXPECT_FALSE(MediationSdk::IsInterstitialReady(kInter));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"loaded " + kInter, "displayed", "revenue"}));
    card->Close();  // the close button does not work yet
    EXPECT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    // Long enough for the close delay to pass, so the next Close takes effect.
    StepSeconds(2.0);
    card->Close();
    // Closing twice must still give a single "hidden", which is counted below.
    card->Close();
    EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    Step(2);
    EXPECT_EQ(log.back(), "hidden");
    EXPECT_EQ(std::count(log.begin(), log.end(), "hidden"), 1);
    // Closing does not bring in the next ad; that takes a new load.
    EXPECT_FALSE(MediationSdk::IsInterstitialReady(kInter));

    for (auto& e : Trace::OfKind("ad")) {
        EXPECT_TRUE(e.contains("event") && e["event"].is_string()) << e.dump();
        EXPECT_TRUE(e.contains("unit") && e["unit"].is_string()) << e.dump();
    }
    // Both load calls are traced, although the second joined the first and only one load finished.
    EXPECT_EQ(CountAd("interstitial_load"), 2);
    EXPECT_EQ(CountAd("interstitial_loaded"), 1);
    EXPECT_EQ(CountAd("interstitial_hidden"), 1);
}

TEST_F(MediationSdkTest, FailuresAreEventsNotCrashes) {
    StartSdk();
    sdk::HouseAdNetwork::SetFailureRate(1.0);
    MediationSdk::LoadInterstitial(kInter);
    // Shown while the load is still running. The display failure therefore comes first in the log,
    // and the load failure follows when the load time is over.
    MediationSdk::ShowInterstitial(kInter);
    StepSeconds(1.6);
    EXPECT_EQ(log, (std::vector<std::string>{"display failed Ad not ready", "load failed No fill"}));
    EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    log.clear();
    // An empty unit is turned down by the next frame, without the usual load time.
    MediationSdk::LoadInterstitial("");
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"load failed Invalid ad unit"}));
}

TEST_F(MediationSdkTest, TapsOnTheCardClickAndTheCrossClosesOnceItWorks) {
    StartSdk();
    MediationSdk::LoadInterstitial(kInter);
    StepSeconds(1.6);
    MediationSdk::ShowInterstitial(kInter);
    Step();
    // Both parts are looked up once and tapped later, which works because the same card stays up
    // until the cross closes it.
    GameObject* close = CardPart("Close");
    GameObject* title = CardPart("Title");
    ASSERT_TRUE(close && title);
    Tap(*close);  // too early: swallowed, not a click on the card
    EXPECT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "clicked"), 0);
    Tap(*title);  // the card around its button
    Step();
    EXPECT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr) << "a tap on the card only clicks";
    EXPECT_EQ(std::count(log.begin(), log.end(), "clicked"), 1);
    // After the close delay the same tap on the cross that was swallowed before closes the card.
    StepSeconds(2.0);
    Tap(*close);
    Step();
    EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    EXPECT_EQ(log.back(), "hidden");
}

TEST_F(MediationSdkTest, BannerLoadsHiddenShowsAndRefreshesWhileShown) {
    // Too early, so it only logs a warning and creates nothing; the banner is created again after
    // the start.
    MediationSdk::CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // before the SDK is ready
    StartSdk();
    MediationSdk::CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    MediationSdk::SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    MediationSdk::SetBannerBackgroundColor(kBanner, Color(0, 0, 0, 1));
    EXPECT_EQ(MediationSdk::BannerExtraParameter(kBanner, "adaptive_banner"), "true");
    StepSeconds(1.6);
    EXPECT_EQ(log, (std::vector<std::string>{"banner loaded"}));
    // Creating a banner loads it but leaves it hidden until ShowBanner.
    EXPECT_FALSE(MediationSdk::IsBannerVisible(kBanner));

    MediationSdk::ShowBanner(kBanner);
    EXPECT_TRUE(MediationSdk::IsBannerVisible(kBanner));
    Step();
    // Revenue is reported for showing the banner, as the log held only the load until then.
    EXPECT_EQ(log.back(), "banner revenue");
    // Covers one refresh interval of 30 s plus the load time, so exactly one more load is
    // expected.
    StepSeconds(30.0 + 1.6);
    EXPECT_EQ(std::count(log.begin(), log.end(), "banner loaded"), 2);
    ASSERT_EQ(bannerToys.size(), 2u);
    // A refresh brings a different toy from the one before it.
    EXPECT_NE(bannerToys[0], bannerToys[1]);

    MediationSdk::HideBanner(kBanner);
    EXPECT_FALSE(MediationSdk::IsBannerVisible(kBanner));
    // More than two refresh intervals, so a refresh that kept running while hidden would show up
    // in the count.
    StepSeconds(70);
    EXPECT_EQ(std::count(log.begin(), log.end(), "banner loaded"), 2);  // no refresh while hidden
    MediationSdk::ShowBanner("no/such/unit");
    // The unknown unit adds one warning to the one from the early CreateBanner.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace fb
