/*
 * Checks how the ad manager treats the caller's continuation and the gap between full-screen ads,
 * with the shared fixture stepping time and closing the ad card. Counted ad events and the
 * manager's own fields show whether an ad was really requested or shown. The first test makes the
 * manager by hand to reach its state before Init; the others start from MakeAds.
 */
#include <gtest/gtest.h>

#include "ads/AdMgr.h"
#include "ads/AdsFixture.h"
#include "engine/time/Time.h"
#include "sdk/ads/MediationSdk.h"

namespace fb {
namespace {

using AdMgrTest = test::AdsTest;

TEST_F(AdMgrTest, BootGoesOnAtOnceAndRequestsBeforeInitRunAtOnce) {
    ads = &GameObject::Create("AdMgr").AddComponent<AdMgr>();
    int ran = 0;
    ads->Show_Interstitial([&] { ++ran; });
    ads->Show_Banner_OnGame();
    ads->Hide_Banner_OnGame();
    // A null continuation must be accepted too.
    ads->Show_Interstitial(nullptr);
    EXPECT_EQ(ran, 1);
    MakeAnalytics(AnalyticsType::All);
    ads->Init(false, [this] { ++bootContinued; });
    EXPECT_EQ(bootContinued, 1);  // without waiting for the SDK
    EXPECT_FALSE(sdk::MediationSdk::IsInitialized());
    ads->Init(false, [this] { ++bootContinued; });  // a second Init keeps the first network
    EXPECT_EQ(bootContinued, 2);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(AdMgrTest, FullScreenAdsKeepTheGapAndEveryContinuationRunsOnce) {
    MakeAds();
    int first = 0, second = 0, third = 0;
    ads->Show_Interstitial([&] { ++first; });  // SDK not ready: at once, the gap untouched
    EXPECT_EQ(first, 1);
    // With a default gap of 30 seconds, a start value of -30 means an ad is already allowed at
    // time 0.
    EXPECT_FLOAT_EQ(ads->_timeShowAd, -30.0f);

    WaitForFirstInterstitial();
    first = 0;
    const float shownAt = Time::time();
    ads->Show_Interstitial([&] { ++first; });
    EXPECT_FLOAT_EQ(ads->_timeShowAd, shownAt);
    EXPECT_EQ(first, 0);  // runs once the ad is over
    CloseCard();
    EXPECT_EQ(first, 1);

    StepSeconds(1.6);  // the next ad has loaded, but the gap counts from the show
    // Without a ready ad the continuation would run at once anyway, and the test would prove
    // nothing about the gap.
    ASSERT_TRUE(ads->_ads->IsInterReady());
    ads->Show_Interstitial([&] { ++second; });
    EXPECT_EQ(second, 1);
    EXPECT_EQ(CountAd("interstitial_show"), 1);
    EXPECT_FLOAT_EQ(ads->_timeShowAd, shownAt);

    // Steps up to 30.1 seconds after the show, whatever time has already gone by; the extra 0.1
    // clears the boundary.
    StepSeconds(shownAt + 30.1 - Time::time());
    ads->Show_Interstitial([&] { ++third; });
    EXPECT_EQ(CountAd("interstitial_show"), 2);
    CloseCard();
    // Extra frames give a late second call of a continuation the chance to show up in the counts.
    Step(120);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1);
}

TEST_F(AdMgrTest, GapComesFromTheStoredInterDelay) {
    // Surrounding spaces and exponents are accepted, while trailing text, an empty string and
    // non-finite values fall back to 30.
    struct Case {
        const char* text;
        float seconds;
    } cases[] = {{"45", 45},  {"abc", 30}, {"", 30},    {" 12.5 ", 12.5f},
                 {"60s", 30}, {"nan", 30}, {"inf", 30}, {"1e2", 100}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AdMgr::ParseTimePerAds(c.text), c.seconds) << c.text;
    // Stored before MakeAds so that the manager finds it when it starts.
    data->GetAppInfo()->inter_delay = "45";
    MakeAds();
    EXPECT_FLOAT_EQ(ads->TimePerAds, 45.0f);
}

TEST_F(AdMgrTest, RemovedAdsRequestNothingButTheBannerCanStillBeHidden) {
    MakeAds(/*removeAds=*/true);
    StepSeconds(5);
    EXPECT_TRUE(sdk::MediationSdk::IsInitialized());  // started, but nothing is loaded
    EXPECT_EQ(CountAd("interstitial_load"), 0);
    EXPECT_EQ(CountAd("banner_create"), 0);
    int ran = 0;
    ads->Show_Interstitial([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    ads->Show_Banner_OnGame();
    EXPECT_FALSE(Mediation()->isBannerShowing);
    // Raised by hand, since the show call above leaves it false and hiding would have nothing to
    // change.
    Mediation()->isBannerShowing = true;
    ads->Hide_Banner_OnGame();
    EXPECT_FALSE(Mediation()->isBannerShowing);
}

}  // namespace
}  // namespace fb
