#pragma once
#include <functional>

#include "toys/kit/SidedPopCell.h"

namespace fb::Game_6 {

/// One cell of the spinner. Its model bulges on local +z; the pushed shape is the whole cell
/// mirrored through its local plane z = 0, so it bulges out of the other face.
class PopCon : public SidedPopCell {
public:
    /// Seconds one push or push-back takes.
    static constexpr float kDuration = 0.35f;

    /// The cell finished an effect since the last automatic half turn.
    Transient<bool> IsComplete;

    /// Asks the cell to change state from where the camera is; callBack (may be empty) runs when
    /// the effect ends. Refused while animating or when the camera looks at the wrong face.
    void OnEnter(std::function<void()> callBack);
    /// Makes the cell count as not yet done for the next automatic turn. Shape and flag stay.
    void OnReset() { IsComplete = false; }

    void Start() override;

private:
    void EffectMesh(std::function<void()> callBack);
};

}  // namespace fb::Game_6
