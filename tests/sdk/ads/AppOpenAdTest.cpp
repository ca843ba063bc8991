/*
 * Takes app-open ads from load through show to close against the house ad network. LoadOne steps
 * frames until the load callback hands over an ad, Listen turns that ad's events into strings in
 * log, and the tests step a frame after an action before they compare the log.
 */
#include <gtest/gtest.h>

#include "sdk/ads/AdsSdkFixture.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/MediationSdk.h"

namespace fb {
namespace {

using sdk::AppOpenAd;
const std::string kUnit = "house/app-open/test";

class AppOpenAdTest : public test::AdsSdkTest {
protected:
    // The callback writes to locals by reference, so it has to run before this method returns. The
    // 96 frames stepped here cover the load, and the count proves that it ran exactly once.
    std::shared_ptr<AppOpenAd> LoadOne() {
        std::shared_ptr<AppOpenAd> got;
        int calls = 0;
        AppOpenAd::Load(kUnit, sdk::ScreenOrientation::Portrait, {},
                        [&](std::shared_ptr<AppOpenAd> ad, const sdk::AdError* err) {
                            ++calls;
                            EXPECT_EQ(err, nullptr);
                            got = ad;
                        });
        EXPECT_EQ(calls, 0);  // never inside the call
        StepSeconds(1.6);
        EXPECT_EQ(calls, 1);
        return got;
    }
    // The fixture is the owner key for each registration, which is why a second call for the same
    // ad does not double the log.
    void Listen(AppOpenAd& ad) {
        ad.OnAdFullScreenContentClosed.Add(this, [this] { log.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Add(this,
                                           [this](const sdk::AdError& e) { log.push_back("failed " + e.message); });
        ad.OnAdFullScreenContentOpened.Add(this, [this] { log.push_back("opened"); });
        ad.OnAdImpressionRecorded.Add(this, [this] { log.push_back("impression"); });
        ad.OnAdPaid.Add(this, [this](const sdk::AdValue& v) { log.push_back("paid " + v.CurrencyCode); });
    }
    std::vector<std::string> log;
};

TEST_F(AppOpenAdTest, WelcomeCardShowsOnceWithItsFiveEvents) {
    auto ad = LoadOne();
    ASSERT_NE(ad, nullptr);
    Listen(*ad);
    Listen(*ad);  // the same owner registering again is held once
    ad->Show();
    ASSERT_NE(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard()->kind, sdk::CardKind::AppOpen);
    EXPECT_TRUE(sdk::HouseAdNetwork::CurrentCard()->closable());  // "Continue to app" works at once
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"opened", "impression", "paid USD"}));
    Tap(*CardPart("Continue"));
    Step();
    EXPECT_EQ(sdk::HouseAdNetwork::CurrentCard(), nullptr);
    EXPECT_EQ(log.back(), "closed");
    // An ad can be shown once. The second attempt is answered by the failed event and leaves the
    // count of presentations at 1.
    ad->Show();
    Step();
    EXPECT_EQ(log.back(), "failed The ad has already been shown");
    EXPECT_EQ(CountAd("app_open_presented"), 1);
}

TEST_F(AppOpenAdTest, OneFullScreenAdAtATime) {
    auto first = LoadOne();
    auto second = LoadOne();
    ASSERT_TRUE(first && second);
    // Only the second ad is listened to, so the first one's opening events stay out of the log and
    // the refusal stands alone.
    Listen(*second);
    first->Show();
    second->Show();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"failed Another ad is on screen"}));
    // A refused show does not mark the ad as shown.
    EXPECT_FALSE(second->shown());
}

TEST_F(AppOpenAdTest, LoadFailuresReachTheCompletion) {
    sdk::HouseAdNetwork::SetFailureRate(1.0);
    std::string message;
    // Starts as the opposite of the expected result, so a callback that never runs fails the test.
    bool gotAd = true;
    AppOpenAd::Load(kUnit, sdk::ScreenOrientation::Portrait, {},
                    [&](std::shared_ptr<AppOpenAd> ad, const sdk::AdError* err) {
                        gotAd = ad != nullptr;
                        message = err ? err->message : "";
                    });
    StepSeconds(1.6);
    EXPECT_FALSE(gotAd);
    EXPECT_EQ(message, "No fill");
}

}  // namespace
}  // namespace fb
