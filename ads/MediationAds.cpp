/*
 * Drives the mediation SDK through its events. Init subscribes and starts the SDK; once that
 * reports ready, the interstitial and banner handlers are added and the first loads begin. An
 * interstitial then cycles through load, show and finish, with failed loads retried through the ad
 * manager's delay routine. The banner keeps two flags, loaded and wanted, and appears when both
 * are true.
 */
#include "ads/MediationAds.h"

#include <algorithm>
#include <cmath>

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "ads/HouseAdToys.h"
#include "app/BuildSettings.h"
#include "engine/log/Log.h"
#include "sdk/ads/MediationSdk.h"

namespace fb {

namespace {
// Addressed to the cloud back-end alone; the event is dropped if there is no hub or that back-end
// is not registered.
void SendCloud(const std::string& event, const AnalyticsParams& params = {}) {
    if (auto* analytics = AnalyticsMgr::Instance())
        analytics->Analytics_SendEvent_Custom(AnalyticsType::Cloud, event, params);
}
}  // namespace

MediationAds::MediationAds(AdMgr* adMgr) : adMgr_(adMgr) {
    const BuildSettings& b = BuildSettings::Get();
    SdkKey = b.adNetworkKey;
    InterstitialAdUnitId = b.interstitialUnit;
    BannerAdUnitId = b.bannerUnit;
}

// The handlers capture a raw this, so they must be gone before the object is.
MediationAds::~MediationAds() { sdk::MediationSdk::RemoveHandlers(this); }

// The clamp caps the wait: attempt 1 gives 2 s, attempt 3 gives 8 s, and attempt 6 or later gives
// 64 s.
float MediationAds::RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, 6))); }

void MediationAds::Init(bool isRemoveAds, Action callback) {
    // Starts from the current options so that only the two values from the build settings change.
    sdk::HouseAdOptions options = sdk::HouseAdNetwork::options();
    options.failureRate = BuildSettings::Get().adFailureRate;
    options.loadSeconds = BuildSettings::Get().adLoadSeconds;
    sdk::HouseAdNetwork::Configure(options);
    HouseAdToys::Offer();

    // Subscribed before InitializeSdk, so the event can't be missed however early it is raised.
    sdk::MediationSdk::events().OnSdkInitializedEvent.Add(this, [this, isRemoveAds] {
        // The SDK still starts, but with no handlers and no loads IsInterReady has nothing to
        // report and the banner is never created.
        if (isRemoveAds) return;  // no ad is loaded in this run
        InitializeInterstitialAds();
        InitializeBannerAds();
    });
    sdk::MediationSdk::SetSdkKey(SdkKey);
    sdk::MediationSdk::InitializeSdk();
    // The boot goes on without waiting for the SDK.
    if (callback) callback();
}

void MediationAds::InitializeInterstitialAds() {
    auto& e = sdk::MediationSdk::events();
    e.OnInterstitialLoadedEvent.Add(
        this, [this](const std::string& u, const sdk::AdInfo& i) { OnInterstitialLoadedEvent(u, i); });
    e.OnInterstitialLoadFailedEvent.Add(
        this, [this](const std::string& u, const sdk::AdError& err) { OnInterstitialFailedEvent(u, err); });
    e.OnInterstitialAdFailedToDisplayEvent.Add(
        this, [this](const std::string& u, const sdk::AdError& err, const sdk::AdInfo& i) {
            InterstitialFailedToDisplayEvent(u, err, i);
        });
    e.OnInterstitialHiddenEvent.Add(
        this, [this](const std::string& u, const sdk::AdInfo& i) { OnInterstitialDismissedEvent(u, i); });
    e.OnInterstitialAdRevenuePaidEvent.Add(
        this, [this](const std::string& u, const sdk::AdInfo& i) { Interstitial_OnAdRevenuePaidEvent(u, i); });
    e.OnInterstitialDisplayedEvent.Add(
        this, [this](const std::string& u, const sdk::AdInfo& i) { Interstitial_OnAdDisplayedEvent(u, i); });
    e.OnInterstitialClickedEvent.Add(
        this, [this](const std::string& u, const sdk::AdInfo& i) { Interstitial_OnAdClick(u, i); });
    // Comes last, when the handlers that receive its result are in place.
    LoadInterstitial();
}

void MediationAds::LoadInterstitial() {
    SendCloud("ad_inter_load");
    sdk::MediationSdk::LoadInterstitial(InterstitialAdUnitId);
}

void MediationAds::OnInterstitialLoadedEvent(const std::string&, const sdk::AdInfo&) {
    Log::Info("Interstitial loaded");
    // A success ends the run of failures, so the next failure waits 2 s again.
    interstitialRetryAttempt = 0;
}

