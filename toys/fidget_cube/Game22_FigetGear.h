#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Transform.h"
#include "toys/fidget_cube/IButtonFidget.h"

namespace fb::Game_22 {

/// A wheel turned by circling the finger round it: the angle the finger sweeps about the gear's
/// centre on the screen turns the gear's parent (which carries the visible wheel) about its z
/// axis. Its ratchet sound runs while the finger moves.
class Game22_FigetGear : public IButtonFidget {
public:
    /// Closer to the centre than this (pixels) the finger's angle is too jumpy to turn the wheel.
    static constexpr float kDeadRadius = 20.0f;

    /// The gear's own transform; taken on start.
    Ref<Transform> thisTran;
    // Editor values, saved with the object.
    /// The turning sound, played while the finger moves (its clip loops).
    Ref<AudioSource> audioSource;
    /// Accumulated wheel angle, degrees; no limit either way.
    float wheelAngle = 0.0f;
    /// Sign applied to the wheel angle (1 or -1), so the wheel turns the way the finger does.
    int direction = 1;
    /// Seconds the turning sound lasts after the pointer stops.
    float timeSound = 0.1f;

    /// Pointer position at the previous step.
    Vector2 mousePos;
    /// The gear's screen position, taken at the press.
    Vector2 centerPoint;
    /// Pointer angle about the centre at the previous step, degrees clockwise from up (0..360).
    float wheelPrevAngle = 0.0f;
    /// The gear is held.
    bool isCheck = false;

    void OnAction() override;
    void OnDeAction() override;
    /// One turning step.
    void OnDrag();

    /// The angle of v in degrees clockwise from the screen's up (0, 1), in [0, 360); 0 for a zero v.
    static float AngleFromUp(Vector2 v);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace fb::Game_22
