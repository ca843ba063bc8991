#pragma once
// The shell's one entry point to advertising: paces full-screen ads by a minimum gap (shared with
// the app-open ads), forwards the play view's banner requests and honours the remove-ads flag.
// Whatever it decides, an interstitial request's continuation runs exactly once.
#include <memory>

#include "ads/IAds.h"
#include "app/data/DataBaseModel.h"
#include "core/Singleton.h"
#include "engine/routine/Routine.h"

namespace fb {

class AdMgr : public SceneSingleton<AdMgr> {
public:
    /// The ad network adapter, made by Init.
    std::unique_ptr<IAds> _ads;
    /// The stored remove-ads flag, copied once at Init.
    bool _isRemoveAds = false;
    /// Minimum seconds between two full-screen ads; the stored inter_delay from Init on.
    float TimePerAds = 30.0f;
    /// Game time (seconds) at which the last full-screen ad was shown (editor value).
    float _timeShowAd = -30.0f;

    /// Once, from the boot chain: reads inter_delay, makes the mediation adapter and starts it;
    /// callback runs at once. A build with ads disabled behaves as if ads were removed.
    void Init(bool isRemoveAds, Action callback);
    /// Shows an interstitial when the gap has passed and one is ready; actionCallback (may be none)
    /// runs exactly once: at once when nothing is shown, else once the ad is over.
    void Show_Interstitial(Action actionCallback);
    void Show_Banner_OnGame();
    void Hide_Banner_OnGame();
    /// While held (the play view's clear look), the banner stays off the screen whatever is asked;
    /// letting go brings it back only if it is still wanted: shown, and not hidden since.
    void HoldBanner(bool hold);
    /// The toy on screen (its scene name; empty: none), which the banner never promotes.
    void SetOpenToy(const std::string& sceneName);
    /// Runs action after `time` seconds of game time, as a routine of the ad manager.
    void CallDeLayAction(float time, Action action);
    Routine DelayAction(float time, Action action);

    /// inter_delay as a decimal number of seconds; 30 when it does not parse.
    static float ParseTimePerAds(const std::string& text);

private:
    bool bannerWanted_ = false;
    bool bannerHeld_ = false;
};

}  // namespace fb
