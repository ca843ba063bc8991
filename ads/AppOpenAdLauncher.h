#pragma once
#include "core/Singleton.h"

namespace fb {

/// Starts the first app-open ad load (from the second launch on) and decides on every return
/// from the background whether to show it. Lives in the boot scene for the whole run.
class AppOpenAdLauncher : public SceneSingleton<AppOpenAdLauncher> {
public:
    /// The launch from which on app-open ads are loaded.
    static constexpr int NumberRecomentShowAOA = 2;

    void Awake() override;
    /// On resuming: shows the ad when no full-screen ad was shown for the ad manager's gap.
    void OnApplicationPause(bool paused) override;
    /// Shows the app-open ad now if one is available and records the time in the ad manager; the
    /// gap is not checked (the first loading screen calls it).
    void OnShowAOA();
};

}  // namespace fb
