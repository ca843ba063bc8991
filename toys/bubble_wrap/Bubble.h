#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "toys/kit/PopCellComponent.h"

namespace fb::Game_21 {

/// One bubble of the wrap: pops flat under the finger, stays flat a moment, then fills up again.
/// The popped shape is a model of its own with the same vertex order as the bubble; its vertex
/// colours (the popped look) blend in and out with the shape.
class Bubble : public PopCellComponent {
public:
    /// Seconds of the pop.
    static constexpr float kPopDuration = 0.15f;
    /// The refill tween runs 0..kRefillEnd over kRefillEnd seconds; the shape moves only once the
    /// value passes kRefillStart, at kRefillRate per unit.
    static constexpr float kRefillEnd = 1.75f, kRefillStart = 1.5f, kRefillRate = 4.0f;

    /// Editor values: the popped model and the pick collider.
    std::shared_ptr<Mesh> _targetMesh_1;
    Ref<BoxCollider> boxCollider;

    /// Popped and not yet refilled.
    Transient<bool> isDone;

    /// Pops the bubble unless it is popped already.
    void OnEnter();
    /// The flat pause and refill, run when the pop ends.
    void OnReset();

    void Start() override;
    /// The shape as the pop-cell base writes it, then the colours that go with it.
    void LateUpdate() override;

private:
    void EffectMesh();
    /// Writes the colours of the shape popped by `popped` (0 whole .. 1 flat) into the mesh.
    void ShowColors(float popped);

    /// The vertex colours of the whole bubble and of the popped model (set on start).
    Transient<std::vector<Color>> restColors_, poppedColors_;
    /// How far the live shape is popped, 0..1, as the running tween last set it; and what the
    /// mesh colours show (-1: not written yet).
    float popped_ = 0.0f, shownPopped_ = -1.0f;
};

}  // namespace fb::Game_21
