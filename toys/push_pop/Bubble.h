#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "toys/kit/SidedPopCell.h"

namespace fb {
class Collider;
}  // namespace fb

namespace Game_1 {

/// One cell of the push-pop sheet: flips between its rest dome (below the mirror plane, local -y)
/// and its pushed dome (mirrored above it) in 0.25 s when touched from the side it bulges to.
class Bubble : public fb::SidedPopCell {
public:
    /// Off while the cell may not be touched.
    fb::Ref<fb::Collider> _col;
    /// Changed state since the sheet was last reset.
    fb::Transient<bool> IsDone;
    /// Height of the mirror plane in the mesh's local y.
    float numberMin = 0.05f;

    /// Asks the cell to change state; callBack (may be empty) runs when the effect ends.
    void OnEnter(std::function<void()> callBack);
    /// Touchable again for the next side: collider on, IsDone false. Shape and flag stay.
    void OnReset();

    void Start() override;

private:
    void EffectMesh(std::function<void()> callBack);
};

}  // namespace Game_1
