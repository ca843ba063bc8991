/*
 * Converts layer numbers and built-in names into bit masks, and numbers and names into each other,
 * by scanning one constant table.
 */
#include "engine/physics/LayerMask.h"

namespace fb {

namespace {
struct NamedLayer {
    std::string_view name;
    int layer;
};
constexpr NamedLayer kBuiltIn[] = {
    {"Default", LayerMask::Default},
    {"TransparentFX", LayerMask::TransparentFX},
    {"Ignore Raycast", LayerMask::IgnoreRaycast},
    {"Water", LayerMask::Water},
    {"UI", LayerMask::UI},
};
}  // namespace

int LayerMask::GetMask(std::initializer_list<int> layers) {
    // Unsigned, so that layer 31 can set the top bit without signed overflow.
    unsigned mask = 0;
    // Shifting by a negative count or by 32 and more is undefined, hence the range test. Layers 0
    // and 2 give 1 | 4 = 5; duplicates change nothing.
    for (int l : layers)
        if (l >= 0 && l < 32) mask |= 1u << l;
    return static_cast<int>(mask);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view name) {
    for (const NamedLayer& n : kBuiltIn)
        if (n.name == name) return n.layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const NamedLayer& n : kBuiltIn)
        if (n.layer == layer) return std::string(n.name);
    return {};
}

}  // namespace fb
