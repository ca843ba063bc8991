/*
 * Paints the slime's looks, button swatch, ripple map and icon, and synthesises its sound loop.
 * SlimeTexture feeds the pictures: PaintIcon samples the first entry of kLooks, while Swatch
 * samples whatever look its caller hands over. A look follows from style, size and seed, partly
 * through seeded noise and partly through one random stream, so reordering the draws changes
 * existing looks. Only the ripple map is kept between calls. SlimeLoop is reached through
 * kSlimeLoop.
 */
#include "toys/slime/SlimeArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/TextureGen.h"

namespace Game_11::SlimeArt {

using namespace fb;

namespace {

using TextureGen::Canvas;
using TextureGen::CheckSize;
using TextureGen::Smooth;
using TextureGen::Sparkle;
using TextureGen::Swirl;

using namespace SynthKit;

// Thick slime stretching: a low gooey band that slowly opens and closes, deep bloops and fine
// sticky crackle.
Buf SlimeLoop(Rng& rng) {
    // L is the loop length and X the extra tail that FoldLoop takes at the end, so 3.3 s are
    // rendered for a 3 s loop.
    const double L = 3.0, X = 0.3;
    Buf b(L + X, true);
    Svf fl, fr;
    OnePole dark(900);
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Runs from 0 to 1 and back once per loop: the band centre is 210 at t = 0 and 590 at t =
        // 1.5. The added wobble has a 1 s period, so both complete whole cycles in L and the tail
        // moves exactly like the start. Another L needs a wobble that still fits it.
        const double stretch = 0.5 - 0.5 * std::cos(kTwoPi * t / L);
        const float centre = static_cast<float>(210 + 380 * stretch + 60 * std::sin(kTwoPi * 1.0 * t));
        const float level = static_cast<float>(0.45 + 0.55 * stretch);
        const float common = dark.Lp(rng.Noise()) * 3.0f;
        // Both channels share most of their noise and add a little of their own, which gives width
        // without splitting the sound into two unrelated sides.
        const float nl = common + 0.25f * rng.Noise(), nr = common + 0.25f * rng.Noise();
        b.l[i] = level * fl.Run(nl, centre, 1.8f).bp;
        b.r[i] = level * fr.Run(nr, centre * 1.04f, 1.8f).bp;
    }
    // Levels the noise band before the tones go in, so the amplitudes below are set against a
    // known bed and do not shift it.
    Normalise(b, 0.45f);
    for (int k = 0; k < 12; ++k)
        AddTone(b, {.start = rng.Range(0.0f, static_cast<float>(L + X - 0.1)),
                    .amp = rng.Range(0.35f, 0.8f),
                    .freq = rng.Range(150, 330),
                    .decay = rng.Range(0.05f, 0.1f),
                    .attack = 0.008f,
                    .glide = 0.55f,
                    .glideTime = 0.045f,
                    .pan = rng.Range(-0.5f, 0.5f)});
    for (int k = 0; k < 70; ++k)
        AddTone(b, {.start = rng.Range(0.0f, static_cast<float>(L + X)),
                    .amp = rng.Range(0.05f, 0.16f),
                    .freq = rng.Range(1200, 2600),
                    .decay = rng.Range(0.004f, 0.009f),
                    .attack = 0.0008f,
                    .glide = 0.7f,
                    .glideTime = 0.004f,
                    .pan = rng.Range(-0.8f, 0.8f)});
    RemoveDc(b);
    // Folding comes after all tones are added, so those that start in the tail are part of the
    // overlap; saturation then acts on the finished sum.
    FoldLoop(b, X);
    Saturate(b, 1.3f);
    return b;
}

}  // namespace

