#pragma once
// The kit's sound library: taps, impacts, breaks, air, finishes and loops for the toys to use,
// each a constant that carries its recipe. Clips named "..._loop" repeat seamlessly.
#include "engine/audio/Synth.h"

namespace fb::KitSounds {

// Taps
extern const ClipDef kButtonClick;  ///< soft rounded UI tap
// Impacts
extern const ClipDef kThud;
extern const ClipDef kThudSoft;
extern const ClipDef kKnock1;  ///< wooden knocks, rising in pitch
extern const ClipDef kKnock2;
extern const ClipDef kKnock3;
extern const ClipDef kHammerNail;
extern const ClipDef kDartHit;
extern const ClipDef kCornPop;
// Breaks
extern const ClipDef kCrackCandy;
extern const ClipDef kCrackGlass;
// Air
extern const ClipDef kWhoosh;
extern const ClipDef kSwish;
// Finishes
extern const ClipDef kChime;
extern const ClipDef kSparkle;
// Loops
extern const ClipDef kSquishLoop;
extern const ClipDef kBuzzLoop;
extern const ClipDef kDrillLoop;
extern const ClipDef kPaperShredLoop;
extern const ClipDef kScrubLoop;
extern const ClipDef kSpinLoop;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {
    &kButtonClick, &kThud,       &kThudSoft,   &kKnock1,     &kKnock2,         &kKnock3,    &kHammerNail,
    &kDartHit,     &kCornPop,    &kCrackCandy, &kCrackGlass, &kWhoosh,         &kSwish,     &kChime,
    &kSparkle,     &kSquishLoop, &kBuzzLoop,   &kDrillLoop,  &kPaperShredLoop, &kScrubLoop, &kSpinLoop,
};

}  // namespace fb::KitSounds
