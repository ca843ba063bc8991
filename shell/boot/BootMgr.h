#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace fb {

/// Starts the app: fixes resolution and frame rate, keeps the boot scene alive and runs the
/// start-up chain (data → settings → analytics and ads → start view and home scene). Counts
/// sessions on pause and quit and schedules the daily reminder on quit.
class BootMgr : public Component {
public:
    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    /// Caps the width at 1080 pixels, keeping the aspect (integer arithmetic, truncated).
    static void SetResolution();
    /// Set by --scene before the boot scene is built: the play view shows and this scene loads
    /// by name instead of the home scene, and the run shows no ad.
    static inline std::string startScene;
    /// Set by --config-url: the remote configuration is fetched once from there when the player
    /// data is ready (the shipped start-up chain fetches nothing).
    static inline std::string configUrl;

private:
    void Init_Setting();
    void Init_Ads();
    void Init_Views();
    void CountSession();
};

}  // namespace fb
