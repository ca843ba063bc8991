/*
 * Works one pressable control, either by triggering an Animator or by tweening the transform
 * between two poses. Start must have cached the target before OnAction runs. A tweened press locks
 * the control while Flip drives Apply; completion unlocks it and plays the sound. An animated
 * press plays its sound at once and takes no lock.
 */
#include "toys/fidget_cube/Game22_FidgetButtonChange.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/fidget_cube/Game22_FidgetSideCubeController.h"

namespace fb::Game_22 {

namespace {
void Play(const std::shared_ptr<AudioClip>& clip) {
    if (auto* ctrl = Game22_FidgetSideCubeController::Instance()) ctrl->PlaySound(clip);
}
}  // namespace

void Game22_FidgetButtonChange::Start() {
    thisTrans = &transform();
    if (_currentType == TypeButton::Animation) _anim = GetComponent<Animator>();
}

void Game22_FidgetButtonChange::OnAction() {
    if (isChangeState) return;
    if (_currentType == TypeButton::Animation) {
        if (_anim) {
            _anim->SetTrigger("action");
        } else if (!warnedAnim_) {
            warnedAnim_ = true;
            Log::Warning("Game22_FidgetButtonChange on " + gameObject().name +
                         " is an Animation button without an Animator; it clicks but does not move.");
        }
        Play(_clipAction_1);
        return;
    }
    isChangeState = true;
    if (isDefault) {
        isDefault = false;
        Flip(_startVector, _finishVector, true);
    } else {
        isDefault = true;
        Flip(_finishVector, _startVector, false);
    }
}

void Game22_FidgetButtonChange::Flip(Vector3 from, Vector3 to, bool toB) {
    // The tween may still call back after this component is gone, so both lambdas test the Ref
    // before using it.
    Ref<Game22_FidgetButtonChange> self(this);
    Tweens::Float(0.0f, 1.0f, _speedChange,
                  [self, from, to](float v) {
                      if (self) self->Apply(from, to, v);
                  })
        .SetTarget(this)
        .OnComplete([self, toB] {
            if (!self) return;
            self->isChangeState = false;
            // Without a second clip, as on the slider, both directions use the first.
            const std::shared_ptr<AudioClip>& back = self->_clipAction_2 ? self->_clipAction_2 : self->_clipAction_1;
            Play(toB ? self->_clipAction_1 : back);
        });
}

void Game22_FidgetButtonChange::Apply(Vector3 from, Vector3 to, float value) {
    if (!thisTrans) return;
    // Angles are blended component by component: 28 to -28 passes through 0 halfway.
    const Vector3 pose = from + (to - from) * Mathf::Clamp01(value);
    if (_currentType == TypeButton::RotateLocal)
        thisTrans->SetLocalEulerAngles(pose);
    else
        thisTrans->SetLocalPosition(pose);
}

}  // namespace fb::Game_22
