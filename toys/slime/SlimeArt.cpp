#include "toys/slime/SlimeArt.h"

#include <cmath>

#include "engine/audio/SynthKit.h"

namespace Game_11::SlimeArt {

using namespace fb;

namespace {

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

constinit const ClipDef kSlimeLoop{
    "slime_loop", "thick slime stretching: low gooey band, deep bloops, sticky crackle (3 s loop)", SlimeLoop};

}  // namespace Game_11::SlimeArt
