#pragma once
// Small painting helpers for the toys' icons and buttons, drawn straight into RGBA textures
// (origin bottom-left, y up): filled outlines and shaded domes in pixel coordinates, and shapes
// given by a signed distance in uv units (0..1 across the texture).
#include <functional>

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

/// Blends colorAt(p) over every texel the shape covers, with an edge about one texel soft. Both
/// functions take p in uv units; signedDistance is negative inside the shape and changes no faster
/// than the distance itself (true of the distances below and of their unions (min), intersections
/// (max), offsets and moves), which lets the fill skip the picture's far parts.
void FillShape(Texture& tex, const std::function<float(Vector2)>& signedDistance,
               const std::function<Color(Vector2)>& colorAt);

/// The icon's tile: a square filling the picture, its corners rounded like every toy's, shaded from
/// `bottom` to `top`.
void Tile(Texture& tex, Color bottom, Color top);

// Signed distances for FillShape, in the units of p.
float Circle(Vector2 p, Vector2 centre, float radius);
/// A segment a..b thickened by radius.
float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius);
/// A box of half size `half` round `centre`, its corners rounded by radius.
float RoundBox(Vector2 p, Vector2 centre, Vector2 half, float radius);
}  // namespace IconPaint
}  // namespace fb
