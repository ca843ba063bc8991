#pragma once
// Sounds of the slime, made in code.
#include "engine/audio/Synth.h"

namespace Game_11::SlimeArt {

/// Thick slime stretching, a seamless 3 s loop.
extern const fb::ClipDef kSlimeLoop;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kSlimeLoop};

}  // namespace Game_11::SlimeArt
