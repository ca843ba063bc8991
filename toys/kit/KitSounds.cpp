#include "toys/kit/KitSounds.h"

#include <cmath>

#include "engine/audio/SynthKit.h"

namespace fb::KitSounds {

namespace {

using namespace SynthKit;

// A soft, rounded UI tap: a short falling "tup" with a little felt thump under it.
Buf ButtonClick(Rng& rng) {
    Buf b(0.11, false);
    AddTone(b, {.amp = 1.0f, .freq = 880, .decay = 0.016f, .attack = 0.0008f, .glide = 1.7f, .glideTime = 0.005f});
    AddTone(b, {.amp = 0.3f, .freq = 1760 * 1.01f, .decay = 0.008f, .attack = 0.0006f});
    AddTone(b, {.amp = 0.35f, .freq = 240, .decay = 0.022f, .attack = 0.0015f, .glide = 1.4f, .glideTime = 0.008f});
    AddBurst(b, rng, {.amp = 0.25f, .decay = 0.0015f, .center = 3200, .q = 1.2f});
    Saturate(b, 1.2f);
    FadeTail(b);
    return b;
}

// A low, soft impact: a falling sub tone, a round second mode and dull low-passed noise.
Buf Thud(Rng& rng, float f0, float length) {
    Buf b(length, false);
    AddTone(b,
            {.amp = 1.0f, .freq = f0, .decay = length * 0.27f, .attack = 0.002f, .glide = 2.1f, .glideTime = 0.025f});
    AddTone(b, {.amp = 0.35f,
                .freq = f0 * 2.37f,
                .decay = length * 0.1f,
                .attack = 0.0015f,
                .glide = 1.5f,
                .glideTime = 0.012f});
    AddBurst(b, rng,
             {.amp = 0.7f, .decay = 0.018f, .attack = 0.001f, .center = f0 * 6.0f, .q = 0.7f, .kind = Burst::Low});
    // Harmonics from the saturation let a small speaker suggest the sub tone it cannot play.
    Saturate(b, 2.2f);
    RemoveDc(b);
    FadeTail(b, 0.03);
    return b;
}

// A wooden knock: the first modes of a small hard-wood block, struck.
Buf Knock(Rng& rng, float f0) {
    Buf b(0.26, false);
    const float ratios[] = {1.0f, 2.08f, 2.91f, 4.16f};
    const float amps[] = {1.0f, 0.55f, 0.32f, 0.18f};
    const float decays[] = {0.045f, 0.022f, 0.013f, 0.007f};
    for (int k = 0; k < 4; ++k)
        AddTone(
            b,
            {.amp = amps[k], .freq = f0 * ratios[k] * rng.Range(0.99f, 1.01f), .decay = decays[k], .attack = 0.0003f});
    AddBurst(b, rng, {.amp = 0.55f, .decay = 0.0018f, .center = 2400, .q = 1.1f});
    AddTone(b, {.amp = 0.3f, .freq = f0 * 0.5f, .decay = 0.02f, .attack = 0.001f});
    Saturate(b, 1.4f);
    FadeTail(b);
    return b;
}

// Hard candy breaking: one loud crack, then a crunch of smaller cracks thinning out.
Buf CrackCandy(Rng& rng) {
    Buf b(0.4, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.004f, .center = 3000, .q = 0.7f});
    AddTone(b, {.amp = 0.2f, .freq = 210, .decay = 0.02f, .attack = 0.0008f, .glide = 1.5f, .glideTime = 0.005f});
    double t = 0.004;
    while (t < 0.3) {
        const float life = static_cast<float>(1.0 - t / 0.3);
        AddBurst(b, rng,
                 {.start = t,
                  .amp = rng.Range(0.25f, 0.8f) * life,
                  .decay = rng.Range(0.0007f, 0.003f),
                  .center = rng.Range(1500, 6500),
                  .q = rng.Range(1.0f, 3.0f)});
        if (rng.Uniform() < 0.25f)
            AddTone(
                b, {.start = t, .amp = 0.2f * life, .freq = rng.Range(1800, 3800), .decay = 0.004f, .attack = 0.0002f});
        // Cracks come thick at first, then sparser: the gaps grow as the pieces settle.
        t += rng.Range(0.003f, 0.012f) + 0.05 * t;
    }
    Saturate(b, 1.5f);
    FadeTail(b);
    return b;
}

// Glass breaking: a bright crack, then shards tinkling in stereo, thinning out.
Buf CrackGlass(Rng& rng) {
    Buf b(0.75, true);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.005f, .center = 3500, .q = 0.6f, .kind = Burst::High});
    AddBurst(b, rng, {.amp = 0.25f, .decay = 0.12f, .attack = 0.002f, .center = 7000, .q = 0.7f, .kind = Burst::High});
    for (int k = 0; k < 46; ++k) {
        // Exponentially distributed onsets: most shards ring right after the break.
        const double t = 0.002 - 0.11 * std::log(1.0 - 0.97 * rng.Uniform());
        if (t > 0.55) continue;
        const float a = rng.Range(0.15f, 0.6f) * static_cast<float>(std::exp(-t / 0.35));
        const float f = rng.Range(2400, 8800);
        const float pan = rng.Range(-0.8f, 0.8f);
        AddTone(b, {.start = t, .amp = a, .freq = f, .decay = rng.Range(0.012f, 0.05f), .attack = 0.0002f, .pan = pan});
        AddTone(b, {.start = t,
                    .amp = a * 0.4f,
                    .freq = f * rng.Range(1.48f, 1.62f),
                    .decay = 0.008f,
                    .attack = 0.0002f,
                    .pan = pan});
        AddBurst(b, rng, {.start = t, .amp = a * 0.5f, .decay = 0.0008f, .center = 6000, .q = 1.0f, .pan = pan});
    }
    Saturate(b, 1.2f);
    FadeTail(b, 0.02);
    return b;
}

