#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "toys/fidget_cube/IButtonFidget.h"

namespace fb::Game_22 {

/// A switch or slider that flips between two poses with each press, or a button that plays its
/// animator's "action" on every press.
class Game22_FidgetButtonChange : public IButtonFidget {
public:
    enum class TypeButton { RotateLocal = 0, MoveLocal = 1, Animation = 2 };

    // Editor values, saved with the object.
    /// What the control moves.
    TypeButton _currentType = TypeButton::RotateLocal;
    /// Seconds of one flip.
    float _speedChange = 0.15f;
    /// Pose A: local Euler angles (RotateLocal) or local position (MoveLocal).
    Vector3 _startVector;
    /// Pose B, same meaning.
    Vector3 _finishVector;
    /// Played at the end of a flip to pose B, and on every animated press.
    std::shared_ptr<AudioClip> _clipAction_1;
    /// Played at the end of a flip back to pose A; when missing, _clipAction_1 is.
    std::shared_ptr<AudioClip> _clipAction_2;

    /// The control's animator (Animation only); taken on start.
    Ref<Animator> _anim;
    /// In pose A, so the next flip goes to B.
    bool isDefault = true;
    /// A flip is running; presses are ignored.
    bool isChangeState = false;
    /// Its own transform; taken on start.
    Ref<Transform> thisTrans;

    void OnAction() override;
    /// Nothing: the control keeps its new pose.
    void OnDeAction() override {}

protected:
    void Start() override;

private:
    void Flip(Vector3 from, Vector3 to, bool toB);
    void Apply(Vector3 from, Vector3 to, float value);
    bool warnedAnim_ = false;
};

}  // namespace fb::Game_22
