#pragma once
// DejaVu Sans through stb_truetype. Layout uses the font's own metrics at the exact size, so
// measurements do not depend on which glyph atlas draws the text; atlases are baked once per
// pixel-size bucket when first needed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace fb {

class Texture;

enum class FontStyle { Normal, Bold };
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// One glyph's quad in an atlas, in atlas pixels relative to the pen on the baseline (y up).
struct AtlasGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Vector2 uv0, uv1;
};

/// A baked glyph atlas for one pixel size.
struct FontAtlas {
    int pixelSize = 0;
    std::shared_ptr<Texture> texture;
    std::vector<AtlasGlyph> glyphs;  // by glyph slot (Font::Slot)
};

class Font {
public:
    /// The font of that style, loaded on first use; null (logged once) when its file is missing.
    static Font* Get(FontStyle style);

    /// Slot of a codepoint in the atlases; codepoints the atlases lack map to '?'.
    int Slot(uint32_t codepoint) const;
    /// Metrics at a font size (em size in local units).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative
    float LineHeight(float size) const;
    float Advance(int slot, float size) const;
    float Kerning(int slotA, int slotB, float size) const;
    /// The atlas bucket for text that covers about `pixels` screen pixels per em.
    const FontAtlas& AtlasFor(float pixels);
    int atlasCount() const { return static_cast<int>(atlases_.size()); }

    ~Font();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<FontAtlas>> atlases_;
    static std::unique_ptr<Font> Load(const std::string& path);
};

struct TextSettings {
    FontStyle style = FontStyle::Normal;
    float fontSize = 40.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    float bestFitMinSize = 10.0f;
    float bestFitMaxSize = 40.0f;
    bool operator==(const TextSettings&) const = default;
};

struct PlacedGlyph {
    int slot = 0;
    /// Pen on the baseline, local units from the rectangle's lower-left corner.
    Vector2 pen;
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0;
    float width = 0;
};

/// Result of laying text out in a rectangle; buffers are kept between layouts.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    /// The size actually used (best fit may shrink it).
    float fontSize = 0;
    float lineHeight = 0;
    /// Widest line and the lines' total height, in local units.
    Vector2 size;
    /// Lines dropped by vertical truncation.
    int truncatedLines = 0;
    std::vector<uint32_t> codepoints;  // scratch
};

/// Lays utf8 text out in a box of this size (local units).
void LayoutText(std::string_view utf8, const TextSettings& settings, Vector2 box, TextLayout& out);
/// Width and height of text without wrapping (explicit line breaks only).
Vector2 MeasureText(std::string_view utf8, FontStyle style, float fontSize, float lineSpacing = 1.0f);

}  // namespace fb
