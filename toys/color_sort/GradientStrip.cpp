/*
 * Draws the bar as 24 upright bands, so that plain blending inside each band follows the OKLab
 * curve closely. Populate refreshes the band-edge colours when the material's ends change, then
 * cuts the rounded shape to each band and has Recolour tint it.
 */
#include "toys/color_sort/GradientStrip.h"

#include <algorithm>

#include "toys/color_sort/ColorSortArt.h"

namespace fb::Game_18 {

namespace {
bool Same(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
}  // namespace

void GradientStrip::Recolour(UiMesh& mesh, const Rect& r) const {
    for (UiVertex& v : mesh.vertices) {
        const float t = std::clamp((v.position.x - r.x) / std::max(1e-3f, r.width), 0.0f, 1.0f) * kBands;
        // At the right edge t is 24, so the cap picks band 23 with a fraction of 1, which is
        // edge_[24]; without it the read would pass the array's end.
        const int k = std::min(kBands - 1, static_cast<int>(t));
        Color c = Color::Lerp(edge_[k], edge_[k + 1], t - k);
        c.a *= v.color.a;
        v.color = c * color;
    }
}

void GradientStrip::Populate(const UiDrawContext& ctx) {
    if (!material) return;
    const Color a = material->GetColor(Material::kColor), b = material->GetColor(Material::kColor2);
    if (!Same(a, ends_[0]) || !Same(b, ends_[1])) {
        ends_[0] = a;
        ends_[1] = b;
        for (int k = 0; k <= kBands; ++k) edge_[k] = ColorSortArt::LerpOklab(a, b, static_cast<float>(k) / kBands);
    }
    const Rect& r = ctx.rect;
    const float px = ctx.pixelScale();
    UiMesh& m = Scratch();
    // Band by band: the rounded shape cut at each band's edges, each vertex coloured by its x.
    for (int k = 0; k < kBands; ++k) {
        m.Clear();
        m.RoundedRect(r, cornerRadius, 1.0f / std::max(1e-3f, px), Color::white(), px);
        const float x0 = r.x + r.width * k / kBands, x1 = r.x + r.width * (k + 1) / kBands;
        // The outer bands keep their outer side uncut, so the bar's own left and right edges stay
        // whole.
        if (k < kBands - 1) m.ClipX(x1, true);
        if (k > 0) m.ClipX(x0, false);
        Recolour(m, r);
        ctx.Emit(m, nullptr);
    }
}

}  // namespace fb::Game_18
