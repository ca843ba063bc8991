#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace fb {

/// Layers are 0..31 (GameObject::layer); a mask has bit n set for layer n.
/// Built-in names: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5.
struct LayerMask {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;

    int value = 0;

    /// Mask of the given layer numbers; numbers outside 0..31 are skipped.
    static int GetMask(std::initializer_list<int> layers);
    /// Mask of the given layer names; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Layer number of a built-in name, or -1.
    static int NameToLayer(std::string_view name);
    /// Built-in name of a layer, or "" for unnamed layers.
    static std::string LayerToName(int layer);
    /// Whether mask has the bit of layer (false for layers outside 0..31).
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
    }
};

}  // namespace fb
