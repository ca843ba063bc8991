/*
 * Builds square coverage images for textured brushes and reads them back with bilinear filtering.
 * Star and Splatter find a signed distance in texels from each texel centre to their outline, and
 * Edge turns it into a byte. Sample scales those bytes back to 0..1 between texels. Both builders
 * raise a size below 8 to 8 and hand the finished mask out as shared and const.
 */
#include "kits/paint/PaintBrush.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

constexpr float kPi = 3.14159265f;

// Coverage from a signed distance in texels (negative inside): a one-texel soft edge.
uint8_t Edge(float distance) { return static_cast<uint8_t>(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f + 0.5f); }

// One xorshift step: the new state is also the number returned, so a series depends on nothing but
// its starting value.
uint32_t Next(uint32_t& s) {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return s;
}

}  // namespace

std::shared_ptr<const BrushMask> BrushMask::Star(int size) {
    auto m = std::make_shared<BrushMask>();
    m->size = std::max(8, size);
    m->coverage.assign(static_cast<size_t>(m->size) * m->size, 0);
    const float half = m->size * 0.5f, outer = half - 1.0f, inner = outer * 0.45f;
    for (int y = 0; y < m->size; ++y)
        for (int x = 0; x < m->size; ++x) {
            float dx = x + 0.5f - half, dy = y + 0.5f - half;
            // With dx as the first argument, angle 0 lies along +y, so one tip points to the high
            // rows.
            float angle = std::atan2(dx, dy), radius = std::sqrt(dx * dx + dy * dy);
            // The star's rim radius at this angle: straight edges between five tips and five notches.
            float sector = 2.0f * kPi / 5.0f, t = std::fabs(std::fmod(angle + 10.0f * kPi, sector) / sector - 0.5f) * 2.0f;
            // t is 1 at a tip and 0 at a notch: at size 64 the rim runs from 31 texels in to
            // 13.95.
            float rim = inner + (outer - inner) * t;
            m->coverage[static_cast<size_t>(y) * m->size + x] = Edge(radius - rim);
        }
    return m;
}

std::shared_ptr<const BrushMask> BrushMask::Splatter(uint32_t seed, int size) {
    auto m = std::make_shared<BrushMask>();
    m->size = std::max(8, size);
    m->coverage.assign(static_cast<size_t>(m->size) * m->size, 0);
    uint32_t s = seed * 2654435761u + 1u;
    // 24 bits fit a float exactly, so the result stays below 1. The order of the calls below
    // decides the picture a seed gives.
    auto unit = [&] { return static_cast<float>(Next(s) & 0xFFFFFF) / 16777216.0f; };
    const float half = m->size * 0.5f;
    // A lumpy blob of a few overlapping discs, then droplets thrown around it.
    struct Disc {
        float x, y, r;
    };
    std::vector<Disc> discs;
    for (int i = 0; i < 5; ++i) {
        float a = unit() * 2.0f * kPi, d = unit() * half * 0.18f;
        discs.push_back({half + std::cos(a) * d, half + std::sin(a) * d, half * (0.32f + 0.12f * unit())});
    }
    for (int i = 0; i < 9; ++i) {
        float a = unit() * 2.0f * kPi, d = half * (0.55f + 0.35f * unit());
        discs.push_back({half + std::cos(a) * d, half + std::sin(a) * d, half * (0.04f + 0.07f * unit())});
    }
    for (int y = 0; y < m->size; ++y)
        for (int x = 0; x < m->size; ++x) {
            float best = 1e9f;
            for (const Disc& d : discs)
                best = std::min(best, std::hypot(x + 0.5f - d.x, y + 0.5f - d.y) - d.r);
            // The smallest distance to any disc gives their union, so overlaps leave no seams.
            m->coverage[static_cast<size_t>(y) * m->size + x] = Edge(best);
        }
    return m;
}

float BrushMask::Sample(float u, float v) const {
    // The negated test also turns NaN away.
    if (size <= 0 || !(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return 0.0f;
    // Texel centres sit at half steps: with size 64, u = 0.5 gives 31.5, the mean of texels 31 and
    // 32. Neighbours outside the image count as 0, so coverage fades at the border.
    float fx = u * size - 0.5f, fy = v * size - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= size || y >= size) return 0.0f;
        return coverage[static_cast<size_t>(y) * size + x] / 255.0f;
    };
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

}  // namespace fb