// Metal hammer on a nail head: a hard tick, an inharmonic metallic ring, and the wood taking the nail.
Buf HammerNail(Rng& rng) {
    Buf b(0.55, false);
    AddBurst(b, rng, {.amp = 0.9f, .decay = 0.0009f, .center = 5000, .q = 0.7f, .kind = Burst::High});
    const float modes[] = {2330, 3710, 5390, 7620};
    const float amps[] = {0.7f, 0.5f, 0.3f, 0.15f};
    const float decays[] = {0.11f, 0.075f, 0.04f, 0.022f};
    for (int k = 0; k < 4; ++k) {
        AddTone(b, {.amp = amps[k], .freq = modes[k], .decay = decays[k], .attack = 0.0002f});
        // A second mode a few hertz off makes the ring shimmer the way real steel beats.
        AddTone(b, {.amp = amps[k] * 0.35f, .freq = modes[k] * 1.0035f, .decay = decays[k] * 0.8f, .attack = 0.0002f});
    }
    AddTone(b, {.amp = 0.6f, .freq = 135, .decay = 0.035f, .attack = 0.0008f, .glide = 1.7f, .glideTime = 0.007f});
    AddTone(b, {.amp = 0.35f, .freq = 610, .decay = 0.025f, .attack = 0.0005f});
    AddBurst(b, rng, {.amp = 0.4f, .decay = 0.01f, .attack = 0.0005f, .center = 900, .q = 0.8f, .kind = Burst::Low});
    Saturate(b, 1.5f);
    FadeTail(b, 0.03);
    return b;
}

// A dart landing in cork: a dull "thwok", a short crunch of cork, and the shaft quivering.
Buf DartHit(Rng& rng) {
    Buf b(0.36, false);
    AddTone(b, {.amp = 1.0f, .freq = 165, .decay = 0.035f, .attack = 0.0008f, .glide = 1.45f, .glideTime = 0.006f});
    AddTone(b, {.amp = 0.5f, .freq = 430, .decay = 0.016f, .attack = 0.0005f, .glide = 1.3f, .glideTime = 0.003f});
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0045f, .attack = 0.0003f, .center = 1400, .q = 0.7f, .kind = Burst::Low});
    AddBurst(b, rng, {.amp = 0.3f, .decay = 0.0012f, .center = 3500, .q = 1.0f});
    // The quiver: a faint tone wobbling at the shaft's sway rate.
    for (int i = Frames(0.01); i < b.size(); ++i) {
        const double u = static_cast<double>(i) / SR - 0.01;
        const float env = Onset(u, 0.01) * static_cast<float>(std::exp(-u / 0.09));
        const float sway = static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 28.0 * u));
        b.l[i] += 0.12f * env * sway * static_cast<float>(std::sin(kTwoPi * 310.0 * u));
    }
    Saturate(b, 1.6f);
    FadeTail(b, 0.02);
    return b;
}

