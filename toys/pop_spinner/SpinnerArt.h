#pragma once
// Models and pictures of the pop spinner, all drawn in code.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_6::SpinnerArt {

/// Where the cells sit on the disc face (x right, y up), and their sizes.
struct Layout {
    float discRadius = 2.4f;
    float discDepth = 0.26f;
    float cellRadius = 0.38f;
    float hubRadius = 0.46f;
    std::vector<Vector2> cells;
    /// Hue index per cell, so neighbours differ: inner ring and outer ring run round the rainbow.
    std::vector<int> hue;
};
Layout MakeLayout();

/// Pastel rainbow, in order round the wheel.
const std::vector<Color>& Rainbow();
/// The rainbow button's picture: a disc cut into wedges of the rainbow, on clear texels.
std::shared_ptr<Texture> RainbowSwatch(int size);

/// The disc: a slab facing +-z with a hole for every cell.
std::shared_ptr<Mesh> DiscMesh(const Layout& layout);
/// One cell: a domed shell on a thin rim, base at z = 0, bulging towards +z.
std::shared_ptr<Mesh> CellMesh(const Layout& layout);
/// The bearing cap in the middle: a lens that shows on both faces.
std::shared_ptr<Mesh> HubMesh(const Layout& layout);

/// A pointing hand (index finger up), white with a dark outline and a blue cuff, on clear texels.
std::shared_ptr<Texture> PaintHand(int size);
/// The toy's picture for the start view; `autoBadge` adds a turn-over arrow.
std::shared_ptr<Texture> PaintIcon(int size, bool autoBadge);
/// The start-view pictures of the spinner turned by hand and of the one that turns itself over.
std::shared_ptr<Texture> PaintManualIcon(int size);
std::shared_ptr<Texture> PaintAutoIcon(int size);

}  // namespace fb::Game_6::SpinnerArt
