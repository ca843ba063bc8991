#pragma once
// Shapes, models, icon and sound of the fill toy, made in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/Shapes2D.h"

namespace fb::Game_14::FillArt {

/// Block pitch, size and height in a shape's own units; a block stands with its centre at y = 0
/// and is pressed flush with the plate at y = -0.0112.
inline constexpr float kPitch = 0.024f, kBlock = 0.0205f, kHeight = 0.014f;
/// The plate's top, in a shape's units: a pressed block's top sits just above it.
inline constexpr float kPlateTop = -0.0045f;

struct ShapeDef {
    std::string name;
    /// Counter-clockwise, centred on the origin, about 0.36 across.
    Outline outline;
    Color block, plate;
};

/// Heart, star, house, fish and the letter F.
const std::vector<ShapeDef>& Shapes();
/// Block centres of a shape (x, z in its units), rows from the back, left to right.
std::vector<Vector2> BlockCentres(const ShapeDef& shape);

/// A small raised block with rounded edges, centred on the origin.
std::shared_ptr<Mesh> BlockMesh();
/// The soft plate under a shape, a little larger than its outline, its top at kPlateTop.
std::shared_ptr<Mesh> PlateMesh(const ShapeDef& shape);

/// Start-view picture: a heart of raised blocks, a few pressed.
std::shared_ptr<Texture> PaintIcon(int size);

/// A block pressed down: a short soft plastic click.
extern const ClipDef kClick;

inline constexpr const ClipDef* kAll[] = {&kClick};

}  // namespace fb::Game_14::FillArt
