#pragma once
#include "engine/scene/Component.h"

namespace fb {
struct Collision;
}

namespace fb::Game_8 {

/// A thrown ball flies straight to where the finger pointed and only then drops: gravity is off
/// from each throw (the ball's activation) until its first contact. Without this a ball thrown
/// from the camera would dip under the tapped domino and land short of it.
class BallFlight : public Component {
public:
    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void SetGravity(bool on);
};

}  // namespace fb::Game_8
