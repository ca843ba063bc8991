/*
 * Synthesises five short pops from one recipe, each at its own base pitch. The recipe layers four
 * decaying tones and a noise burst, all tuned as multiples of that pitch, then shapes the sum.
 * Each clip definition holds a function that runs the recipe when called.
 */
#include "toys/kit/PopSounds.h"

#include "engine/audio/SynthKit.h"

namespace fb::PopSounds {

namespace {

using namespace SynthKit;

// A pop-it cell: a hollow silicone "pok" — a pitch that drops into place, a rubbery overtone,
// a puff of air and a small body thump.
Buf Pop(Rng& rng, float f0) {
    // The length is nearly five times the longest decay below, 0.042 s, so little is left to fade
    // at the end.
    Buf b(0.2, false);
    AddTone(b, {.amp = 1.0f, .freq = f0, .decay = 0.042f, .attack = 0.0006f, .glide = 1.65f, .glideTime = 0.0055f});
    AddTone(b,
            {.amp = 0.28f, .freq = f0 * 2.03f, .decay = 0.017f, .attack = 0.0005f, .glide = 1.4f, .glideTime = 0.004f});
    AddTone(b, {.amp = 0.12f, .freq = f0 * 3.11f, .decay = 0.008f, .attack = 0.0004f});
    AddTone(b,
            {.amp = 0.22f, .freq = f0 * 0.5f, .decay = 0.024f, .attack = 0.001f, .glide = 1.3f, .glideTime = 0.006f});
    // The one layer given rng, so the tones stay the same between runs; at f0 = 440 it centres on
    // 1144 Hz.
    AddBurst(b, rng, {.amp = 0.5f, .decay = 0.0028f, .center = f0 * 2.6f, .q = 1.8f});
    // Saturation follows the last layer so that it acts on the whole mix.
    Saturate(b, 1.3f);
    FadeTail(b);
    return b;
}

}  // namespace

constinit const ClipDef kPop1{"pop_1", "hollow silicone pop-it 'pok' around E4, pitch dropping into place",
                              [](Rng& r) { return Pop(r, 329.6f); }};
constinit const ClipDef kPop2{"pop_2", "hollow silicone pop-it 'pok' around G4, pitch dropping into place",
                              [](Rng& r) { return Pop(r, 392.0f); }};
constinit const ClipDef kPop3{"pop_3", "hollow silicone pop-it 'pok' around A4, pitch dropping into place",
                              [](Rng& r) { return Pop(r, 440.0f); }};
constinit const ClipDef kPop4{"pop_4", "hollow silicone pop-it 'pok' around C5, pitch dropping into place",
                              [](Rng& r) { return Pop(r, 523.3f); }};
constinit const ClipDef kPop5{"pop_5", "hollow silicone pop-it 'pok' around D5, pitch dropping into place",
                              [](Rng& r) { return Pop(r, 587.3f); }};

}  // namespace fb::PopSounds
