/*
 * Checks the mediation layer between the ad manager and the SDK: retries after failed loads, the
 * continuation that follows an interstitial, and the banner's visibility. Tests drive it through
 * the ad manager or directly through Mediation(), step frames to let loads finish, and compare the
 * "ad" trace of the network with the "analytics" trace of the back-ends. The SDK needs about 0.3 s
 * to start and an ad about 1.5 s to load, so most tests wait before they show anything. Some raise
 * SDK events by hand to reach orders of events that the house network does not produce itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdsFixture.h"
#include "ads/MediationAds.h"
#include "sdk/ads/MediationSdk.h"

namespace fb {
namespace {

using MediationAdsTest = test::AdsTest;

// Unscaled times of the interstitial load requests the network saw.
std::vector<double> LoadTimes() {
    std::vector<double> out;
    for (auto& e : Trace::OfKind("ad"))
        if (e["event"] == "interstitial_load") out.push_back(e["time"].get<double>());
    return out;
}

// The wait doubles from 2 s and stays at 64 s, and a successful load sets the attempt count back
// to zero, so the next failure waits 2 s again.
TEST_F(MediationAdsTest, FailedLoadsRetryAfterGrowingDelaysUntilOneSucceeds) {
    MakeAds();
    sdk::HouseAdNetwork::SetFailureRate(1.0);
    const double load = sdk::HouseAdNetwork::options().loadSeconds;
    // The delays add up to 190 s. With a load of 1.5 s the whole span is 0.3 + 10.5 + 190 + 0.5 =
    // 201.3 s, which ends while the eighth request is still loading.
    StepSeconds(0.3 + 7 * load + 2 + 4 + 8 + 16 + 32 + 64 + 64 + 0.5);
    auto times = LoadTimes();
    ASSERT_EQ(times.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // A delay starts when the failure is reported, so the load time is taken off the distance
    // between two requests. The tolerance of 0.04 s is a little over two frames.
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(times[i + 1] - times[i] - load, expected[i], 0.04) << "after failure " << i + 1;
    EXPECT_EQ(Mediation()->interstitialRetryAttempt, 7);
    EXPECT_EQ(Log::Count("Interstitial failed to load with error code: No fill"), 7);

    // A success resets the sequence.
    sdk::HouseAdNetwork::SetFailureRate(0.0);
    // The eighth request is still under way and its outcome is decided on completion, so it
    // succeeds with the new rate and no ninth request is needed.
    StepSeconds(64 + load + 0.2);
    EXPECT_EQ(Mediation()->interstitialRetryAttempt, 0);
    EXPECT_EQ(Log::Count("Interstitial loaded"), 1);
    sdk::HouseAdNetwork::SetFailureRate(1.0);
    ads->Show_Interstitial(nullptr);
    CloseCard();                         // the reload after the close fails...
    StepSeconds(load + 2 + load + 0.1);  // ...and is retried after 2 s
    times = LoadTimes();
    // The eight from above, the reload after the close and its retry.
    ASSERT_EQ(times.size(), 10u);
    EXPECT_NEAR(times[9] - times[8] - load, 2.0, 0.04);

    // Every load request is reported once; every failure with its message.
    auto cloud = Events("cloud");
    EXPECT_EQ(std::count(cloud.begin(), cloud.end(), "ad_inter_load"), 10);
    // Seven failures before the success, then the failed reload and its failed retry.
    EXPECT_EQ(std::count(cloud.begin(), cloud.end(), "ad_inter_fail"), 9);
    for (auto& e : Trace::OfKind("analytics")) {
        if (e["event"] == "ad_inter_fail") {
            EXPECT_EQ(e["params"], nlohmann::ordered_json({{"errormsg", "No fill"}}));
        }
    }
    // Both back-ends exist here, but interstitial events are sent to Cloud only.
    EXPECT_TRUE(Events("basic").empty());
}

// The delay is 2 to the power of n, held at 64 from n = 6 on. The count is raised before the delay
// is taken, so the first real wait is RetryDelay(1), 2 s.
TEST_F(MediationAdsTest, RetryDelayTable) {
    const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 0; n < 9; ++n) EXPECT_FLOAT_EQ(MediationAds::RetryDelay(n), expected[n]) << n;
}

// Whoever asks for an interstitial must be able to go on exactly once, whether no ad is ready,
// another one is on screen, or the ad is shown and closed.
TEST_F(MediationAdsTest, ClosingRunsTheContinuationOnceAndLoadsTheNext) {
    MakeAds();
    MediationAds& m = *Mediation();
    int before = 0;
    m.Show_Interstitial([&] { ++before; });  // the SDK is not ready yet
    EXPECT_EQ(before, 1);
    WaitForFirstInterstitial();
    int first = 0, second = 0;
    m.Show_Interstitial([&] { ++first; });
    ASSERT_TRUE(m.isShowingInterstitial());
    // A second request while the ad is up goes on at once and does not take the first's place.
    m.Show_Interstitial([&] { ++second; });
    EXPECT_EQ(second, 1);
    Step();
    auto cloud = Events("cloud");
    EXPECT_EQ(std::count(cloud.begin(), cloud.end(), "ad_inter_click"), 0);
    sdk::HouseAdNetwork::CurrentCard()->Click();
    Step();
    cloud = Events("cloud");
    EXPECT_EQ(std::count(cloud.begin(), cloud.end(), "ad_inter_click"), 1);
    // Taken before the close so that the single reload it causes can be told from earlier loads.
    const int loadsBefore = CountAd("interstitial_load");
    CloseCard();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(m.isShowingInterstitial());
    EXPECT_EQ(CountAd("interstitial_load"), loadsBefore + 1);
    // A stray display-failed event after the close finds nothing to run.
    sdk::MediationSdk::events().OnInterstitialAdFailedToDisplayEvent.Raise(m.InterstitialAdUnitId,
                                                                           sdk::AdError{1, "late"}, sdk::AdInfo{});
    // The close has already used up the continuation, so the late event cannot run it a second
    // time.
    EXPECT_EQ(first, 1);
}

TEST_F(MediationAdsTest, DisplayFailureRunsTheContinuationAsIfClosed) {
    MakeAds();
    WaitForFirstInterstitial();
    MediationAds& m = *Mediation();
    int ran = 0;
    m.Show_Interstitial([&] { ++ran; });
    // Raised by hand while the card is really up, which lets the same ad report both a failure
    // and, later, a hidden event.
    sdk::MediationSdk::events().OnInterstitialAdFailedToDisplayEvent.Raise(m.InterstitialAdUnitId,
                                                                           sdk::AdError{1, "gone"}, sdk::AdInfo{});
    EXPECT_EQ(ran, 1);
    CloseCard();  // the card's own hidden event comes after: still once
    EXPECT_EQ(ran, 1);
}

// The wish to show and the loaded state are kept apart: asking early only sets isBannerShowing,
// and the banner appears when the load completes.
TEST_F(MediationAdsTest, BannerFollowsTheWishOnceLoaded) {
    MakeAds();
    MediationAds& m = *Mediation();
    const std::string unit = m.BannerAdUnitId;
    ads->Show_Banner_OnGame();  // before the banner has loaded
    EXPECT_TRUE(m.isBannerShowing);
    // The SDK is up by now and has the banner's parameter, but the banner has not loaded yet.
    StepSeconds(0.3);
    EXPECT_EQ(sdk::MediationSdk::BannerExtraParameter(unit, "adaptive_banner"), "true");
    EXPECT_FALSE(sdk::MediationSdk::IsBannerVisible(unit));
    StepSeconds(1.6);
    EXPECT_TRUE(m.isBannerLoaded);
    EXPECT_TRUE(sdk::MediationSdk::IsBannerVisible(unit));  // shown as soon as it loaded
    ads->Hide_Banner_OnGame();
    EXPECT_FALSE(sdk::MediationSdk::IsBannerVisible(unit));
    ads->Show_Banner_OnGame();
    // Hiding does not discard the loaded banner, so it is back without any wait.
    EXPECT_TRUE(sdk::MediationSdk::IsBannerVisible(unit));
}

// The banner still loads after being hidden, but it must stay invisible because the wish was
// withdrawn before the load completed.
TEST_F(MediationAdsTest, HidingBeforeTheFirstLoadCancelsTheWish) {
    MakeAds();
    MediationAds& m = *Mediation();
    ads->Show_Banner_OnGame();
    ads->Hide_Banner_OnGame();
    StepSeconds(0.3 + 1.6);
    EXPECT_TRUE(m.isBannerLoaded);
    EXPECT_FALSE(sdk::MediationSdk::IsBannerVisible(m.BannerAdUnitId));
}

// The load, show, click and close all happen, yet the trace stays empty because their events are
// meant for Cloud and are not passed to Basic instead.
TEST_F(MediationAdsTest, WithOnlyTheBasicBackEndInterstitialEventsGoNowhere) {
    MakeAds(false, AnalyticsType::Basic);
    WaitForFirstInterstitial();
    ads->Show_Interstitial(nullptr);
    Step();
    sdk::HouseAdNetwork::CurrentCard()->Click();
    CloseCard();
    EXPECT_TRUE(Trace::OfKind("analytics").empty());
}

}  // namespace
}  // namespace fb
