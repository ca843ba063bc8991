#pragma once
// Sounds of the push-pop sheets, made in code.
#include "engine/audio/Synth.h"

namespace Game_1::PushPopArt {

/// The sheet's dry mechanical click.
extern const fb::ClipDef kClick;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kClick};

}  // namespace Game_1::PushPopArt
