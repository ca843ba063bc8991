#pragma once
// One figure of the reversible squishy: shown at full size on the face turned up, or shrunk and
// sunk into the toy's middle while the other face is up.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Game_7 {

class Squishy : public fb::Component {
public:
    /// Seconds a swap takes; the same as the toy's half turn, so both end together.
    static constexpr float kSwapTime = 0.5f;

    // Editor values, saved with the object.
    /// The figure is the one shown.
    bool IsInteractive = false;
    /// Local scale when shown.
    fb::Vector3 defaultScale = fb::Vector3::one();
    /// Its y is the local height when shown (negative for a figure under the toy).
    fb::Vector3 defaultPos;
    /// Local scale when tucked away.
    fb::Vector3 scaleHide{0.3f, 0.3f, 0.3f};

    /// Swaps the figure between shown and tucked away: a scale and a local-height tween of
    /// kSwapTime. A swap still running is replaced, so two quick calls cannot fight.
    void OnEnter();
};

}  // namespace Game_7
