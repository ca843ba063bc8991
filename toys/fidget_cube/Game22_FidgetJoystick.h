#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "toys/fidget_cube/IButtonFidget.h"

namespace fb::Game_22 {

/// A stick that leans towards the finger while held and springs back to rest when let go, with a
/// tick and, once it is back, a short vibration.
class Game22_FidgetJoystick : public IButtonFidget {
public:
    /// Seconds of the spring back to rest.
    static constexpr float kReturnTime = 0.1f;

    /// The scene's main camera; taken on start.
    Ref<Camera> _mainCamera;
    /// The stick follows the finger.
    bool IsInterac = false;
    /// The stick; taken on start.
    Ref<Transform> thisTrans;
    /// The camera's transform; taken on start.
    Ref<Transform> transCamera;
    /// The stick's local rotation at start: its rest pose.
    Quaternion rotationStart;
    // Editor values, saved with the object.
    /// The release sound.
    std::shared_ptr<AudioClip> clip;
    /// Furthest the stick leans from its rest pose, degrees: a real stick stops at its collar
    /// instead of bending through the face it stands on. 180 leaves it free.
    float maxTilt = 32.0f;

    void OnAction() override;
    void OnDeAction() override;

protected:
    void Start() override;
    void Update() override;

private:
    TweenHandle back_;
};

}  // namespace fb::Game_22
