/*
 * Paints soft-edged shapes into a texture. Each painter works out how much of a pixel its shape
 * covers and passes that with a colour to Blend, which lays it over what is already there, so the
 * order of calls decides what ends up on top. FillOutline and Dome measure in pixels; FillShape
 * measures in uv with whatever distance function it is given, as Tile does with RoundBox.
 */
#include "toys/kit/IconPaint.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Texture.h"

namespace fb::IconPaint {

namespace {
// Weights both colours by their alpha and divides by the resulting alpha. Half coverage of an
// opaque colour over an opaque pixel gives the plain average; over an empty pixel it keeps c's own
// colour at alpha 0.5, so soft edges don't darken.
void Blend(Texture& tex, int x, int y, Color c, float coverage) {
    float a = c.a * Mathf::Clamp01(coverage);
    if (a <= 0.0f) return;
    Color d = tex.GetPixel(x, y);
    float outA = a + d.a * (1.0f - a);
    auto mix = [&](float s, float t) { return outA > 0 ? (s * a + t * d.a * (1.0f - a)) / outA : 0.0f; };
    tex.SetPixel(x, y, Color{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}
}  // namespace

void FillOutline(Texture& tex, const Outline& outlinePx, Color c) {
    if (outlinePx.size() < 3) return;
    Vector2 lo, hi;
    Shapes2D::GetBounds(outlinePx, lo, hi);
    // The extra pixel leaves room for the soft edge. An outline wholly off the texture gives an
    // empty range, so nothing is painted.
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1),
        x1 = std::min(tex.width() - 1, static_cast<int>(hi.x) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1),
        y1 = std::min(tex.height() - 1, static_cast<int>(hi.y) + 1);
    const OutlineField field(outlinePx);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Coverage is already 0 or 1 half a pixel from the edge, so a capped distance will do.
            float sd = field.SignedDistance({x + 0.5f, y + 0.5f}, 1.0f);
            // Negative distance is inside: -0.5 pixel gives full coverage, 0 gives half, 0.5 gives
            // none.
            Blend(tex, x, y, c, 0.5f - sd);
        }
    tex.MarkChanged();
}

void Dome(Texture& tex, Vector2 centre, float r, Color c, bool pushed) {
    int x0 = std::max(0, static_cast<int>(centre.x - r) - 1),
        x1 = std::min(tex.width() - 1, static_cast<int>(centre.x + r) + 1);
    int y0 = std::max(0, static_cast<int>(centre.y - r) - 1),
        y1 = std::min(tex.height() - 1, static_cast<int>(centre.y + r) + 1);
    Vector2 light = Vector2{-0.45f, 0.55f} * (pushed ? -1.0f : 1.0f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vector2 q = (Vector2{x + 0.5f, y + 0.5f} - centre) / r;
            float d2 = q.x * q.x + q.y * q.y;
            // Distance to the rim in pixels, positive inside, plus half a pixel for the soft edge.
            float cover = (1.0f - std::sqrt(d2)) * r + 0.5f;
            if (cover <= 0) continue;
            // Hemisphere normal: brighter towards the light, a soft rim shadow at the edge.
            float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
            // Unpushed, the middle gets 0.88, the rim facing the light about 1.01 and the far rim
            // about 0.55.
            float lit = 0.78f + 0.32f * (q.x * light.x + q.y * light.y) + 0.1f * nz;
            // The highlight sits 0.45 of the light vector off the centre and fades out at 0.28 of
            // the radius.
            Vector2 hq = q - light * 0.45f;
            float specular = std::max(0.0f, 1.0f - std::sqrt(hq.x * hq.x + hq.y * hq.y) / 0.28f);
            specular = pushed ? 0.0f : specular * specular * 0.55f;
            Color s{Mathf::Clamp01(c.r * lit + specular), Mathf::Clamp01(c.g * lit + specular),
                    Mathf::Clamp01(c.b * lit + specular), c.a};
            Blend(tex, x, y, s, cover);
        }
    tex.MarkChanged();
}

void FillShape(Texture& tex, const std::function<float(Vector2)>& signedDistance,
               const std::function<Color(Vector2)>& colorAt) {
    const int w = tex.width(), h = tex.height();
    const float aa = 1.2f / static_cast<float>(w);
    // Tiles whose middle lies farther outside the shape than any of their texels can come closer
    // are skipped whole: most shapes cover a small part of the picture.
    constexpr int kTile = 8;
    // Half a tile's diagonal. At 256 x 256 it is about 0.022, and with the edge width added a tile
    // is skipped when its middle is over 0.027 outside.
    const float reach = std::hypot(kTile * 0.5f / w, kTile * 0.5f / h);
    for (int ty = 0; ty < h; ty += kTile)
        for (int tx = 0; tx < w; tx += kTile) {
            Vector2 mid{(tx + kTile * 0.5f) / w, (ty + kTile * 0.5f) / h};
            if (signedDistance(mid) > reach + aa) continue;
            for (int y = ty; y < std::min(ty + kTile, h); ++y)
                for (int x = tx; x < std::min(tx + kTile, w); ++x) {
                    Vector2 p{(x + 0.5f) / w, (y + 0.5f) / h};
                    float d = signedDistance(p);
                    if (d > aa) continue;
                    // Runs from full at half of aa inside to none at half of aa outside, about 0.6
                    // texel each way.
                    Blend(tex, x, y, colorAt(p), 0.5f - d / aa);
                }
        }
}

float Circle(Vector2 p, Vector2 centre, float radius) { return (p - centre).magnitude() - radius; }

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    Vector2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point on the segment, which makes the ends round; a and b must
    // differ, since their squared distance divides.
    float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
    return (pa - ba * h).magnitude() - radius;
}

float RoundBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    Vector2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    Vector2 qm{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return qm.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

void Tile(Texture& tex, Color bottom, Color top) {
    FillShape(
        tex, [](Vector2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.18f); },
        [bottom, top](Vector2 p) { return Color::Lerp(bottom, top, p.y); });
}

}  // namespace fb::IconPaint
