#include "toys/slime/SlimeArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/SynthKit.h"
#include "engine/math/Color.h"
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
    const double L = 3.0, X = 0.3;
    Buf b(L + X, true);
    Svf fl, fr;
    OnePole dark(900);
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double stretch = 0.5 - 0.5 * std::cos(kTwoPi * t / L);
        const float centre = static_cast<float>(210 + 380 * stretch + 60 * std::sin(kTwoPi * 1.0 * t));
        const float level = static_cast<float>(0.45 + 0.55 * stretch);
        const float common = dark.Lp(rng.Noise()) * 3.0f;
        const float nl = common + 0.25f * rng.Noise(), nr = common + 0.25f * rng.Noise();
        b.l[i] = level * fl.Run(nl, centre, 1.8f).bp;
        b.r[i] = level * fr.Run(nr, centre * 1.04f, 1.8f).bp;
    }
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
    FoldLoop(b, X);
    Saturate(b, 1.3f);
    return b;
}

}  // namespace

std::shared_ptr<Texture> SlimeTexture(SlimeStyle style, int size, uint32_t seed) {
    size = CheckSize(size, "Slime");
    Noise::Rng rng(seed ^ 0xA5A5F00Du);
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
                    b += amp * (1.0f - std::fabs(Noise::Perlin(u * period, v * period, seed + o, period)));
                    amp *= 0.5f;
                }
                float t = Smooth(0.45f, 0.92f, b / 0.9375f);
                return Color::Lerp(shade, top, t);
            });
            return c.Finish("SlimeCloud");
        }
        case SlimeStyle::Galaxy:
        default: {
            Canvas c(size, size);
            Color deep = Color::Hex(0x0C0730), mid = Color::Hex(0x2A1470);
            Color pink = Color::Hex(0xE05BC8), cyan = Color::Hex(0x45C8F0);
            c.Each([&](float u, float v) {
                float base = 0.5f + 0.5f * Noise::Fbm(u * 2.0f, v * 2.0f, seed, 4, 2);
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

constinit const ClipDef kSlimeLoop{
    "slime_loop", "thick slime stretching: low gooey band, deep bloops, sticky crackle (3 s loop)", SlimeLoop};

}  // namespace Game_11::SlimeArt
