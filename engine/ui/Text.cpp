/*
 * Turns a string and its style settings into a cached glyph layout, then into one textured quad
 * for each glyph with a visible box. SetText only marks the layout stale; the next call of
 * LayoutFor, from Populate or layout(), rebuilds it. Layout and quads are in local units, while
 * the glyph images come from an atlas picked for the size on screen.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace fb {

Text::Text() { color = Color::Hex(0x323232); }

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    laidValid_ = false;
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.style = fontStyle;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.bestFitMinSize = resizeTextMinSize;
    s.bestFitMaxSize = resizeTextMaxSize;
    return s;
}

const TextLayout& Text::layout() {
    RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect().size() : Vector2{});
}

const TextLayout& Text::LayoutFor(Vector2 box) {
    TextSettings s = Settings();
    // The style fields are public and can change without a call, so a snapshot of them is compared
    // here; only the text clears laidValid_.
    if (!laidValid_ || !(s == laidSettings_) || box.x != laidBox_.x || box.y != laidBox_.y) {
        LayoutText(text_, s, box, layout_);
        laidSettings_ = s;
        laidBox_ = box;
        laidValid_ = true;
    }
    return layout_;
}

float Text::preferredWidth() const { return MeasureText(text_, fontStyle, fontSize, lineSpacing).x; }

float Text::preferredHeight() {
    static TextLayout scratch;
    RectTransform* rt = rectTransform();
    TextSettings s = Settings();
    // Truncation and best fit are off so that neither can shorten the measured text; the wrap
    // width still applies.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    LayoutText(text_, s, {rt ? rt->rect().width : 0.0f, 0.0f}, scratch);
    return scratch.size.y;
}

void Text::Populate(const UiDrawContext& ctx) {
    const TextLayout& l = LayoutFor(ctx.rect.size());
    if (l.glyphs.empty()) return;
    Font* font = Font::Get(fontStyle);
    float ps = ctx.pixelScale();
    if (!font || ps <= 0) return;
    const FontAtlas& atlas = font->AtlasFor(l.fontSize * ps);
    // Atlas pixels to local units: a 40-unit layout drawn from an 80-pixel atlas gives k = 0.5.
    float k = l.fontSize / static_cast<float>(atlas.pixelSize);
    // Unrotated glyphs start on whole pixels, which keeps stems and baselines crisp.
    const UiAffine& w = ctx.world;
    bool axisAligned = std::fabs(w.b) < 1e-6f && std::fabs(w.c) < 1e-6f && w.a > 0 && w.d > 0;
    UiMesh& m = Scratch();
    m.Clear();
    Vector2 origin = ctx.rect.position();
    for (const PlacedGlyph& g : l.glyphs) {
        const AtlasGlyph& ag = atlas.glyphs[static_cast<size_t>(g.slot)];
        if (ag.x1 <= ag.x0 || ag.y1 <= ag.y0) continue;
        Vector2 pen = origin + g.pen;
        if (axisAligned) {
            // Rounds on screen, then maps back: with w.a = 2 and w.tx = 0.5, x = 10.1 lands on
            // 20.7, rounds to 21 and returns as 10.25.
            pen.x = (std::round(w.a * pen.x + w.tx) - w.tx) / w.a;
            pen.y = (std::round(w.d * pen.y + w.ty) - w.ty) / w.d;
        }
        m.Quad({pen.x + ag.x0 * k, pen.y + ag.y0 * k, (ag.x1 - ag.x0) * k, (ag.y1 - ag.y0) * k}, ag.uv0, ag.uv1, color);
    }
    ctx.Emit(m, atlas.texture.get(), true);
}

}  // namespace fb
