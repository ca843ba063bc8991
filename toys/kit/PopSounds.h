#pragma once
// The pop sounds the pop toys share: a hollow silicone "pok" on five pentatonic pitches, so
// random pops always sound well together.
#include "engine/audio/Synth.h"

namespace fb::PopSounds {

extern const ClipDef kPop1;  ///< around E4
extern const ClipDef kPop2;  ///< around G4
extern const ClipDef kPop3;  ///< around A4
extern const ClipDef kPop4;  ///< around C5
extern const ClipDef kPop5;  ///< around D5

/// Every pop, lowest first.
inline constexpr const ClipDef* kAll[] = {&kPop1, &kPop2, &kPop3, &kPop4, &kPop5};

}  // namespace fb::PopSounds
