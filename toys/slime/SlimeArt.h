#pragma once
// Looks and sounds of the slime, made in code.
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

/// Thick slime stretching, a seamless 3 s loop.
extern const fb::ClipDef kSlimeLoop;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kSlimeLoop};

}  // namespace Game_11::SlimeArt
