#pragma once
#include "engine/scene/Component.h"

namespace fb::Game_22 {

/// What every control on the cube does for the controller: a finger lands on it, the finger lifts.
/// A component itself, so the controller finds it on the object it picks and holds it by Ref.
class IButtonFidget : public Component {
public:
    /// The finger went down on the control.
    virtual void OnAction() = 0;
    /// The finger that pressed the control lifted.
    virtual void OnDeAction() = 0;
};

}  // namespace fb::Game_22