// The finish: a rising major arpeggio of little bells.
Buf Chime(Rng& rng) {
    Buf b(1.9, true);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int k = 0; k < 4; ++k) AddBell(b, 0.075 * k, notes[k], k == 3 ? 1.0f : 0.8f, 0.5f, k % 2 ? 0.35f : -0.35f);
    // A breath of air on top so the bells sit in a little space.
    AddBurst(b, rng, {.amp = 0.05f, .decay = 0.25f, .attack = 0.02f, .center = 9000, .q = 0.7f, .kind = Burst::High});
    RemoveDc(b);
    FadeTail(b, 0.05);
    return b;
}

// Glitter: tiny pings on a high pentatonic scale, scattered in stereo and thinning out.
Buf Sparkle(Rng& rng) {
    Buf b(1.4, true);
    const float scale[] = {2093.0f, 2349.3f, 2637.0f, 3136.0f, 3520.0f, 4186.0f, 4698.6f, 5274.0f};
    for (int k = 0; k < 34; ++k) {
        const double t = -0.22 * std::log(1.0 - 0.95 * rng.Uniform());
        if (t > 0.95) continue;
        const float f = scale[static_cast<int>(rng.Uniform() * 8) % 8];
        const float a = rng.Range(0.3f, 1.0f) * static_cast<float>(std::exp(-t / 0.5));
        const float pan = rng.Range(-0.9f, 0.9f);
        AddTone(b, {.start = t, .amp = a, .freq = f, .decay = rng.Range(0.04f, 0.11f), .attack = 0.001f, .pan = pan});
        AddTone(
            b, {.start = t, .amp = a * 0.25f, .freq = f * 2.0f * 1.003f, .decay = 0.03f, .attack = 0.001f, .pan = pan});
    }
    AddBurst(b, rng, {.amp = 0.08f, .decay = 0.3f, .attack = 0.05f, .center = 8000, .q = 0.7f, .kind = Burst::High});
    RemoveDc(b);
    FadeTail(b, 0.05);
    return b;
}

// Popcorn: a sharp crack of the hull and a short hollow "puk" from the kernel opening.
Buf CornPop(Rng& rng) {
    Buf b(0.16, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0016f, .center = 2200, .q = 1.0f});
    AddTone(b, {.amp = 0.75f, .freq = 470, .decay = 0.024f, .attack = 0.0004f, .glide = 1.55f, .glideTime = 0.004f});
    AddTone(b, {.amp = 0.3f, .freq = 1580, .decay = 0.009f, .attack = 0.0003f});
    AddTone(b, {.amp = 0.3f, .freq = 165, .decay = 0.018f, .attack = 0.0008f});
    Saturate(b, 1.7f);
    FadeTail(b);
    return b;
}

// ---- loops: a tonal layer of whole cycles closes by itself; noise layers are folded over ----

