#pragma once
// The ad-mediation SDK face of the house ad network: interstitials and one banner per ad unit.
// Every call returns at once; its outcome arrives later as an event, on the main thread, from the
// service host's update (never inside the call). The SDK key is a credential: it is never logged.
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "sdk/SdkEvent.h"
#include "sdk/ads/HouseAdNetwork.h"

namespace fb::sdk {

enum class BannerPosition { TopCenter, BottomCenter };

class MediationSdk {
public:
    struct Events {
        /// Once, when the SDK is ready.
        SdkEvent<> OnSdkInitializedEvent;
        SdkEvent<const std::string&, const AdInfo&> OnInterstitialLoadedEvent;
        SdkEvent<const std::string&, const AdError&> OnInterstitialLoadFailedEvent;
        SdkEvent<const std::string&, const AdError&, const AdInfo&> OnInterstitialAdFailedToDisplayEvent;
        SdkEvent<const std::string&, const AdInfo&> OnInterstitialHiddenEvent;
        SdkEvent<const std::string&, const AdInfo&> OnInterstitialAdRevenuePaidEvent;
        SdkEvent<const std::string&, const AdInfo&> OnInterstitialDisplayedEvent;
        SdkEvent<const std::string&, const AdInfo&> OnInterstitialClickedEvent;
        /// Again on every refresh.
        SdkEvent<const std::string&, const AdInfo&> OnBannerAdLoadedEvent;
        SdkEvent<const std::string&, const AdInfo&> OnBannerAdRevenuePaidEvent;
    };
    /// The events of this run.
    static Events& events();
    /// Drops every handler of this owner (safe while the engine shuts down).
    static void RemoveHandlers(const void* owner);

    /// Must come before InitializeSdk.
    static void SetSdkKey(const std::string& key);
    /// Starts the SDK; OnSdkInitializedEvent follows once it is ready. A second call does nothing.
    static void InitializeSdk();
    static bool IsInitialized();

    /// Ends in exactly one loaded or load-failed event. A load while one is running is ignored.
    static void LoadInterstitial(const std::string& adUnitId);
    /// A loaded interstitial can be shown now.
    static bool IsInterstitialReady(const std::string& adUnitId);
    /// Puts the full-screen card up; ends in a hidden or a display-failed event.
    static void ShowInterstitial(const std::string& adUnitId);

    /// Makes the banner of this unit, hidden; it loads by itself (again and again while shown).
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);

    /// The toy the app has open (its id; empty: none). No banner shows it: one showing it turns
    /// to another toy at once, or, with no other toy, comes down until a load finds one.
    static void SetOpenToy(const std::string& toyId);

    // Inspection, for tests and the debug overlay.
    static bool IsBannerVisible(const std::string& adUnitId);
    static std::string BannerExtraParameter(const std::string& adUnitId, const std::string& key);
};

}  // namespace fb::sdk
