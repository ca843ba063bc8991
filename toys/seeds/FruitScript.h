#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class ParticleSystem;
}

namespace Game_5 {

class Seed;

/// A cut fruit on (or waiting for) the stage. It finds its seeds under its second child, counts
/// them down as they drop out, and asks the controller for the next fruit when none is left.
class FruitScript : public fb::Component {
public:
    /// The active seeds under child 1, taken on creation.
    std::vector<fb::Ref<Seed>> seeds;
    /// Its place on the stage (world).
    fb::Vector3 _startVector;
    /// Seeds still in the fruit; set when enabled.
    int numberSeed = 0;
    /// Juice that sprays where a seed comes out; may be none.
    fb::Ref<fb::ParticleSystem> juice;

    int NumberSeed() const { return numberSeed; }
    /// Stores the count; at 0 or less the controller changes the fruit.
    void SetNumberSeed(int value);
    /// Every seed back in the fruit.
    void OnReset();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace Game_5
