#pragma once
// Seeded, stateless noise and a small local generator for content generation. Everything here is
// a pure function of its arguments, so generated meshes and textures never depend on the app's
// global Random (whose sequence drives replays).
#include <cstdint>

namespace fb::Noise {

/// A well-mixed 32-bit hash of a lattice point and a seed.
uint32_t Hash(int x, int y, uint32_t seed);

/// Value noise in [0, 1]: smooth interpolation of random lattice values. With period > 0 the
/// lattice wraps every `period` units, so a texture sampling x, y in [0, period) tiles;
/// periodY < 0 means the same period along y (0 there: no wrap along y).
float Value(float x, float y, uint32_t seed, int period = 0, int periodY = -1);

/// Gradient (Perlin) noise, in [-1, 1] and 0 on lattice points; periods as for Value.
float Perlin(float x, float y, uint32_t seed, int period = 0, int periodY = -1);

/// Fractal sum of Perlin octaves, normalised to [-1, 1]. Each octave doubles the frequency (and
/// the periods, so the sum tiles like its first octave) and multiplies the amplitude by `gain`.
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0, int periodY = -1, float gain = 0.5f);

/// Small local generator (SplitMix64) for scattering things deterministically from a seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t NextBits();
    /// Float in [0, 1).
    float Next01() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }
    /// Float in [a, b).
    float Range(float a, float b) { return a + (b - a) * Next01(); }
    /// Integer in [a, b); a when b <= a.
    int Range(int a, int b) { return b <= a ? a : a + static_cast<int>(NextBits() % static_cast<uint64_t>(b - a)); }

private:
    uint64_t state_;
};

}  // namespace fb::Noise
