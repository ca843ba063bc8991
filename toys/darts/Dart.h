#pragma once
#include "engine/scene/Component.h"

namespace fb {
class Rigidbody;
}

namespace fb::Game_3 {

class DartController;

/// Flies the dart along its nose, its pitch turning steadily down, and sticks it where it reaches
/// the board's depth.
class Dart : public Component {
public:
    /// World z of the board's face: a dart that reaches it stays there.
    static constexpr float kBoardDepth = 46.6f;

    // Saved with the object; the scene sets them.
    Ref<DartController> dartController;
    /// The dart's own rigid body. Set on start.
    Ref<Rigidbody> rigid;
    /// Pitch rate in flight, degrees per second per unit of mass.
    float speedRotate = 0.0f;
    /// Force lost per second of flight.
    float _increaseSpeed = 0.0f;
    /// The dart has stuck in the board (never set by the scene).
    bool IsGroundDetect = false;
    /// Distance per frame per unit of force.
    float speedMovement = 0.0f;
    /// The dart is flying under the toy's control.
    bool isDrag = false;
    /// Current force of the flight.
    float _currentForce = 0.0f;

    /// Starts a flight with the given force.
    void OnDrag(float force);

    void Start() override;
    void Update() override;

private:
    void Stick(float stepX, float stepY);
};

}  // namespace fb::Game_3
