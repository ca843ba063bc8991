#pragma once
#include <memory>

#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

namespace fb::Game_18 {

/// A rounded bar shading from its material's "_Color" at the left to "_Color2" at the right,
/// blended in OKLab so it shows the very steps the tiles take.
class GradientStrip : public Graphic {
public:
    std::shared_ptr<Material> material;
    /// Corner radius in local units.
    float cornerRadius = 24.0f;

    void Populate(const UiDrawContext& ctx) override;

private:
    static constexpr int kBands = 24;
    void Recolour(UiMesh& mesh, const Rect& r) const;
    // The colours at the band edges, worked out again only when the ends change.
    Color ends_[2] = {Color::clear(), Color::clear()};
    Color edge_[kBands + 1];
};

}  // namespace fb::Game_18
