#pragma once
// Colours, icon and sounds of the colour sorting toy, made in code.
#include <memory>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace fb::Game_18::ColorSortArt {

/// A colour in OKLab: perceived lightness L (0 black .. 1 white) and the opponent axes a, b.
struct Lab {
    float L = 0, a = 0, b = 0;
};

/// sRGB (the way colours are written, 0..1) to OKLab and back; FromOklab clamps to the gamut.
Lab ToOklab(Color c);
Color FromOklab(Lab lab);
/// Euclidean distance in OKLab: about 0.02 is the smallest difference a person notices.
float OklabDistance(Color x, Color y);
/// The colour at t (0..1) on the straight OKLab line from x to y.
Color LerpOklab(Color x, Color y, float t);

/// The smallest OKLab step between neighbouring tiles of a deal: twice a just-noticeable
/// difference, so no two neighbours look alike.
inline constexpr float kMinStep = 0.05f;

/// A gradient to sort: count colours from a start to an end shade, evenly spaced in OKLab, every
/// one inside the sRGB gamut and each at least kMinStep from its neighbours. Draws from Random.
std::vector<Color> DealGradient(int count);

/// Start-view picture: a row of shaded tiles under their gradient strip, one lifted.
std::shared_ptr<Texture> PaintIcon(int size);

/// The row sorted: a warm rising chime with a little glitter.
extern const ClipDef kSolved;
/// A tile lifted off the row: a soft high tick.
extern const ClipDef kPick;
/// A tile set down in its new place: a soft rounded tock.
extern const ClipDef kDrop;

inline constexpr const ClipDef* kAll[] = {&kSolved, &kPick, &kDrop};

}  // namespace fb::Game_18::ColorSortArt
