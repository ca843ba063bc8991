#pragma once
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace fb {

/// A label in DejaVu Sans, laid out in the object's rectangle.
class Text : public Graphic {
public:
    Text();

    FontStyle fontStyle = FontStyle::Normal;
    /// Em size in local units.
    float fontSize = 40.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    /// Picks the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits the rectangle.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 40.0f;

    const std::string& text() const { return text_; }
    void SetText(std::string value);

    /// The layout in the current rectangle (recomputed only when something changed).
    const TextLayout& layout();
    /// Width of the widest line without wrapping.
    float preferredWidth() const;
    /// Height of the text wrapped at the current width.
    float preferredHeight();

    void Populate(const UiDrawContext& ctx) override;

private:
    TextSettings Settings() const;
    const TextLayout& LayoutFor(Vector2 box);
    std::string text_;
    // Cache key of the layout: what it was made from.
    TextLayout layout_;
    TextSettings laidSettings_;
    Vector2 laidBox_{-1, -1};
    bool laidValid_ = false;
};

}  // namespace fb
