#pragma once
#include <functional>

#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "toys/kit/SidedPopCell.h"

namespace Game_2 {

/// One cell of the pop-it board. Its dome bulges along local +z; pushing mirrors every vertex at
/// or above numberCheck through the plane z = numberMin, so the dome pokes out of the other face.
class Poppop : public fb::SidedPopCell {
public:
    /// Local z at or above which a vertex belongs to the dome.
    float numberCheck = -0.6f;
    /// Mirror plane in local z.
    float numberMin = -0.9f;
    /// The pick collider (taken on start): a thin box round the dome, kept on the face the dome
    /// shows, so the ray meets the cell where it is seen and a turning board sweeps no deep
    /// slab of cells through a finger's ray.
    fb::Ref<fb::BoxCollider> _col;

    /// Asks the cell to change state; callBack (may be empty) runs when the effect ends.
    void OnEnter(std::function<void()> callBack);
    /// Back to the rest shape at once (no animation).
    void OnReset();

    void Start() override;

private:
    void EffectMesh(std::function<void()> callBack);
    /// Moves the collider onto the dome of the shape the pushed flag asks for.
    void PlaceCollider();

    /// The dome's box in the rest shape and in the pushed one (set on start).
    fb::Bounds restDome_, pushedDome_;
    bool hasDome_ = false;
};

}  // namespace Game_2
