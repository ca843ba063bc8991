#pragma once
// Looks, swatches, icon and sounds of the slime, made in code.
#include <cstdint>
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/render/Texture.h"

namespace Game_11::SlimeArt {

enum class SlimeStyle {
    PastelSwirl,  ///< glossy pastel colours folded into each other
    Glitter,      ///< clear tinted slime full of glitter
    Cloud,        ///< soft white-and-pastel fluff
    Galaxy,       ///< deep blues and purples with nebulae and stars
};

/// One of the slime looks; tiles, and depends only on its arguments.
std::shared_ptr<fb::Texture> SlimeTexture(SlimeStyle style, int size, uint32_t seed);

/// A look the buttons offer: a style and its seed.
struct LookRecipe {
    SlimeStyle style;
    uint32_t seed;
};
/// The looks the buttons offer, in button order; the first also dresses the slime and its icon.
inline constexpr LookRecipe kLooks[] = {{SlimeStyle::PastelSwirl, 3},
                                        {SlimeStyle::Glitter, 5},
                                        {SlimeStyle::Cloud, 2},
                                        {SlimeStyle::Galaxy, 7},
                                        {SlimeStyle::PastelSwirl, 11}};

/// A round swatch of a look for its button: the look inside a white ring, like a glossy bead.
std::shared_ptr<fb::Texture> Swatch(const fb::Texture& look, int size);
/// The slime's ripple normal map; painted once per run by the first caller, from any thread.
std::shared_ptr<fb::Texture> SlimeRipples();
/// The start-view picture of the toy: a glossy pastel slime mound with a finger dent.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// Thick slime stretching, a seamless 3 s loop.
extern const fb::ClipDef kSlimeLoop;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kSlimeLoop};

}  // namespace Game_11::SlimeArt
