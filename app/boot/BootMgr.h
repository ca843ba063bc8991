#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace fb {

/// Starts the app: fixes resolution and frame rate, keeps the boot scene alive and runs the
/// start-up chain (data → settings → ...). Counts sessions on pause and quit.
class BootMgr : public Component {
public:
    void Start() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

    /// Caps the width at 1080 pixels, keeping the aspect (integer arithmetic, truncated).
    static void SetResolution();
    /// Set by --scene: this scene opens instead of the home scene.
    static inline std::string startScene;

private:
    void Init_Setting();
    void Init_Ads();
    void CountSession();
};

}  // namespace fb
