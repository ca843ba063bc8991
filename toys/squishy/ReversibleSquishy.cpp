/*
 * Turns a pointer press that hits into one flip, and re-skins the figures on request. Start
 * gathers the Squishy components and the body's resting scale. Update casts a camera ray and calls
 * Flip, which sets isChange, toggles each figure and starts the turn, the hop and the wobble as
 * separate tweens. The end of the turn clears isChange, so the next press may arrive while the
 * longer wobble still rings. OnChangeMaterial works apart from this and writes straight to the
 * figures' materials.
 */
#include "toys/squishy/ReversibleSquishy.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "toys/kit/Feedback.h"
#include "toys/squishy/Squishy.h"
#include "toys/squishy/SquishyUI.h"

using namespace fb;

namespace Game_7 {

namespace {
// The body's wobble: a squash as the toy pushes off, a softer one on landing, each ringing out.
constexpr float kJiggleTime = 1.1f;
constexpr float kPushOff = 0.16f, kLanding = 0.2f;
constexpr float kWobbleHz = 3.2f, kWobbleDecay = 5.5f;

// A decaying sine that stays 0 until t passes 0, so a later wobble can be summed in before its
// turn comes. With amount 0.16 the first peak is about 0.11, near 0.065 s.
float Ring(float t, float amount) {
    if (t <= 0.0f) return 0.0f;
    return amount * std::sin(2.0f * Mathf::PI * kWobbleHz * t) * std::exp(-kWobbleDecay * t);
}
}  // namespace

void ReversibleSquishy::Start() {
    squishies.clear();
    for (Squishy* s : gameObject().GetComponentsInChildren<Squishy>()) squishies.emplace_back(s);
    tran = &transform();
    if (_body) bodyScale_ = _body->localScale();
    restY_ = transform().localPosition().y;
}

void ReversibleSquishy::Update() {
    if (!Input::GetMouseButtonDown(0) || isChange) return;
    if (!_mainCamera) {
        if (!warnedNoCamera_) {
            warnedNoCamera_ = true;
            Log::Warning("ReversibleSquishy on " + name() + " has no camera; set _mainCamera in the scene.");
        }
        return;
    }
    Picked<ReversibleSquishy> picked =
        pick_.Pick(_mainCamera->ScreenPointToRay(Input::mousePosition()), _rangeCheck, _layerCheck);
    if (!picked.hitSomething()) return;
    Flip();
}

void ReversibleSquishy::Flip() {
    if (!tran) tran = &transform();
    isChange = true;
    if (Feedback::SoundOn() && audioSource && clip1) audioSource->PlayOneShot(clip1);
    for (Ref<Squishy>& s : squishies)
        if (s) s->OnEnter();

    // Measured from the current angle, so flips alternate: 0 goes to 180, then 180 to 360.
    const float z = tran->eulerAngles().z;
    Ref<ReversibleSquishy> self(this);
    Tweens::Rotate(*tran, {0.0f, 0.0f, z + 180.0f}, kFlipTime).OnComplete([self] {
        if (self) self->isChange = false;
    });

    if (_hopHeight > 0.0f) {
        // The hop follows the turn's own easing, so the toy is highest when it stands on its rim.
        if (!hop_) restY_ = tran->localPosition().y;
        hop_.Kill();
        Ref<Transform> t = tran;
        const float rest = restY_, height = _hopHeight;
        hop_ = Tweens::Float(0.0f, 1.0f, kFlipTime,
                             [t, rest, height](float k) {
                                 if (!t) return;
                                 Vector3 p = t->localPosition();
                                 // Half a sine: 0 at k = 0, the full height at 0.5, and 0 again at
                                 // 1.
                                 p.y = rest + height * std::sin(Mathf::PI * Mathf::Clamp01(k));
                                 t->SetLocalPosition(p);
                             })
                   .SetTarget(&gameObject())
                   .OnComplete([t, rest] {
                       if (!t) return;
                       Vector3 p = t->localPosition();
                       p.y = rest;
                       t->SetLocalPosition(p);
                   })
                   .handle();
    }
    Jiggle();
}

void ReversibleSquishy::Jiggle() {
    if (!_body) return;
    // The wobble lasts 1.1 s but a new flip can start after 0.5 s, so an older one may still be
    // writing the scale.
    jiggle_.Kill();
    Ref<Transform> body = _body;
    // The scale stored by Start, because the current one may be mid-wobble and would let the
    // deformation build up.
    const Vector3 rest = bodyScale_;
    auto apply = [body, rest](float t) {
        if (!body) return;
        // Positive squashes: flatter and wider, keeping roughly the same volume.
        const float s = Ring(t, kPushOff) + Ring(t - kFlipTime, kLanding);
        // At s = 0.11 the height is 0.89 and each width 1.055 of rest, about 0.99 of the volume.
        body->SetLocalScale({rest.x * (1.0f + 0.5f * s), rest.y * (1.0f - s), rest.z * (1.0f + 0.5f * s)});
    };
    jiggle_ = Tweens::Float(0.0f, kJiggleTime, kJiggleTime, apply)
                  .SetEase(Ease::Linear)
                  .SetTarget(&_body->gameObject())
                  .OnComplete([body, rest] {
                      // The sine has faded but not ended by now, so the exact scale is put back.
                      if (body) body->SetLocalScale(rest);
                  })
                  .handle();
}

void ReversibleSquishy::OnChangeMaterial(SquishyUI* squishyUI) {
    if (!squishyUI) {
        Log::Warning("ReversibleSquishy.OnChangeMaterial got no SquishyUI; the look stays as it is.");
        return;
    }
    if (!ma_Squishy_1 || !ma_Squishy_2) {
        Log::Warning("ReversibleSquishy on " + name() + " lacks a figure material; set ma_Squishy_1 and ma_Squishy_2.");
    }
    // Each material is handled alone, so a missing one does not stop the other.
    if (ma_Squishy_1) {
        ma_Squishy_1->SetMainTexture(squishyUI->_tex2D_Squishy_1);
        ma_Squishy_1->SetTexture("_BumpMap", squishyUI->_tex2D_Squishy_Normal_1);
    }
    if (ma_Squishy_2) {
        ma_Squishy_2->SetMainTexture(squishyUI->_tex2D_Squishy_2);
        ma_Squishy_2->SetTexture("_BumpMap", squishyUI->_tex2D_Squishy_Normal_2);
    }
}

}  // namespace Game_7
