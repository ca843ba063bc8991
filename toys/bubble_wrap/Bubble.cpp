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
    if (!effect_.SetTargets(_targetMesh_1->vertices())) return;
    // Colours go with the shape; a mesh or model without them keeps the material's look.
    const size_t n = effect_.originalVertices().size();
    restColors_ = mesh.value->colors().size() == n ? mesh.value->colors() : std::vector<Color>(n, Color::white());
    poppedColors_ = _targetMesh_1->colors().size() == n ? _targetMesh_1->colors() : restColors_.value;
    mesh.value->SetColors(restColors_);
}

void Bubble::LateUpdate() {
    PopCellComponent::LateUpdate();
    if (isChange) ShowColors(popped_);
}

void Bubble::ShowColors(float popped) {
    if (popped == shownPopped_ || !mesh.value || poppedColors_->empty()) return;
    auto& c = mesh.value->MutableColors();
    if (c.size() != restColors_->size()) return;  // the mesh was replaced behind our back
    for (size_t i = 0; i < c.size(); ++i) c[i] = Color::Lerp(restColors_.value[i], poppedColors_.value[i], popped);
    mesh.value->MarkChanged();
    shownPopped_ = popped;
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
    PopPlay pop{.from = 0.0f, .to = 1.0f, .duration = kPopDuration};
    pop.factorOf = [this](float t) { return popped_ = Mathf::Clamp01(t); };
    effect_.Play(*this, pop, [] { return true; }, [this] { OnReset(); });
}

void Bubble::OnReset() {
    PopPlay refill{.from = 0.0f, .to = kRefillEnd, .duration = kRefillEnd};
    // Below kRefillStart the factor stays 0: the live shape stays the popped one.
    refill.factorOf = [this](float s) {
        float k = s >= kRefillStart ? Mathf::Clamp01((s - kRefillStart) * kRefillRate) : 0.0f;
        popped_ = 1.0f - k;
        return k;
    };
    effect_.Play(
        *this, refill, [] { return false; },
        [this] {
            // The last step's colours, before the flag that lets LateUpdate write them goes off.
            ShowColors(popped_);
            isChange = false;
            isDone = false;
            if (boxCollider) boxCollider->SetEnabled(true);
        });
}

}  // namespace fb::Game_21
