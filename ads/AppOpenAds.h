#pragma once
// Loads, keeps, shows and reloads the app-open ad. One shared instance per run. A loaded ad is
// good for 4 hours.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace fb {
namespace sdk {
class AppOpenAd;
struct AdError;
struct AdValue;
}  // namespace sdk

class AppOpenAds : public std::enable_shared_from_this<AppOpenAds> {
public:
    using UtcClock = std::chrono::system_clock;

    /// The run's shared instance, made on first use.
    static AppOpenAds& Instance();

    /// The app-open ad unit (build setting).
    const std::string AD_UNIT_ID;
    /// The loaded ad, or null.
    std::shared_ptr<sdk::AppOpenAd> ad;
    /// When `ad` was loaded (UTC).
    UtcClock::time_point loadTime{};
    /// An app-open ad is on screen, from the moment its show starts until it is closed or fails.
    bool isShowingAd = false;
    /// The UTC clock; tests replace it.
    std::function<UtcClock::time_point()> utcNow = [] { return UtcClock::now(); };

    AppOpenAds();

    /// An ad is loaded and less than 4 hours old.
    bool IsAdAvailable() const;
    /// Requests a new ad; a failure is logged and keeps the previous ad.
    void LoadAd();
    /// Shows the ad if one is available and none is on screen; true when the show started.
    bool ShowAdIfAvailable();

    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const sdk::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEvent(const sdk::AdValue& value);
};

}  // namespace fb
