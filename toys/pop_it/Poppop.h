#pragma once
#include <functional>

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

    /// Asks the cell to change state; callBack (may be empty) runs when the effect ends.
    void OnEnter(std::function<void()> callBack);
    /// Back to the rest shape at once (no animation).
    void OnReset();

    void Start() override;

private:
    void EffectMesh(std::function<void()> callBack);
};

}  // namespace Game_2
