#pragma once
// Colour schemes and the icon of the pop-it board, made in code.
#include <cstdint>
#include <memory>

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

/// Start-view picture: a two-colour board with a few pushed cells.
std::shared_ptr<fb::Texture> PaintIcon(int size);

}  // namespace Game_2::PopItArt