std::shared_ptr<Texture> SlimeTexture(SlimeStyle style, int size, uint32_t seed) {
    size = CheckSize(size, "Slime");
    Noise::Rng rng(seed ^ 0xA5A5F00Du);
    // Grows speck size with the texture and speck count with its area: at 512 the scale is 2 and
    // Glitter asks for 1400 × 4 = 5600 flakes. Below 256 it stays 1, so the count does not drop.
    float scale = std::max(1.0f, size / 256.0f);
    switch (style) {
        case SlimeStyle::PastelSwirl: {
            std::vector<Color> pastel{Color::Hex(0xFFB8DE), Color::Hex(0xD8C4FF), Color::Hex(0xB8F0DC),
                                      Color::Hex(0xBFE0FF), Color::Hex(0xFFF0B5)};
            // Rotate the palette by the seed so each seed leads with another colour.
            std::rotate(pastel.begin(), pastel.begin() + rng.Range(0, static_cast<int>(pastel.size())), pastel.end());
            auto tex = Swirl(size, seed, pastel, 1.4f);
            tex->name = "SlimePastelSwirl";
            return tex;
        }
        case SlimeStyle::Glitter: {
            const Color tints[] = {Color::Hex(0x9FE8F0), Color::Hex(0xF7B2D9), Color::Hex(0xC8B6FF), Color::Hex(0xB9F2B0)};
            // The bound must match the length of tints: four entries, indices 0 to 3.
            Color tint = tints[rng.Range(0, 4)];
            Canvas c(size, size);
            c.Each([&](float u, float v) {
                // Depth in the clear slime: darker folds, lighter where it is thin.
                float n = Noise::Fbm(u * 3.0f, v * 3.0f, seed, 4, 3);
                return (tint * (0.82f + 0.25f * n)).WithAlpha(1.0f);
            });
            std::vector<Color> flakes{Color::white(), Color::Hex(0xF5E6A8), Color::Hex(0xFFC9EC), Color::Hex(0xD7F3FF)};
            Sparkle(c, rng, static_cast<int>(1400 * scale * scale), flakes, 0.45f * scale, 2.2f * scale, 1.8f * scale);
            return c.Finish("SlimeGlitter");
        }
        case SlimeStyle::Cloud: {
            Color top = Color::Hex(0xFFFFFF), shade = rng.Next01() < 0.5f ? Color::Hex(0xE6DDFB) : Color::Hex(0xFBE0EE);
            Canvas c(size, size);
            c.Each([&](float u, float v) {
                // Billows: folded noise makes round puffs with soft creases between them.
                float b = 0.0f, amp = 0.5f;
                for (int o = 0; o < 4; ++o) {
                    int period = 3 << o;
                    // The period equals the factor on u and v, so each octave (3, 6, 12, 24 cells)
                    // repeats at the texture's edge and the look tiles.
                    b += amp * (1.0f - std::fabs(Noise::Perlin(u * period, v * period, seed + o, period)));
                    amp *= 0.5f;
                }
                // 0.9375 is the sum of the four amplitudes, 0.5 + 0.25 + 0.125 + 0.0625; dividing
                // by it brings the billows to a top of 1. Change it along with the octave count.
                float t = Smooth(0.45f, 0.92f, b / 0.9375f);
                return Color::Lerp(shade, top, t);
            });
            return c.Finish("SlimeCloud");
        }
        case SlimeStyle::Galaxy:
        // Shares the Galaxy branch so that a value outside the enum still yields a texture.
        default: {
            Canvas c(size, size);
            Color deep = Color::Hex(0x0C0730), mid = Color::Hex(0x2A1470);
            Color pink = Color::Hex(0xE05BC8), cyan = Color::Hex(0x45C8F0);
            c.Each([&](float u, float v) {
                float base = 0.5f + 0.5f * Noise::Fbm(u * 2.0f, v * 2.0f, seed, 4, 2);
                // wx and wy bend the coordinates of both nebulae into wisps. They repeat across
                // the texture themselves, so the bent lookups still tile. The second nebula swaps
                // them and flips a sign, which keeps pink and cyan from following the same shapes.
                float wx = Noise::Fbm(u * 3.0f, v * 3.0f, seed + 1, 3, 3);
                float wy = Noise::Fbm(u * 3.0f + 4.1f, v * 3.0f, seed + 2, 3, 3);
                float neb = 0.5f + 0.5f * Noise::Fbm(u * 3.0f + 1.5f * wx, v * 3.0f + 1.5f * wy, seed + 3, 5, 3);
                float neb2 = 0.5f + 0.5f * Noise::Fbm(u * 3.0f - 1.5f * wy, v * 3.0f + 1.5f * wx, seed + 4, 5, 3);
                Color col = Color::Lerp(deep, mid, base);
                col = Color::Lerp(col, pink, std::pow(Smooth(0.5f, 0.85f, neb), 1.5f) * 0.8f);
                col = Color::Lerp(col, cyan, std::pow(Smooth(0.55f, 0.9f, neb2), 1.5f) * 0.6f);
                return col.WithAlpha(1.0f);
            });
            std::vector<Color> stars{Color::white(), Color::Hex(0xFFE9B0), Color::Hex(0xC9E4FF)};
            Sparkle(c, rng, static_cast<int>(500 * scale * scale), stars, 0.35f * scale, 1.9f * scale, 1.5f * scale);
            return c.Finish("SlimeGalaxy");
        }
    }
}