// Wet squeezing: a throaty noise band that opens with each squeeze, with squelches riding on it.
Buf SquishLoop(Rng& rng) {
    const double L = 2.0, X = 0.2;
    Buf b(L + X, true);
    Svf fl, fr;
    OnePole tilt(2500);
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Two squeezes per loop; the 3 Hz wobble also divides the loop.
        const double sq = std::pow(std::sin(kPi * t / 1.0), 2.0);
        const float squeeze = static_cast<float>(0.45 + 0.55 * sq);
        const float centre = static_cast<float>(450 + 750 * sq + 120 * std::sin(kTwoPi * 3.0 * t));
        const float common = tilt.Lp(rng.Noise()) * 2.0f;
        const float nl = common + 0.3f * rng.Noise(), nr = common + 0.3f * rng.Noise();
        b.l[i] = squeeze * fl.Run(nl, centre, 2.4f).bp;
        b.r[i] = squeeze * fr.Run(nr, centre * 1.05f, 2.4f).bp;
    }
    Normalise(b, 0.5f);
    for (int k = 0; k < 18; ++k) {
        const double t = rng.Range(0.0f, static_cast<float>(L + X - 0.05));
        const float sq = static_cast<float>(0.4 + 0.6 * std::pow(std::sin(kPi * t), 2.0));
        AddTone(b, {.start = t,
                    .amp = rng.Range(0.25f, 0.6f) * sq,
                    .freq = rng.Range(280, 620),
                    .decay = rng.Range(0.018f, 0.04f),
                    .attack = 0.004f,
                    .glide = 0.6f,
                    .glideTime = 0.025f,
                    .pan = rng.Range(-0.5f, 0.5f)});
    }
    // Small wet blips, thickest mid-squeeze: what makes it read as liquid rather than wind.
    for (int k = 0; k < 60; ++k) {
        const double t = rng.Range(0.0f, static_cast<float>(L + X));
        const float sq = static_cast<float>(0.25 + 0.75 * std::pow(std::sin(kPi * t), 2.0));
        AddTone(b, {.start = t,
                    .amp = rng.Range(0.08f, 0.25f) * sq,
                    .freq = rng.Range(700, 1800),
                    .decay = rng.Range(0.005f, 0.012f),
                    .attack = 0.001f,
                    .glide = 0.7f,
                    .glideTime = 0.006f,
                    .pan = rng.Range(-0.7f, 0.7f)});
    }
    for (int k = 0; k < 40; ++k)
        AddBurst(b, rng,
                 {.start = rng.Range(0.0f, static_cast<float>(L + X)),
                  .amp = rng.Range(0.05f, 0.18f),
                  .decay = 0.0012f,
                  .center = rng.Range(2500, 5000),
                  .q = 1.5f,
                  .pan = rng.Range(-0.7f, 0.7f)});
    RemoveDc(b);
    FoldLoop(b, X);
    Saturate(b, 1.3f);
    return b;
}

// A vibrating motor, as in an electric toothbrush: a buzzy tone beating against its twin, with a
// light mechanical rattle.
Buf BuzzLoop(Rng& rng) {
    const double L = 2.0, X = 0.1;
    // 150 Hz and 150.5 Hz both fit whole cycles in 2 s, as do the 25 Hz rattle and 0.5 Hz sway.
    Wavetable a(Harmonics(150, 6000, 1.15f, 0.55f), rng), c(Harmonics(150.5f, 6000, 1.3f, 0.7f), rng);
    Buf tonal(L, false);
    for (int i = 0; i < tonal.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const float rattle =
            static_cast<float>(1.0 + 0.14 * std::sin(kTwoPi * 25.0 * t) + 0.05 * std::sin(kTwoPi * 0.5 * t));
        tonal.l[i] = rattle * (0.65f * a.At(Cycles(150.0, i)) + 0.35f * c.At(Cycles(150.5, i)));
    }
    Buf noise(L + X, false);
    Svf f;
    for (int i = 0; i < noise.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Air noise pulsing with the motor.
        const float pulse = static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * 150.0 * t));
        noise.l[i] = 0.12f * pulse * f.Run(rng.Noise(), 3200, 1.2f).bp;
    }
    FoldLoop(noise, X);
    tonal.Add(noise);
    Saturate(tonal, 1.4f);
    return tonal;
}

// A small drill: a motor hum under a steady high whine, with a breath of air.
Buf DrillLoop(Rng& rng) {
    const double L = 2.0, X = 0.15;
    Wavetable motor(Harmonics(180, 5000, 1.0f, 0.8f), rng), whine(std::vector<float>{1.0f, 0.0f, 0.18f}, rng);
    Buf tonal(L, false);
    for (int i = 0; i < tonal.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const double load = 1.0 + 0.06 * std::sin(kTwoPi * 0.5 * t);
        // Vibrato by phase: whole cycles of the 5 Hz wobble fit the loop, so the phase closes.
        const double wob = 0.0025 * 2880.0 / (kTwoPi * 5.0) * (1.0 - std::cos(kTwoPi * 5.0 * t));
        tonal.l[i] =
            static_cast<float>(load * (0.6 * motor.At(Cycles(180.0, i)) + 0.22 * whine.At(Cycles(2880.0, i) + wob)));
    }
    Buf noise(L + X, false);
    Svf f;
    for (int i = 0; i < noise.size(); ++i) noise.l[i] = 0.16f * f.Run(rng.Noise(), 5200, 1.4f).bp;
    FoldLoop(noise, X);
    tonal.Add(noise);
    Saturate(tonal, 1.3f);
    return tonal;
}

