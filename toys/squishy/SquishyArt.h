#pragma once
// Models, looks, swatches, icon and sound of the reversible squishy, made in code. The figures are
// a plush kitten's head, happy on one face of the toy and grumpy on the other; each look is a
// fabric (plush, sequins, quilting, knit) with both faces painted and stitched into it.
#include <cstdint>
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Game_7::SquishyArt {

enum class Mood {
    Happy,   ///< round shiny eyes, blush and a little cat smile
    Grumpy,  ///< heavy lids, cross brows and a pout
};

enum class Fabric {
    Plush,    ///< fuzzy woven plush
    Sequins,  ///< rows of overlapping domed sequins that catch the light
    Quilted,  ///< puffy diamonds between stitched seams
    Knit,     ///< columns of knitted V stitches with stripes
};

/// A look the buttons offer: a fabric and the colour of each figure.
struct LookRecipe {
    Fabric fabric;
    fb::Color happy, grumpy;
};
/// The looks, in button order; the first dresses the toy at start and paints its icon.
inline constexpr LookRecipe kLooks[] = {
    {Fabric::Plush, fb::Color::Hex(0xFFA9C9), fb::Color::Hex(0x9FCBFF)},
    {Fabric::Sequins, fb::Color::Hex(0x62DCCF), fb::Color::Hex(0xB592FF)},
    {Fabric::Quilted, fb::Color::Hex(0xA6E8C2), fb::Color::Hex(0xFFC29A)},
    {Fabric::Knit, fb::Color::Hex(0xFFDA7A), fb::Color::Hex(0xC6AEF2)},
};

/// A figure's colour texture: the look's fabric with the mood's face in the middle (planar from
/// above, as FigureMesh maps it). Depends only on its arguments; any thread.
std::shared_ptr<fb::Texture> FigureTexture(const LookRecipe& look, Mood mood, int size);
/// The same figure's relief as a tangent-space normal map: the fabric's weave and the face's
/// embroidery standing out of it.
std::shared_ptr<fb::Texture> FigureRelief(const LookRecipe& look, Mood mood, int size);
/// A round swatch for a look's button: the happy face in its fabric inside a white ring.
std::shared_ptr<fb::Texture> Swatch(const fb::Texture& happy, int size);

/// The figure: a soft round kitten head with two rounded ears, base on y = 0 (its flat underside
/// reaches down to y = -kFigureBase), face up (+y) with the ears towards +z; UVs planar from above
/// over its full width.
std::shared_ptr<fb::Mesh> FigureMesh();
inline constexpr float kFigureBase = 0.15f;
/// The plush cushion between the figures: a squashed ball, radius kBodyRadius, half height
/// kBodyHalfHeight, the same seen from above and below.
std::shared_ptr<fb::Mesh> BodyMesh();
inline constexpr float kBodyRadius = 1.4f, kBodyHalfHeight = 0.5f;
/// The cushion's fuzzy relief; made once per run by the first caller, from any thread.
std::shared_ptr<fb::Texture> BodyRelief();

/// The start-view picture of the toy: the happy kitten on its cushion.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// The flip: a soft airy whoosh as the toy turns, then a plush squish-pop as it lands.
extern const fb::ClipDef kFlip;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kFlip};

}  // namespace Game_7::SquishyArt
