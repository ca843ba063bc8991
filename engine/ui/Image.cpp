/*
 * Turns a sprite or a plain colour into triangles for one frame. Populate fits the rectangle,
 * builds a mesh in the shared scratch buffer, cuts it to the filled part and emits it. An image
 * without a sprite may first emit a shadow the same way, so the shadow lies beneath the shape.
 * Both passes use the one buffer, so the shadow must be emitted before the buffer is cleared for
 * the shape.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace fb {

namespace {
// Nine quads: the border keeps its size, the middle stretches. Borders wider than the rectangle
// shrink together so the shape stays whole.
void Sliced(UiMesh& m, Rect r, const Sprite& sprite, float multiplier, Color c) {
    const Texture& tex = *sprite.texture;
    Rect pr = sprite.pixelRect();
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    // A multiplier of 2 draws a 20-pixel border 10 units wide; zero or less counts as 1.
    float k = multiplier > 0 ? 1.0f / multiplier : 1.0f;
    float l = sprite.border.left * k, rr = sprite.border.right * k, b = sprite.border.bottom * k,
          t = sprite.border.top * k;
    if (l + rr > r.width && l + rr > 0) {
        // Borders of 30 and 10 in a width of 20 give s = 0.5 and become 15 and 5; the middle
        // column is then empty and skipped below.
        float s = r.width / (l + rr);
        l *= s;
        rr *= s;
    }
    if (b + t > r.height && b + t > 0) {
        float s = r.height / (b + t);
        b *= s;
        t *= s;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Texture coordinates use the unscaled border, so shrunk borders show their whole artwork
    // squeezed, not cropped.
    float us[4] = {pr.x / tw, (pr.x + sprite.border.left) / tw, (pr.xMax() - sprite.border.right) / tw, pr.xMax() / tw};
    float vs[4] = {pr.y / th, (pr.y + sprite.border.bottom) / th, (pr.yMax() - sprite.border.top) / th, pr.yMax() / th};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            m.Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
        }
}
}  // namespace

Rect Image::DrawRect(const Rect& r) const {
    if (!preserveAspect || !sprite || type == Type::Sliced) return r;
    Rect pr = sprite.pixelRect();
    if (pr.height <= 0 || r.height <= 0) return r;
    float aspect = pr.width / pr.height;
    // A square sprite in a 200 by 100 rectangle covers 100 by 100, centred across; in 100 by 200
    // it is centred vertically instead.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.center().x - w * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.center().y - h * 0.5f, r.width, h};
}

void Image::Populate(const UiDrawContext& ctx) {
    float ps = ctx.pixelScale();
    Rect r = DrawRect(ctx.rect);
    if (ps <= 0 || r.width <= 0 || r.height <= 0) return;
    float onePixel = 1.0f / ps;
    float fill = Mathf::Clamp01(fillAmount);
    if (type == Type::Filled && fill <= 0) return;
    auto cutFill = [&](UiMesh& m) {
        if (type != Type::Filled || fill >= 1.0f) return;
        bool left = fillOrigin == FillOrigin::Left;
        // For x from 0 to 200 and a fill of 0.25, Left keeps the part up to 50 and Right the part
        // from 150. The line comes from r, so the shadow is cut where the shape is.
        m.ClipX(left ? r.xMin() + fill * r.width : r.xMax() - fill * r.width, left);
    };
    UiMesh& m = Scratch();

    if (!sprite && shadowColor.a > 0) {
        m.Clear();
        Rect sr{r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height};
        // The soft edge is at least one screen pixel wide, and the shadow fades along with the
        // image's own alpha.
        m.RoundedRect(sr, cornerRadius, std::max(shadowSoftness, onePixel),
                      shadowColor.WithAlpha(shadowColor.a * color.a), ps);
        cutFill(m);
        ctx.Emit(m, nullptr);
    }

    m.Clear();
    const Texture* texture = nullptr;
    if (sprite) {
        texture = sprite.texture.get();
        bool sliced = (type == Type::Sliced || type == Type::Filled) && sprite.border.any();
        if (sliced) {
            Sliced(m, r, sprite, pixelsPerUnitMultiplier, color);
        } else {
            Rect pr = sprite.pixelRect();
            float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
            m.Quad(r, {pr.x / tw, pr.y / th}, {pr.xMax() / tw, pr.yMax() / th}, color);
        }
    } else if (cornerRadius > 0) {
        m.RoundedRect(r, cornerRadius, onePixel, color, ps);
    } else {
        m.Quad(r, {0, 0}, {1, 1}, color);
    }
    cutFill(m);
    ctx.Emit(m, texture);
}

}  // namespace fb
