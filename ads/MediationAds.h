#pragma once
// IAds over the mediation SDK: keeps one interstitial loaded (reloading after every show and
// retrying failed loads after 2, 4, ..., 64 s), hands the caller's continuation back once the ad
// is over, and keeps one banner at the bottom that follows the play view's show and hide.
#include <memory>
#include <string>

#include "ads/IAds.h"
#include "engine/scene/Object.h"

namespace fb {

class AdMgr;
namespace sdk {
struct AdInfo;
struct AdError;
}  // namespace sdk

class MediationAds : public IAds {
public:
    /// The ad manager runs the retry delays; the key and unit ids come from the build settings.
    explicit MediationAds(AdMgr* adMgr);
    ~MediationAds() override;
    MediationAds(const MediationAds&) = delete;
    MediationAds& operator=(const MediationAds&) = delete;

    /// Identifies the app to the SDK. A credential: never logged.
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string BannerAdUnitId;
    /// The SDK has reported a loaded banner at least once.
    bool isBannerLoaded = false;
    /// The app wants the banner on screen.
    bool isBannerShowing = false;
    /// Failed interstitial loads since the last success.
    int interstitialRetryAttempt = 0;
    /// The continuation of the interstitial on screen.
    Action _currentCall;

    void Init(bool isRemoveAds, Action callback) override;
    /// While an interstitial is on screen, a further request runs its continuation at once and
    /// leaves the one on screen alone, so neither is lost.
    void Show_Interstitial(Action actionCallback) override;
    void Show_Banner_OnGame() override;
    void Hide_Banner_OnGame() override;
    bool IsInterReady() override;
    void SetOpenToy(const std::string& sceneName) override;

    /// Seconds before the next load after `attempt` failures in a row: 2^min(6, attempt).
    static float RetryDelay(int attempt);
    /// An interstitial is on screen and its continuation has not run yet.
    bool isShowingInterstitial() const { return awaitingClose_; }

private:
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void InitializeBannerAds();
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const sdk::AdError& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const sdk::AdError& errorInfo,
                                          const sdk::AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void Interstitial_OnAdClick(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void Interstitial_OnAdDisplayedEvent(const std::string&, const sdk::AdInfo&) {}
    void Interstitial_OnAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}
    void OnBannerAdLoaded(const std::string& adUnitId, const sdk::AdInfo& adInfo);
    void Banner_OnAdRevenuePaidEvent(const std::string&, const sdk::AdInfo&) {}
    /// Runs the pending continuation once and loads the next interstitial.
    void FinishInterstitial();

    Ref<AdMgr> adMgr_;
    bool awaitingClose_ = false;
    // Retry callbacks hold a weak view of this, so a replaced adapter is never called.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace fb
