#pragma once
// Icons drawn in code at start-up: white shapes on transparent texels, anti-aliased, so an
// Image's colour tints them. Names: home, gear, speaker_on, speaker_off, vibration_on,
// vibration_off, star, close, arrow_left, arrow_right, arrow_down, camera, and the shapes
// roundrect (nine-slice), circle and shadow (nine-slice, soft).
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace fb {

class UiIcons {
public:
    /// The icon of that name; an unknown name logs one error and gives an empty sprite.
    static Sprite Get(std::string_view name);
    static std::vector<std::string> Names();
    /// Draws every icon now (InstallUI does it once).
    static void Generate();
    /// Side of the square icon textures, in pixels.
    static constexpr int kIconSize = 128;
};

}  // namespace fb
