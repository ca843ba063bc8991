#include "engine/render/gen/Noise.h"

#include <algorithm>
#include <cmath>

namespace fb::Noise {

namespace {

int Wrap(int i, int period) {
    if (period <= 0) return i;
    if (static_cast<unsigned>(i) < static_cast<unsigned>(period)) return i;
    int m = i % period;
    return m < 0 ? m + period : m;
}

// Quintic fade: continuous second derivative, so normal maps built from the noise show no grid.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Eight unit-ish directions, enough for isotropic looking 2D noise: the diagonals, then the axes
// scaled to about their length. A table, not a switch: the hash makes every branch a coin toss.
constexpr float kGradX[8] = {1.0f, 1.0f, -1.0f, -1.0f, 1.41421356f, -1.41421356f, 0.0f, 0.0f};
constexpr float kGradY[8] = {1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 0.0f, 1.41421356f, -1.41421356f};

inline float Grad(uint32_t h, float dx, float dy) { return kGradX[h & 7u] * dx + kGradY[h & 7u] * dy; }

// The hash in two halves: a lattice column's half is shared by the corners above each other.
inline uint32_t HashColumn(int x, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    return (h << 13) | (h >> 19);
}

inline uint32_t HashRow(uint32_t column, int y) {
    uint32_t h = column ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

inline int FastFloor(float v) {
    int i = static_cast<int>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}

// Perlin's body, inlined into Perlin and into every octave of Fbm.
[[gnu::always_inline]] inline float PerlinAt(float x, float y, uint32_t seed, int period, int periodY) {
    int ix = FastFloor(x), iy = FastFloor(y);
    float dx = x - ix, dy = y - iy;
    int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period), y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    float tx = Fade(dx), ty = Fade(dy);
    uint32_t c0 = HashColumn(x0, seed), c1 = HashColumn(x1, seed);
    float a = Lerp(Grad(HashRow(c0, y0), dx, dy), Grad(HashRow(c1, y0), dx - 1.0f, dy), tx);
    float b = Lerp(Grad(HashRow(c0, y1), dx, dy - 1.0f), Grad(HashRow(c1, y1), dx - 1.0f, dy - 1.0f), tx);
    // The raw range is about +-1.06; scale so typical values use the whole [-1, 1].
    float v = Lerp(a, b, ty) * 0.94f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

uint32_t Hash(int x, int y, uint32_t seed) { return HashRow(HashColumn(x, seed), y); }

float Value(float x, float y, uint32_t seed, int period, int periodY) {
    if (periodY < 0) periodY = period;
    int ix = FastFloor(x), iy = FastFloor(y);
    float dx = x - ix, dy = y - iy;
    int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period), y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    // Cubic fade: the quintic one leaves flat plateaus on every lattice value.
    float tx = dx * dx * (3.0f - 2.0f * dx), ty = dy * dy * (3.0f - 2.0f * dy);
    auto at = [&](int i, int j) { return static_cast<float>(Hash(i, j, seed) >> 8) * (1.0f / 16777215.0f); };
    float a = Lerp(at(x0, y0), at(x1, y0), tx);
    float b = Lerp(at(x0, y1), at(x1, y1), tx);
    return Lerp(a, b, ty);
}

float Perlin(float x, float y, uint32_t seed, int period, int periodY) {
    return PerlinAt(x, y, seed, period, periodY < 0 ? period : periodY);
}

float Fbm(float x, float y, uint32_t seed, int octaves, int period, int periodY, float gain) {
    if (octaves < 1) octaves = 1;
    if (periodY < 0) periodY = period;
    float sum = 0.0f, amp = 1.0f, norm = 0.0f, freq = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        int scale = 1 << std::min(o, 20);
        // A different seed per octave keeps octaves from lining up at the origin.
        sum += amp * PerlinAt(x * freq, y * freq, seed + 0x632BE5ABu * static_cast<uint32_t>(o), period * scale, periodY * scale);
        norm += amp;
        amp *= gain;
        freq *= 2.0f;
    }
    return sum / norm;
}

uint64_t Rng::NextBits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace fb::Noise
