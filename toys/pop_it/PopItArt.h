#pragma once
// The pop-it board's cell model, colour schemes and pictures, made in code.
#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_2::PopItArt {

/// A colour scheme: the board's two colours.
struct Scheme {
    uint32_t a, b;
};
/// The schemes the buttons offer, in button order; the board starts in the first.
inline constexpr Scheme kSchemes[] = {
    {0xFF9EC0, 0x9EE6CF}, {0xB9A4F5, 0xFFE38A}, {0x8ECFF5, 0xFFB98F}, {0xFF9A8F, 0x8FE0E8}, {0xC7B3FF, 0xB5F0A0},
};

/// Cell shape in the cell's local units, laid out around the default thresholds: the board's
/// middle plane is z = -0.9 (numberMin), the board spans -1.0..-0.8, the tube's foot stays
/// at -0.85 (below numberCheck -0.6) and everything from the tube's top at -0.5 upwards flips.
inline constexpr float kRadius = 0.4f, kShell = 0.05f, kFlange = 0.08f;
inline constexpr float kFootZ = -0.85f, kShoulderZ = -0.5f, kDomeHeight = 0.24f;

/// One cell: a cup revolved about z, tube wall then a dome, as a closed shell with a flange.
std::shared_ptr<fb::Mesh> CellMesh(int segments = 28, int domeRings = 7);

/// A scheme button's picture: a disc, left half in a, right half in b.
std::shared_ptr<fb::Texture> SchemeIcon(fb::Color a, fb::Color b);

/// Start-view picture: a two-colour board with a few pushed cells.
std::shared_ptr<fb::Texture> PaintIcon(int size);

}  // namespace Game_2::PopItArt
