/*
 * Simulates pooled particles on the CPU and keeps the component listed for the renderer while it
 * is enabled. Play resets the cycle and calls Emit for a burst; each LateUpdate runs Simulate,
 * which emits by rate, restarts or ends the cycle, then ages and moves the particles. The live
 * ones fill the first alive_ slots of the pool, and whatever adds or removes particles must keep
 * that prefix gapless.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/random/Random.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
constexpr float kGravity = 9.81f;
}

float ParticleSystem::Rand01() {
    // A private generator, seeded once from the game's, so effects do not shift the game's own
    // random sequence by the number of particles they happen to emit.
    uint64_t& s = rng_.value;
    // Zero marks an unseeded generator and would also lock the xorshift at zero; setting the low
    // bit rules it out.
    if (s == 0) s = Random::NextBits() | 1;
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    // The top 24 bits fit a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>((s * 0x2545F4914F6CDD1DULL) >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleSystem::Play() {
    if (!gameObject().activeInHierarchy()) return;
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0.0f;
    rateCarry_ = 0.0f;
    ++plays_.value;
    Emit(count);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::Emit(int n) {
    auto& pool = pool_.value;
    int cap = std::max(0, maxParticles);
    // A changed maxParticles takes effect here; shrinking drops the particles past the new cap and
    // may move the pool.
    if (static_cast<int>(pool.size()) != cap) {
        pool.resize(cap);
        alive_ = std::min(alive_.value, cap);
    }
    const Transform& t = transform();
    Vector3 origin = t.position();
    Quaternion rot = t.rotation();
    // An angle of 40 gives 0.766, so cz below runs from 0.766 to 1; 180 gives -1, the whole
    // sphere.
    float cosMax = std::cos(Mathf::Clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    float j = Mathf::Clamp01(jitter);
    for (int i = 0; i < n && alive_ < cap; ++i) {
        Particle& p = pool[alive_.value++];
        // Uniform over the spherical cap around local up.
        float cz = 1.0f - Rand01() * (1.0f - cosMax);
        float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
        float phi = Rand01() * 2.0f * Mathf::PI;
        Vector3 dir = rot * Vector3(sz * std::cos(phi), cz, sz * std::sin(phi));
        // The cube root spreads starting points evenly through the volume instead of crowding the
        // centre.
        float r = shapeRadius * std::cbrt(Rand01());
        p.position = origin + dir * r;
        p.velocity = dir * (startSpeed * (1.0f + j * (Rand01() * 2.0f - 1.0f)));
        p.color = Color::Lerp(startColor, startColor2, Rand01());
        p.size = std::max(0.0f, startSize * (1.0f + j * (Rand01() * 2.0f - 1.0f)));
        // The floor also keeps age / lifetime away from a division by zero.
        p.lifetime = std::max(0.05f, startLifetime * (1.0f + j * (Rand01() * 2.0f - 1.0f)));
        p.age = 0.0f;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (emitting_) {
        elapsed_ = elapsed_ + dt;
        if (rateOverTime > 0) {
            // The fraction carries over: at 10 per second and 0.02 s steps, one particle leaves
            // every fifth step or so.
            rateCarry_ = rateCarry_ + rateOverTime * dt;
            int n = static_cast<int>(rateCarry_);
            rateCarry_ = rateCarry_ - static_cast<float>(n);
            Emit(n);
        }
        if (elapsed_ >= duration) {
            if (looping) {
                elapsed_ = std::fmod(elapsed_.value, std::max(duration, 1e-3f));
                Emit(count);
            } else {
                emitting_ = false;
            }
        }
    }
    auto& pool = pool_.value;
    Vector3 g(0, -kGravity * gravityModifier, 0);
    float keep = std::max(0.0f, 1.0f - Mathf::Clamp(drag, 0.0f, 10.0f) * dt);
    for (int i = 0; i < alive_;) {
        Particle& p = pool[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put so that the particle moved in is also advanced in this step.
            p = pool[--alive_.value];  // order does not matter; swap the last one in
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_ && !emitting_ && !looping && alive_ == 0) playing_ = false;
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::OnEnable() {
    RenderList<ParticleSystem>::Add(this);
    listed_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderList<ParticleSystem>::Remove(this);
    listed_ = false;
}

ParticleSystem::~ParticleSystem() {
    if (listed_) RenderList<ParticleSystem>::Remove(this);
}

}  // namespace fb
