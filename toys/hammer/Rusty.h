#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"

namespace fb::Game_4 {

/// One rusty nail standing out of the board: takes the hammer's blows, sinking a little with
/// each, and reports itself done after the third.
class Rusty : public Component {
public:
    /// Blows that drive a nail home.
    static constexpr int kBlowsToSink = 3;
    /// How far one blow drives the nail along +z (into the board), world units.
    static constexpr float kSinkPerBlow = 1.5f;

    /// Editor value: the nail's pick collider; off once the nail is done.
    Ref<BoxCollider> boxCollider;
    /// The nail is hammered in. Never an editor value: every nail starts standing.
    Transient<bool> isDone;
    /// Blows taken since the nail was last made new.
    int numberState = 0;
    /// Editor values of the look: the nail's model, and how deep in the wood it starts when the
    /// nail is made new; it rises from there into place (the pick collider is there at once).
    Ref<Transform> _model;
    float riseFrom = 0.0f;
    /// Seconds of that rise.
    static constexpr float kRiseTime = 0.22f;

    /// One blow on this nail: counts it, and on the third counts the nail on the controller and
    /// asks it whether the board is finished. Does nothing once the nail is done.
    void HammerTap();
    /// Makes the nail new again, standing at world position pos.
    void OnReset(Vector3 pos);
};

}  // namespace fb::Game_4
