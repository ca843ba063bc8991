#include "toys/push_pop/PushPopArt.h"

#include "engine/audio/SynthKit.h"

namespace Game_1::PushPopArt {

namespace {

using namespace fb::SynthKit;

// A dry mechanical click: a bright tick over a tiny plastic body.
Buf Click(Rng& rng) {
    Buf b(0.06, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0012f, .center = 4800, .q = 1.4f});
    AddTone(b, {.amp = 0.45f, .freq = 2150, .decay = 0.006f, .attack = 0.0002f});
    AddTone(b, {.amp = 0.25f, .freq = 3420, .decay = 0.004f, .attack = 0.0002f});
    AddTone(b, {.amp = 0.35f, .freq = 930, .decay = 0.009f, .attack = 0.0003f, .glide = 1.15f, .glideTime = 0.003f});
    Saturate(b, 1.3f);
    FadeTail(b);
    return b;
}

}  // namespace

constinit const fb::ClipDef kClick{"click", "dry mechanical tick with a tiny plastic body (switches, ratchets)", Click};

}  // namespace Game_1::PushPopArt
