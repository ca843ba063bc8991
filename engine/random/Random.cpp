/*
 * Draws numbers and points from one shared 256-bit state, which NextBits advances. Every draw
 * moves that state on, so a replay needs the same order of calls as well as the same seed.
 */
#include "engine/random/Random.h"

#include <cmath>

namespace fb {

namespace {
// xoshiro256** seeded by splitmix64: fast, good quality and the same on every platform.
uint64_t s[4];
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
// k must lie in 1 to 63, as a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
// Seeds the state at start-up; left all zero, NextBits would return 0 forever.
struct Seeder {
    Seeder() { Random::InitState(1); }
} seeder;
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    for (auto& v : s) v = SplitMix(x);
}

uint64_t Random::NextBits() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits because b - a can overflow int: from -2000000000 to 2000000000 the span
    // is 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(NextBits() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector3 Random::onUnitSphere() {
    // Uniform height plus uniform angle covers the sphere evenly, since bands of equal height have
    // equal area.
    float z = Range(-1.0f, 1.0f);
    float phi = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// The cube root evens out the volume: a value of 0.125 gives radius 0.5, which encloses an eighth
// of the ball.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 Random::insideUnitCircle() {
    float phi = Range(0.0f, 2.0f * Mathf::PI);
    // The square root does the same for area: 0.25 gives radius 0.5, a quarter of the disc.
    float r = std::sqrt(value());
    return {r * std::cos(phi), r * std::sin(phi)};
}

}  // namespace fb
