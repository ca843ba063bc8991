/*
 * Checks when the app-open ad loads, shows and is replaced. The launch count stored in the data
 * folder decides whether an ad is requested at all, so a test writes that file before it creates
 * the launcher. An ad can then appear in two ways: OnShowAOA at the loading screen, which ignores
 * the gap since the last ad, and a resume, which respects it. Both share the ad manager's
 * _timeShowAd with the interstitials. Closing an ad or failing to present it requests the next
 * one, while a failed load or an expired ad does not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdsFixture.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAds.h"
#include "engine/time/Time.h"
#include "sdk/ads/AppOpenAd.h"

namespace fb {
namespace {

class AppOpenAdsTest : public test::AdsTest {
protected:
    /// Pretends the app ran this many times before with this data folder.
    void PreviousLaunches(int n) {
        // The folder may not exist yet, and opening the file would fail without it. With n = 1 the
        // present run counts as the second launch.
        std::filesystem::create_directories(dataDir + "/analytics");
        std::ofstream(dataDir + "/analytics/launches.json") << "{\"launches\":" << n << "}";
    }
    void MakeLauncher() {
        MakeAds();
        launcher = &GameObject::Create("AppOpenAdLauncher").AddComponent<AppOpenAdLauncher>();
    }
    // No frame runs between pause and resume, so the clock stands still and the gap under test
    // stays exact.
    void Resume() {
        Engine::SetPaused(true);
        Engine::SetPaused(false);
    }
    bool CardUp() const {
        auto* card = sdk::HouseAdNetwork::CurrentCard();
        return card && card->kind == sdk::CardKind::AppOpen;
    }
    // Unlike CloseCard, this does not wait 2 s first: the app-open card closes at once.
    void CloseAppOpen() {
        ASSERT_TRUE(CardUp());
        sdk::HouseAdNetwork::CurrentCard()->Close();
        Step(2);
    }
    AppOpenAdLauncher* launcher = nullptr;
};

// Without a launches file this run is the first, so no ad is requested and neither way of showing
// one has anything to show.
TEST_F(AppOpenAdsTest, FirstLaunchNeverShowsOne) {
    MakeLauncher();
    StepSeconds(3);
    EXPECT_EQ(CountAd("app_open_load"), 0);
    launcher->OnShowAOA();
    // Goes well past the 30 s gap, so the gap cannot be what keeps the ad away.
    StepSeconds(40);
    Resume();
    Step();
    EXPECT_FALSE(CardUp());
    // The starting value of -30 means the gap has already passed at time 0. It stays unchanged
    // because no ad was shown.
    EXPECT_FLOAT_EQ(ads->_timeShowAd, -30.0f);
}

TEST_F(AppOpenAdsTest, LoadingScreenShowsALoadedAdWhateverTheGap) {
    PreviousLaunches(1);
    MakeLauncher();
    EXPECT_EQ(CountAd("app_open_load"), 1);  // at creation
    launcher->OnShowAOA();                   // not loaded yet: nothing
    EXPECT_FALSE(CardUp());
    EXPECT_FLOAT_EQ(ads->_timeShowAd, -30.0f);
    StepSeconds(1.6);
    ads->_timeShowAd = Time::time();  // an ad was just shown: the loading screen does not care
    // No frame runs between here and the show, so the ad manager must store exactly this time.
    const float now = Time::time();
    launcher->OnShowAOA();
    EXPECT_TRUE(CardUp());
    EXPECT_FLOAT_EQ(ads->_timeShowAd, now);
    Step();
    EXPECT_EQ(Log::Count("Displayed app open ad"), 1);
    EXPECT_EQ(Log::Count("Recorded ad impression"), 1);
    EXPECT_EQ(Log::Count("Received paid event. (currency: USD, value: 0"), 1);
    CloseAppOpen();
    EXPECT_EQ(Log::Count("Closed app open ad"), 1);
    EXPECT_EQ(CountAd("app_open_load"), 2);  // the next one at once
    EXPECT_FALSE(AppOpenAds::Instance().isShowingAd);
}

// The limit is inclusive: 29 s since the last ad shows nothing, while 30 s and 45 s both show the
// ad.
TEST_F(AppOpenAdsTest, ResumeShowsOnceTheGapHasPassed) {
    PreviousLaunches(1);
    MakeLauncher();
    StepSeconds(2);
    struct Case {
        float sinceLastAd;
        bool shown;
    } cases[] = {{29.0f, false}, {30.0f, true}, {45.0f, true}};
    for (const Case& c : cases) {
        ads->_timeShowAd = Time::time() - c.sinceLastAd;
        Resume();
        EXPECT_EQ(CardUp(), c.shown) << c.sinceLastAd;
        if (!c.shown) continue;
        const float shownAt = Time::time();
        EXPECT_FLOAT_EQ(ads->_timeShowAd, shownAt);
        Resume();  // still on screen: no second show
        // The trace is cleared at the end of each case that shows an ad, so one means one show in
        // this case.
        EXPECT_EQ(CountAd("app_open_show"), 1);
        CloseAppOpen();
        // The interstitial gap now counts from the app-open ad.
        int ran = 0;
        ads->Show_Interstitial([&] { ++ran; });
        // Only two frames have passed since the app-open ad, so the continuation runs at once and
        // no interstitial is shown.
        EXPECT_EQ(ran, 1);
        EXPECT_EQ(CountAd("interstitial_show"), 0);
        // Gives the ad requested by the close time to load before the next case needs it.
        StepSeconds(1.6);
        Trace::ClearCaptured();
    }
}

// An ad is good for less than four hours after loading: at 239 minutes it is available, at 240 it
// is not. The test replaces the utcNow clock instead of stepping that long.
TEST_F(AppOpenAdsTest, AnExpiredAdIsNeitherShownNorReloaded) {
    PreviousLaunches(3);
    MakeLauncher();
    StepSeconds(2);
    AppOpenAds& aoa = AppOpenAds::Instance();
    ASSERT_TRUE(aoa.IsAdAvailable());
    const auto loaded = aoa.loadTime;
    aoa.utcNow = [loaded] { return loaded + std::chrono::minutes(239); };
    EXPECT_TRUE(aoa.IsAdAvailable());
    aoa.utcNow = [loaded] { return loaded + std::chrono::hours(4); };
    EXPECT_FALSE(aoa.IsAdAvailable());
    Resume();
    StepSeconds(3);
    EXPECT_FALSE(CardUp());
    // Still only the load from creation: finding the ad expired does not request another.
    EXPECT_EQ(CountAd("app_open_load"), 1);
}

// The open interstitial makes the presentation fail. The ad is dropped, isShowingAd is false again
// and a replacement is requested, which can be shown once the interstitial has closed.
TEST_F(AppOpenAdsTest, AFailedPresentationDropsTheAdAndLoadsAnother) {
    PreviousLaunches(1);
    MakeLauncher();
    WaitForFirstInterstitial();
    ads->Show_Interstitial(nullptr);  // an interstitial holds the screen
    launcher->OnShowAOA();
    Step();
    EXPECT_EQ(Log::Count("Failed to present the ad (reason: Another ad is on screen)"), 1);
    AppOpenAds& aoa = AppOpenAds::Instance();
    EXPECT_EQ(aoa.ad, nullptr);
    EXPECT_FALSE(aoa.isShowingAd);
    EXPECT_EQ(CountAd("app_open_load"), 2);
    CloseCard();
    // The replacement may still be loading when the card closes, so the test allows a full load.
    StepSeconds(1.6);
    launcher->OnShowAOA();
    EXPECT_TRUE(CardUp());
}

TEST_F(AppOpenAdsTest, FailedLoadIsLoggedAndNotRetried) {
    PreviousLaunches(1);
    MakeLauncher();
    sdk::HouseAdNetwork::SetFailureRate(1.0);  // decided when the load completes
    // Much longer than one load, so a retry would show up as a second request.
    StepSeconds(10);
    EXPECT_EQ(Log::Count("Failed to load the ad. (reason: No fill)"), 1);
    EXPECT_EQ(CountAd("app_open_load"), 1);
}

}  // namespace
}  // namespace fb
