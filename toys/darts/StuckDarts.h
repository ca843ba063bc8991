#pragma once
// The dart's looks around the throw rules: it spins about its axis in flight, quivers a moment
// where it sticks, and when the next throw takes it back, a copy stays in the board where it
// stuck, so a round of darts builds up (the oldest copy moves on to the newest spot). A puff of
// sisal dust flies off the board where it lands.
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class ParticleSystem;
}

namespace fb::Game_3 {

class Dart;

class StuckDarts : public Component {
public:
    // Saved with the object; the scene sets them.
    Ref<Dart> dart;
    /// The dart's model: its child, turned about the tip (its origin) for the spin and the quiver.
    Ref<Transform> model;
    /// Inactive copies of the dart's model, placed in the board one by one.
    std::vector<Ref<Transform>> copies;
    /// Played at the tip where the dart sticks; optional.
    Ref<ParticleSystem> dust;
    /// Spin in flight, degrees per second.
    float spinSpeed = 480.0f;
    /// Largest swing of the quiver, degrees, and how long it rings, seconds.
    float quiverAngle = 4.0f;
    float quiverTime = 0.5f;
    /// Sways per second of the quiver.
    float quiverRate = 14.0f;

    /// How many copies are in the board now.
    int placed() const { return placed_; }

    void LateUpdate() override;

private:
    void LeaveCopy();
    void Pose(float swing);

    bool wasStuck_ = false;
    Vector3 stuckPosition_;
    Quaternion stuckRotation_;
    // Fins in an X at rest: a cross reads better than fins on edge.
    float spin_ = 45.0f;
    float quiverAge_ = 0.0f;
    // The model's pose as last set; NaN: not set yet.
    float posedSwing_ = std::numeric_limits<float>::quiet_NaN(), posedSpin_ = 0.0f;
    int next_ = 0;
    int placed_ = 0;
};

}  // namespace fb::Game_3
