#pragma once
// The destruction package's rigid-body component: what a thing needs to break structures it hits.
#include "engine/scene/Component.h"

namespace fb {

class Rigidbody;

namespace Destruction {

/// Marks a body that knocks structures apart (a ball, a wrecking weight) and gives its engine
/// body. Fast and small: it asks for continuous collision detection so it cannot pass through a
/// thin fragment between two physics steps.
class DestructionBody : public Component {
public:
    /// The engine body that the owner pushes and stops; null (with one warning) when the object
    /// has none.
    Rigidbody* physicsData() const;

    void Awake() override;

private:
    Transient<bool> warned_;
};

}  // namespace Destruction
}  // namespace fb