// Soft, uneven ripples: a wet surface catches the light in broken streaks, which reads as gloss.
// Made once per run, on a worker like the looks; the material only reads it.
std::shared_ptr<Texture> SlimeRipples() {
    // A local static is initialised once even when several threads arrive together; the others
    // wait for it. Every caller shares this one texture, so a change to it would show everywhere.
    static const std::shared_ptr<Texture> ripples = [] {
        auto height = TextureGen::Fbm(256, 21, Color::black(), Color::white(), 3, 4);
        auto n = TextureGen::NormalMapFromHeight(*height, 0.012f);
        n->name = "SlimeRipples";
        return n;
    }();
    return ripples;
}

// A round swatch of a slime texture for its button: the texture inside a white ring, with a
// soft highlight so it looks like a glossy bead.
std::shared_ptr<Texture> Swatch(const Texture& look, int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SlimeSwatch";
    tex->wrap = TextureWrap::Clamp;
    // Leaves a one-pixel margin for the soft edge. At size 100 the centre is 50, outer 49 and ring
    // about 42.1; alpha falls from 1 at radius 48.5 to 0 at 49.5.
    const float c = 0.5f * size, outer = 0.5f * size - 1.0f, ring = outer * 0.86f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float r = std::sqrt(dx * dx + dy * dy);
            float alpha = Mathf::Clamp01(outer - r + 0.5f);
            if (alpha <= 0) continue;
            // Samples only the middle of the look, 0.3 to 0.7 on each axis, so its pattern appears
            // enlarged on a small button.
            Color inner = look.GetPixelBilinear(0.3f + 0.4f * x / size, 0.3f + 0.4f * y / size);
            // Light from the upper left, like the scene's key light.
            float hx = (dx + 0.3f * ring) / ring, hy = (dy - 0.35f * ring) / ring;
            float glint = std::exp(-(hx * hx + hy * hy) * 9.0f) * 0.55f;
            float shade = 1.0f - 0.18f * Mathf::Clamp01(-dy / ring);
            inner = Color::Lerp(inner * shade, Color::white(), glint).WithAlpha(1.0f);
            float t = Mathf::Clamp01(r - ring + 0.5f);  // anti-aliased edge of the white ring
            Color px = Color::Lerp(inner, Color::white(), t);
            tex->SetPixel(x, y, px.WithAlpha(alpha));
        }
    tex->MarkChanged();
    return tex;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    size = std::clamp(size, 16, 1024);
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    tex->name = "SlimeIcon";
    tex->wrap = TextureWrap::Clamp;
    auto look = SlimeTexture(kLooks[0].style, 128, kLooks[0].seed);
    const Color top = Color::Hex(0xE3D8FF), bottom = Color::Hex(0xFFE6F2);
    const Color plate = Color::Hex(0xBFEFE0), plateRim = Color::Hex(0x9FDDC9);
    const float s = static_cast<float>(size), aa = 1.5f / s;
    const Vector3 light = Vector3{-0.5f, 0.55f, 0.67f}.normalized();
    // The viewer looks along z, so the direction midway between light and viewer gives the
    // highlight: it peaks where the surface normal lines up with it.
    const Vector3 halfway = (light + Vector3{0, 0, 1}).normalized();
    // The toy as the scene shows it: a glossy blob on a round plate, seen from above at an
    // angle, with a finger dent left of the middle.
    const float cx = 0.5f, cy = 0.47f;
    const float dentX = 0.42f, dentY = 0.56f, dentR = 0.11f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / s, v = (y + 0.5f) / s;
            Color px = Color::Lerp(bottom, top, v);
            // Plate: an ellipse with a darker rim and a soft shadow below it.
            float shx = (u - cx) / 0.43f, shy = (v - cy + 0.035f) / 0.29f;
            px = Color::Lerp(px, Color::Hex(0xB9A8E0), Mathf::Clamp01(1.0f - (shx * shx + shy * shy)) * 0.35f);
            float prx = (u - cx) / 0.42f, pry = (v - cy) / 0.28f;
            float pr = std::sqrt(prx * prx + pry * pry);
            px = Color::Lerp(px, pr > 0.9f ? plateRim : plate, Mathf::Clamp01((1.0f - pr) / aa * 0.4f));
            // Blob: an ellipsoid mound lit from the upper left, its rim shaded.
            float ex = (u - cx) / 0.36f, ey = (v - cy - 0.04f) / 0.27f;
            float inside = 1.0f - (ex * ex + ey * ey);
            // Lets in a thin band outside the mound for the soft edge. The blend further down
            // reaches 0 at inside = -3 × aa, well before this limit, so no hard cut shows.
            if (inside > -aa * 8.0f) {
                // Clamping keeps the root valid in the band outside the mound, and the 0.08 keeps
                // z above zero so the normal always has a direction.
                Vector3 n = Vector3{ex * 0.9f, ey * 0.9f, std::sqrt(Mathf::Clamp01(inside)) + 0.08f}.normalized();
                float ddx = (u - dentX) / dentR, ddy = (v - dentY) / (dentR * 0.75f);
                float dd = ddx * ddx + ddy * ddy;
                // Inside the dent the surface tilts towards its middle.
                float dent = dd < 1.0f ? std::sin(std::sqrt(dd) * Mathf::PI) : 0.0f;
                // The tilt is zero at the dent's middle and at its border and strongest halfway,
                // so the dent joins the mound without a crease.
                n = (n - Vector3{ddx, ddy, 0.0f}.normalized() * (0.9f * dent)).normalized();
                float diffuse = 0.72f + 0.36f * Mathf::Clamp01(Vector3::Dot(n, light));
                float specular = std::pow(Mathf::Clamp01(Vector3::Dot(n, halfway)), 48.0f) * 0.85f;
                Color base = look->GetPixelBilinear(u * 0.8f + 0.1f, v * 0.8f + 0.1f);
                Color c = Color::Lerp(base * diffuse, Color::white(), specular).WithAlpha(1.0f);
                float edge = Mathf::Clamp01(inside / (aa * 6.0f) + 0.5f);
                px = Color::Lerp(px, c, edge);
            }
            // Rounded-square tile with transparent corners.
            float qx = std::max(std::fabs(u - 0.5f) - 0.5f + 0.18f, 0.0f),
                  qy = std::max(std::fabs(v - 0.5f) - 0.5f + 0.18f, 0.0f);
            // Distance beyond a tile with corner radius 0.18, negative inside. Alpha is written
            // last, over whatever the blends left: at the very corner of a 256 icon the distance
            // is about 0.075, or 19 pixels, so it is clear.
            float outside = std::sqrt(qx * qx + qy * qy) - 0.18f;
            px.a = Mathf::Clamp01(0.5f - outside * s);
            tex->SetPixel(x, y, px);
        }
    tex->MarkChanged();
    return tex;
}

// constinit has the clip set up at compile time, so other static initialisers can read it;
// SlimeLoop is only referenced here, not run.
constinit const ClipDef kSlimeLoop{
    "slime_loop", "thick slime stretching: low gooey band, deep bloops, sticky crackle (3 s loop)", SlimeLoop};

}  // namespace Game_11::SlimeArt
