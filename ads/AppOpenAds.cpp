/*
 * Runs the life cycle of one app-open ad: load, show once, drop, load again. Showing needs an ad
 * that is fresh and not already on screen; closing or failing to present clears the ad and starts
 * the next load. The SDK answers through callbacks, which hold only weak references to this object
 * and do nothing once it is gone.
 */
#include "ads/AppOpenAds.h"

#include "ads/HouseAdToys.h"
#include "app/BuildSettings.h"
#include "engine/log/Log.h"
#include "sdk/ServiceHost.h"
#include "sdk/ads/AppOpenAd.h"

namespace fb {

AppOpenAds& AppOpenAds::Instance() { return *sdk::ServiceHost::Get().State<AppOpenAds>(); }

AppOpenAds::AppOpenAds() : AD_UNIT_ID(BuildSettings::Get().appOpenUnit) {}

bool AppOpenAds::IsAdAvailable() const {
    if (!ad) return false;
    // The ratio makes the unit one hour, with fractions: 3 h 30 min gives 3.5 and passes, exactly
    // 4 h does not.
    double hours = std::chrono::duration<double, std::ratio<3600>>(utcNow() - loadTime).count();
    return hours < 4.0;
}

void AppOpenAds::LoadAd() {
    // The app-open ad may load before the mediation adapter starts: it hands the toys over too.
    HouseAdToys::Offer();
    // weak_from_this yields a usable reference only while a shared_ptr owns this object, so it
    // must not be created on the stack.
    std::weak_ptr<AppOpenAds> self = weak_from_this();
    sdk::AppOpenAd::Load(
        AD_UNIT_ID, sdk::ScreenOrientation::Portrait, sdk::AdRequest{},
        [self](std::shared_ptr<sdk::AppOpenAd> loaded, const sdk::AdError* error) {
            auto me = self.lock();
            if (!me) return;
            // Returning here leaves ad and loadTime untouched, so an earlier ad keeps its own age.
            if (error || !loaded) {
                Log::Info("Failed to load the ad. (reason: " + (error ? error->message : std::string("no ad")) + ")");
                return;
            }
            me->ad = std::move(loaded);
            // The age counts from the arrival of the ad, not from the request.
            me->loadTime = me->utcNow();
        });
}

bool AppOpenAds::ShowAdIfAvailable() {
    if (!IsAdAvailable() || isShowingAd) return false;
    std::weak_ptr<AppOpenAds> self = weak_from_this();
    // Wraps a handler so that it runs only while this object lives; the generic arguments let one
    // wrapper serve events with and without a payload.
    auto guard = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (auto me = self.lock()) fn(*me, args...);
        };
    };
    ad->OnAdFullScreenContentClosed.Add(this, guard([](AppOpenAds& me) { me.HandleAdDidDismissFullScreenContent(); }));
    ad->OnAdFullScreenContentFailed.Add(
        this, guard([](AppOpenAds& me, const sdk::AdError& e) { me.HandleAdFailedToPresentFullScreenContent(e); }));
    ad->OnAdFullScreenContentOpened.Add(this, guard([](AppOpenAds& me) { me.HandleAdDidPresentFullScreenContent(); }));
    ad->OnAdImpressionRecorded.Add(this, guard([](AppOpenAds& me) { me.HandleAdDidRecordImpression(); }));
    ad->OnAdPaid.Add(this, guard([](AppOpenAds& me, const sdk::AdValue& v) { me.HandlePaidEvent(v); }));
    // Marked at once, not only when the SDK reports the card up: a second request in between
    // must not show the same ad twice.
    isShowingAd = true;
    ad->Show();
    return true;
}

void AppOpenAds::HandleAdDidDismissFullScreenContent() {
    Log::Info("Closed app open ad");
    isShowingAd = false;
    // Without an ad IsAdAvailable is false, so nothing can be shown until the new load succeeds.
    ad = nullptr;
    LoadAd();
}

void AppOpenAds::HandleAdFailedToPresentFullScreenContent(const sdk::AdError& error) {
    Log::Info("Failed to present the ad (reason: " + error.message + ")");
    // The flag was set before the show, so a failed one must reset it or later requests would be
    // refused.
    isShowingAd = false;
    ad = nullptr;
    LoadAd();
}

void AppOpenAds::HandleAdDidPresentFullScreenContent() {
    Log::Info("Displayed app open ad");
    isShowingAd = true;
}

void AppOpenAds::HandleAdDidRecordImpression() { Log::Info("Recorded ad impression"); }

void AppOpenAds::HandlePaidEvent(const sdk::AdValue& value) {
    Log::Info("Received paid event. (currency: " + value.CurrencyCode + ", value: " + std::to_string(value.Value));
}

}  // namespace fb
