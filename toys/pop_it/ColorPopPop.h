#pragma once
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Game_2 {

/// One colour scheme of the board, held by a colour button.
class ColorPopPop : public fb::Component {
public:
    /// Colour for the board's first material.
    fb::Color color_1 = fb::Color::white();
    /// Colour for the board's second material.
    fb::Color color_2 = fb::Color::white();
};

}  // namespace Game_2