// A shredder at work: a low motor with paper tearing in quick crackling grains, pulsing with the
// cutter teeth.
Buf PaperShredLoop(Rng& rng) {
    const double L = 2.0, X = 0.2;
    Wavetable hum(Harmonics(100, 2000, 1.5f), rng);
    Buf tonal(L, true);
    for (int i = 0; i < tonal.size(); ++i) {
        const float v = 0.1f * hum.At(Cycles(100.0, i));
        tonal.l[i] = v;
        tonal.r[i] = v;
    }
    Buf tear(L + X, true);
    auto teeth = [](double t) { return static_cast<float>(0.35 + 0.65 * std::pow(std::sin(kPi * 12.0 * t), 2.0)); };
    double t = 0;
    while (t < L + X) {
        AddBurst(tear, rng,
                 {.start = t,
                  .amp = rng.Range(0.2f, 1.0f) * teeth(t),
                  .decay = rng.Range(0.0008f, 0.003f),
                  .center = rng.Range(1200, 4200),
                  .q = 1.2f,
                  .pan = rng.Range(-0.6f, 0.6f)});
        t += rng.Range(0.0008f, 0.0042f);
    }
    Svf fl, fr;
    for (int i = 0; i < tear.size(); ++i) {
        const double u = static_cast<double>(i) / SR;
        const float n = rng.Noise();
        tear.l[i] += 0.18f * teeth(u) * fl.Run(n + 0.3f * rng.Noise(), 2500, 0.8f).bp;
        tear.r[i] += 0.18f * teeth(u) * fr.Run(n + 0.3f * rng.Noise(), 2600, 0.8f).bp;
    }
    RemoveDc(tear);
    FoldLoop(tear, X);
    Normalise(tear, 0.8f);
    tonal.Add(tear);
    Saturate(tonal, 1.3f);
    return tonal;
}

// Brushing with water: bristle noise in strokes back and forth, and a fine foamy crackle.
Buf ScrubLoop(Rng& rng) {
    const double L = 2.0, X = 0.2;
    Buf b(L + X, true);
    // Three strokes a second: six per loop; the direction flips every stroke.
    auto stroke = [](double t) { return static_cast<float>(std::pow(std::sin(kPi * 3.0 * t), 2.0)); };
    Svf fl, fr;
    OnePole air(7000);
    for (int i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const float e = stroke(t);
        const float dir = static_cast<float>(std::sin(kTwoPi * 1.5 * t));
        const float centre = 2700 + 1100 * dir * e;
        const float common = rng.Noise();
        const float nl = common + 0.4f * rng.Noise(), nr = common + 0.4f * rng.Noise();
        const float hiss = air.Hp(rng.Noise()) * 0.12f;
        b.l[i] = (0.15f + 0.85f * e) * (fl.Run(nl, centre, 0.9f).bp + hiss);
        b.r[i] = (0.15f + 0.85f * e) * (fr.Run(nr, centre * 1.06f, 0.9f).bp + hiss);
    }
    Normalise(b, 0.55f);
    for (int k = 0; k < 330; ++k) {
        const double t = rng.Range(0.0f, static_cast<float>(L + X));
        AddTone(b, {.start = t,
                    .amp = rng.Range(0.04f, 0.14f) * (0.3f + 0.7f * stroke(t)),
                    .freq = rng.Range(2500, 6500),
                    .decay = rng.Range(0.0015f, 0.004f),
                    .attack = 0.0003f,
                    .glide = 0.8f,
                    .glideTime = 0.002f,
                    .pan = rng.Range(-0.8f, 0.8f)});
    }
    for (int k = 0; k < 8; ++k)
        AddTone(b, {.start = rng.Range(0.0f, static_cast<float>(L + X - 0.05)),
                    .amp = rng.Range(0.1f, 0.22f),
                    .freq = rng.Range(420, 900),
                    .decay = 0.025f,
                    .attack = 0.003f,
                    .glide = 0.7f,
                    .glideTime = 0.02f,
                    .pan = rng.Range(-0.5f, 0.5f)});
    RemoveDc(b);
    FoldLoop(b, X);
    Saturate(b, 1.2f);
    return b;
}

