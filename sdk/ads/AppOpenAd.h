#pragma once
// The app-open SDK face of the house ad network: a full-screen welcome card, loaded with a
// completion and shown once. Completions and events arrive on the main thread from the service
// host's update, never inside the call that caused them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/SdkEvent.h"
#include "sdk/ads/HouseAdNetwork.h"

namespace fb::sdk {

enum class ScreenOrientation { Portrait, Landscape };

/// A default ad request: the house network needs no targeting.
struct AdRequest {};

/// What an impression earned: currency and value in millionths of a unit.
struct AdValue {
    std::string CurrencyCode;
    int64_t Value = 0;
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    /// Receives the ad, or null and an error.
    using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;
    /// Loads a welcome card for the unit; the completion runs once.
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCompletion completion);

    /// The player closed the card.
    SdkEvent<> OnAdFullScreenContentClosed;
    /// The card could not be shown (already used, or another full-screen ad is up).
    SdkEvent<const AdError&> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<const AdValue&> OnAdPaid;

    /// Shows the card; an ad can be shown once.
    void Show();

    const std::string& adUnitId() const { return unit_; }
    const std::string& toyId() const { return toy_.id; }
    bool shown() const { return shown_; }

    AppOpenAd(std::string unit, HouseToy toy) : unit_(std::move(unit)), toy_(std::move(toy)) {}

private:
    std::string unit_;
    HouseToy toy_;
    bool shown_ = false;
};

}  // namespace fb::sdk
