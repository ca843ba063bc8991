#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class Collider;
class Rigidbody;
}  // namespace fb

namespace Game_5 {

class FruitScript;

/// A seed held in its fruit by a kinematic body. The first touch of a tool ("Tool") frees it: it
/// drops out under physics, the fruit counts it, and the toy answers with a sound and a buzz.
class Seed : public fb::Component {
public:
    /// Its body; taken before its first frame.
    fb::Ref<fb::Rigidbody> rigid;
    /// Its place in the fruit (local), remembered before its first frame.
    fb::Vector3 defaultPosition;
    fb::Vector3 defaultEulerAngle;
    /// The fruit it belongs to; set by the fruit on creation.
    fb::Ref<FruitScript> fruitScript;

    /// Tells the seed its fruit.
    void OnSetup(FruitScript& fruit);
    /// Back in the fruit: held again, at its remembered place.
    void OnReset();
    /// Still held in the fruit (not yet knocked out).
    bool InFruit();

    void Start() override;
    void OnTriggerEnter(fb::Collider& other) override;

private:
    fb::Rigidbody* Body();
};

}  // namespace Game_5
