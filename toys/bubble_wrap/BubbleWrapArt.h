#pragma once
// Sounds of the bubble wrap, made in code.
#include "engine/audio/Synth.h"

namespace fb::Game_21::BubbleWrapArt {

/// Bubble wrap giving way: a sharp snap of air.
extern const ClipDef kSnap;
/// Soft watery bubbles, rising in pitch.
extern const ClipDef kBubble1;
extern const ClipDef kBubble2;
extern const ClipDef kBubble3;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kSnap, &kBubble1, &kBubble2, &kBubble3};

}  // namespace fb::Game_21::BubbleWrapArt
