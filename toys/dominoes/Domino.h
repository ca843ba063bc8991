#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class Rigidbody;
struct Collision;
}  // namespace fb

namespace fb::Game_8 {

/// One domino: clacks and buzzes on every firm impact, and counts itself fallen on its first
/// contact with an "Item" (another domino, a ball) since the last reset.
class Domino : public Component {
public:
    /// Impacts with a smaller impulse (N·s) are silent.
    static constexpr float kSoundImpulse = 0.1f;

    /// Counted as fallen since the last reset.
    bool isFall = false;
    /// Its own rigid body; taken on start.
    Ref<Rigidbody> _rigid;

    /// Stands the domino at a layout position: local Euler angles first, then the world position;
    /// counts it standing and stops its linear motion (its spin is left as it is).
    void Reset_Transfom(Vector3 pos, Vector3 localEuler);

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Rigidbody* Body();
};

}  // namespace fb::Game_8