// A spinning fidget toy: bearing whir pulsing with the passing arms, over a soft hum.
Buf SpinLoop(Rng& rng) {
    const double L = 1.0, X = 0.1;
    Wavetable hum(Harmonics(240, 3000, 1.6f), rng);
    Buf tonal(L, false);
    for (int i = 0; i < tonal.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        // Three arms at 8 turns a second pass 24 times a second.
        const float arms = static_cast<float>(0.6 + 0.4 * std::cos(kTwoPi * 24.0 * t));
        tonal.l[i] = 0.25f * arms * hum.At(Cycles(240.0, i));
    }
    Buf whir(L + X, false);
    Svf f, g;
    for (int i = 0; i < whir.size(); ++i) {
        const double t = static_cast<double>(i) / SR;
        const float arms = static_cast<float>(0.45 + 0.55 * std::pow(std::cos(kPi * 24.0 * t), 2.0));
        const float n = rng.Noise();
        whir.l[i] = arms * (0.5f * f.Run(n, 1900, 2.2f).bp + 0.15f * g.Run(n, 6500, 1.0f).bp);
    }
    FoldLoop(whir, X);
    tonal.Add(whir);
    Saturate(tonal, 1.2f);
    return tonal;
}

}  // namespace

constinit const ClipDef kButtonClick{"button_click", "soft rounded UI tap: a short falling 'tup' over a felt thump",
                                     ButtonClick};
constinit const ClipDef kThud{"thud", "low heavy impact: a falling sub tone with dull noise",
                              [](Rng& r) { return Thud(r, 58, 0.45f); }};
constinit const ClipDef kThudSoft{"thud_soft", "lighter, rounder impact for soft things landing",
                                  [](Rng& r) { return Thud(r, 95, 0.3f); }};
constinit const ClipDef kKnock1{"knock_1", "wooden block knock (dominoes, wood on wood)",
                                [](Rng& r) { return Knock(r, 390.0f); }};
constinit const ClipDef kKnock2{"knock_2", "wooden block knock (dominoes, wood on wood)",
                                [](Rng& r) { return Knock(r, 470.0f); }};
constinit const ClipDef kKnock3{"knock_3", "wooden block knock (dominoes, wood on wood)",
                                [](Rng& r) { return Knock(r, 560.0f); }};
constinit const ClipDef kHammerNail{
    "hammer_nail", "steel hammer on a nail head: hard tick, shimmering metallic ring, wood thunk", HammerNail};
constinit const ClipDef kDartHit{"dart_hit", "dart into cork: dull 'thwok', cork crunch, faint quiver of the shaft",
                                 DartHit};
constinit const ClipDef kCornPop{"corn_pop", "popcorn: sharp hull crack and a short hollow 'puk'", CornPop};
constinit const ClipDef kCrackCandy{"crack_candy", "hard candy breaking: one crack then a thinning crunch", CrackCandy};
constinit const ClipDef kCrackGlass{
    "crack_glass", "glass breaking: bright crack, then shards tinkling across the stereo field", CrackGlass};
constinit const ClipDef kWhoosh{"whoosh", "air rushing past, left to right, rising then falling",
                                [](Rng& r) { return Whoosh(r, 0.45, 350, 2200, 1.4f, 0.45); }};
constinit const ClipDef kSwish{"swish", "fast bright swish of a blade",
                               [](Rng& r) { return Whoosh(r, 0.22, 1300, 5200, 1.8f, 0.35); }};
constinit const ClipDef kChime{"chime", "finish: rising major arpeggio of small shimmering bells", Chime};
constinit const ClipDef kSparkle{"sparkle", "glitter: tiny high pentatonic pings scattered in stereo", Sparkle};
constinit const ClipDef kSquishLoop{"squish_loop", "wet squeezing, two squeezes a loop, with squelches (2 s loop)",
                                    SquishLoop};
constinit const ClipDef kBuzzLoop{"buzz_loop", "vibrating motor buzz at 150 Hz with a light rattle (2 s loop)",
                                  BuzzLoop};
constinit const ClipDef kDrillLoop{"drill_loop", "small drill: motor hum under a high whine (2 s loop)", DrillLoop};
constinit const ClipDef kPaperShredLoop{
    "paper_shred_loop", "shredder: low motor and crackling paper tearing in pulses (2 s loop)", PaperShredLoop};
constinit const ClipDef kScrubLoop{
    "scrub_loop", "brushing with water: bristle strokes back and forth with foamy crackle (2 s loop)", ScrubLoop};
constinit const ClipDef kSpinLoop{"spin_loop", "spinning fidget toy: bearing whir pulsing with the arms (1 s loop)",
                                  SpinLoop};

}  // namespace fb::KitSounds
