#include "toys/bubble_wrap/Bubble.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "toys/bubble_wrap/BubbleController.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_21 {

void Bubble::Start() {
    if (!BindMesh()) {
        Log::Warning("Bubble '" + name() + "' has no MeshFilter; it will not animate.");
        return;
    }
    if (!_targetMesh_1) {
        Log::Warning("Bubble '" + name() + "' has no popped model (_targetMesh_1); it pops without changing shape.");
        return;
    }
    // A model of another vertex count is refused (logged) and the bubble keeps its rest shape.
    effect_.SetTargets(_targetMesh_1->vertices());
}

void Bubble::OnEnter() {
    if (isDone) return;
    if (boxCollider) boxCollider->SetEnabled(false);
    isChange = true;
    isDone = true;
    if (Feedback::SoundOn())
        if (auto* controller = BubbleController::Instance()) controller->PlayAudio();
    Feedback::Buzz();
    EffectMesh();
}

void Bubble::EffectMesh() {
    effect_.Play(
        *this, {.from = 0.0f, .to = 1.0f, .duration = kPopDuration}, [] { return true; }, [this] { OnReset(); });
}

void Bubble::OnReset() {
    PopPlay refill{.from = 0.0f, .to = kRefillEnd, .duration = kRefillEnd};
    // Below kRefillStart the factor stays 0: the live shape stays the popped one.
    refill.factorOf = [](float s) {
        return s >= kRefillStart ? Mathf::Clamp01((s - kRefillStart) * kRefillRate) : 0.0f;
    };
    effect_.Play(
        *this, refill, [] { return false; },
        [this] {
            isChange = false;
            isDone = false;
            if (boxCollider) boxCollider->SetEnabled(true);
        });
}

}  // namespace fb::Game_21
