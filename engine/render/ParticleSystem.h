#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {

/// Bursts of soft, round particles, simulated on the CPU in game time and drawn facing the camera.
/// Particles start at the object's position (within shapeRadius), fly along a cone around the
/// object's up axis, fall with gravity, shrink and fade out. Headless runs keep the same
/// bookkeeping, so tests can see what played.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 0;
        float age = 0;
        float lifetime = 1;
    };

    /// Each particle's colour is a random blend between startColor and startColor2.
    Color startColor = Color::white();
    Color startColor2 = Color::white();
    /// Diameter in world units at birth.
    float startSize = 0.12f;
    /// Speed in world units per second at birth.
    float startSpeed = 2.5f;
    /// Seconds a particle lives.
    float startLifetime = 0.7f;
    /// Random spread of size, speed and lifetime, as a fraction of each (0..1).
    float jitter = 0.35f;
    /// Particles emitted at once by Play (and at the start of every loop).
    int count = 16;
    /// Multiplies gravity (9.81 m/s² down); 0 floats.
    float gravityModifier = 1.0f;
    /// Fraction of velocity lost per second, 0..10.
    float drag = 0.6f;
    /// Particles start within this distance of the object's position.
    float shapeRadius = 0.05f;
    /// Half-angle in degrees of the cone of directions around the object's up axis; 180 = all ways.
    float shapeAngle = 40.0f;
    /// Seconds of one cycle; a non-looping system stops emitting after it.
    float duration = 1.0f;
    bool looping = false;
    /// Particles per second while emitting, besides the burst.
    float rateOverTime = 0.0f;
    bool playOnAwake = false;
    /// Most particles alive at once; more are not emitted.
    int maxParticles = 256;

    /// Starts a cycle: emits a burst of `count` particles now. Playing again while playing starts a
    /// new cycle with a new burst (the particles in flight live on). Ignored on an inactive object.
    void Play();
    /// Stops emitting; the particles in flight live out their lives unless clear is set.
    void Stop(bool clear = false);
    /// Removes every particle in flight.
    void Clear();
    /// Emits n particles now, playing or not.
    void Emit(int n);
    /// From Play until Stop, or until a non-looping cycle is over and its last particle died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return alive_; }
    /// Times Play was called on this system (bookkeeping for tests and traces).
    int playCount() const { return plays_; }
    const Particle* particles() const { return pool_.value.data(); }

    /// Advances the particles by dt seconds of game time (the engine calls it every frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    ~ParticleSystem() override;

private:
    float Rand01();
    Transient<std::vector<Particle>> pool_;
    Transient<int> alive_;
    Transient<bool> playing_, emitting_, listed_;
    Transient<float> elapsed_, rateCarry_;
    Transient<int> plays_;
    Transient<uint64_t> rng_;
};

}  // namespace fb