void MediationAds::OnInterstitialFailedEvent(const std::string&, const sdk::AdError& errorInfo) {
    // Counted before the delay is computed, so the first failure uses attempt 1.
    interstitialRetryAttempt += 1;
    float delay = RetryDelay(interstitialRetryAttempt);
    Log::Info("Interstitial failed to load with error code: " + errorInfo.message);
    if (AdMgr* mgr = adMgr_.get(); mgr && mgr->isActiveAndEnabled()) {
        // The delay can outlast this adapter. The token expires with it, and the callback checks
        // the token before it touches this.
        std::weak_ptr<int> life = life_;
        mgr->CallDeLayAction(delay, [this, life] {
            if (life.lock()) LoadInterstitial();
        });
    } else {
        Log::Warning("Interstitial retry not scheduled: the ad manager is gone or inactive.");
    }
    SendCloud("ad_inter_fail", {{"errormsg", errorInfo.message}});
}

bool MediationAds::IsInterReady() { return sdk::MediationSdk::IsInterstitialReady(InterstitialAdUnitId); }

void MediationAds::SetOpenToy(const std::string& sceneName) { sdk::MediationSdk::SetOpenToy(sceneName); }

void MediationAds::Show_Interstitial(Action actionCallback) {
    // Tested before readiness, since storing a second continuation would overwrite the one still
    // waiting for its ad to end.
    if (awaitingClose_) {
        // One ad is on screen already: this caller goes on now, the pending one keeps its place.
        if (actionCallback) actionCallback();
        return;
    }
    if (sdk::MediationSdk::IsInterstitialReady(InterstitialAdUnitId)) {
        // The continuation and the flag are set before the show, so a close or failure event
        // raised during the call finds both.
        _currentCall = std::move(actionCallback);
        awaitingClose_ = true;
        sdk::MediationSdk::ShowInterstitial(InterstitialAdUnitId);
        return;
    }
    _currentCall = nullptr;
    if (actionCallback) actionCallback();
}

// The one exit for an interstitial that was shown or failed to display, so both outcomes continue
// the caller and load a replacement.
void MediationAds::FinishInterstitial() {
    // Cleared before it runs: the continuation may ask for the next interstitial at once.
    Action call = std::move(_currentCall);
    _currentCall = nullptr;
    // Reset before the continuation runs; otherwise a request made from inside it would be treated
    // as a second one during an ad.
    awaitingClose_ = false;
    if (call) call();
    LoadInterstitial();
}

void MediationAds::OnInterstitialDismissedEvent(const std::string&, const sdk::AdInfo&) { FinishInterstitial(); }

void MediationAds::InterstitialFailedToDisplayEvent(const std::string&, const sdk::AdError&, const sdk::AdInfo&) {
    FinishInterstitial();
}

void MediationAds::Interstitial_OnAdClick(const std::string&, const sdk::AdInfo&) { SendCloud("ad_inter_click"); }

void MediationAds::InitializeBannerAds() {
    auto& e = sdk::MediationSdk::events();
    // Added before CreateBanner, so the first loaded event is heard.
    e.OnBannerAdLoadedEvent.Add(this, [this](const std::string& u, const sdk::AdInfo& i) { OnBannerAdLoaded(u, i); });
    e.OnBannerAdRevenuePaidEvent.Add(
        this, [this](const std::string& u, const sdk::AdInfo& i) { Banner_OnAdRevenuePaidEvent(u, i); });
    sdk::MediationSdk::CreateBanner(BannerAdUnitId, sdk::BannerPosition::BottomCenter);
    sdk::MediationSdk::SetBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    sdk::MediationSdk::SetBannerBackgroundColor(BannerAdUnitId, Color(0, 0, 0, 1));
}

void MediationAds::Show_Banner_OnGame() {
    if (isBannerLoaded) sdk::MediationSdk::ShowBanner(BannerAdUnitId);
    // Set even when no banner has loaded yet: OnBannerAdLoaded reads it and shows the banner then.
    isBannerShowing = true;
}

void MediationAds::Hide_Banner_OnGame() {
    if (isBannerLoaded) sdk::MediationSdk::HideBanner(BannerAdUnitId);
    // Hiding before the first load clears the wish, so the banner stays off when it arrives.
    isBannerShowing = false;
}

void MediationAds::OnBannerAdLoaded(const std::string&, const sdk::AdInfo&) {
    // Never reset, so from the first load on, show and hide go straight to the SDK.
    isBannerLoaded = true;
    if (isBannerShowing) sdk::MediationSdk::ShowBanner(BannerAdUnitId);
}

}  // namespace fb
