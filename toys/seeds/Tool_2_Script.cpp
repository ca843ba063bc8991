/*
 * Each accepted contact starts one tween chain per jaw, to the closed angle and then back to zero.
 * isChange blocks contacts from the start until the left jaw's chain, or the timer that replaces
 * it, has run out; contacts in between are dropped, not queued.
 */
#include "toys/seeds/Tool_2_Script.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_5 {

namespace {
constexpr float kJawTime = 0.1f;
}

void Tool_2_Script::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Item") || isChange) return;
    Snap();
}

void Tool_2_Script::Snap() {
    isChange = true;
    if (Feedback::SoundOn() && audioSource && clipSnap) audioSource->PlayOneShot(clipSnap);
    if (_right) {
        Ref<Transform> right = _right;
        Tweens::LocalRotate(*_right, _effectVectorRight, kJawTime).SetTarget(&_right->gameObject()).OnComplete([right] {
            if (right) Tweens::LocalRotate(*right, Vector3::zero(), kJawTime).SetTarget(&right->gameObject());
        });
    }
    // The callbacks capture Refs and test them before use, because a jaw or this component can be
    // destroyed while a tween is still running.
    Ref<Tool_2_Script> self(this);
    if (!_left) {
        // Without a left jaw the snap still takes its full time, so snaps keep their pace.
        Tweens::Float(0.0f, 1.0f, 2.0f * kJawTime, [](float) {}).SetTarget(&gameObject()).OnComplete([self] {
            if (self) self->isChange = false;
        });
        return;
    }
    Ref<Transform> left = _left;
    Tweens::LocalRotate(*_left, _effectVectorLeft, kJawTime).SetTarget(&_left->gameObject()).OnComplete([left, self] {
        if (!left) return;
        Tweens::LocalRotate(*left, Vector3::zero(), kJawTime).SetTarget(&left->gameObject()).OnComplete([self] {
            if (self) self->isChange = false;
        });
    });
}

}  // namespace Game_5
