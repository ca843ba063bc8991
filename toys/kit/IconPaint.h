#pragma once
// Small painting helpers for the pop toys' icons and buttons: filled outlines and shaded domes
// drawn straight into RGBA textures (pixel coordinates, origin bottom-left, y up).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/gen/Shapes2D.h"

namespace fb {
class Texture;

namespace IconPaint {
/// Blends c over the texture wherever the outline (in pixels) covers it, with a one-pixel soft edge.
void FillOutline(Texture& tex, const Outline& outlinePx, Color c);
/// A domed cell seen from the front, lit from the upper left; pushed draws it hollow (shade flipped).
void Dome(Texture& tex, Vector2 centrePx, float radiusPx, Color c, bool pushed = false);
}  // namespace IconPaint
}  // namespace fb
