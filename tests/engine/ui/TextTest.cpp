/*
 * Checks text measuring, layout and drawing mostly against one another: expected widths come from
 * measuring the same words alone, expected heights from the font's line height. The layout tests
 * go through two small helpers and need no scene objects. The drawing test instead puts a text
 * component on the fixture's canvas, steps a frame and reads the overlay draw list, so the step
 * has to come before the reading. The last test reads the atlas pixels directly.
 */
#include <string>

#include "UiFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace fb::test {
namespace {

using UiTextTest = EngineUiTest;

float Width(const std::string& s, float size = 40) { return MeasureText(s, FontStyle::Normal, size).x; }

TextLayout Lay(const std::string& s, Vector2 box, TextSettings settings = {}) {
    TextLayout out;
    LayoutText(s, settings, box, out);
    return out;
}

TEST_F(UiTextTest, MeasuringScalesWithSizeAndCountsLines) {
    Font* font = Font::Get(FontStyle::Normal);
    ASSERT_NE(font, nullptr) << "DejaVu Sans must be installed";
    EXPECT_EQ(MeasureText("", FontStyle::Normal, 40), Vector2(0, 0));
    float hello = Width("Hello");
    EXPECT_GT(hello, 40 * 2);
    EXPECT_LT(hello, 40 * 5);
    EXPECT_NEAR(Width("Hello", 80), 2 * hello, 1e-3f);
    EXPECT_LT(Width("iiii"), Width("WWWW"));
    EXPECT_GT(MeasureText("Hello", FontStyle::Bold, 40).x, hello);
    Vector2 two = MeasureText("Hello\nworld, again", FontStyle::Normal, 40);
    EXPECT_NEAR(two.y, 2 * font->LineHeight(40), 1e-3f);
    EXPECT_NEAR(two.x, Width("world, again"), 1e-3f);
    // Trailing spaces take no room in the measured width.
    EXPECT_NEAR(Width("Hello   "), hello, 1e-3f);
}

TEST_F(UiTextTest, WrappingBreaksBetweenWordsAndBreaksOverlongWords) {
    // The half unit of slack keeps rounding from pushing "three four" over the edge. "one two
    // three" is wider than that, so the break falls after "two".
    TextLayout l = Lay("one two three four", {Width("three four") + 0.5f, 1000});
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_NEAR(l.lines[0].width, Width("one two"), 1e-3f);
    EXPECT_NEAR(l.lines[1].width, Width("three four"), 1e-3f);
    // Spaces inside a line count as glyphs: 3 + 1 + 3 here, 5 + 1 + 4 on the next line.
    EXPECT_EQ(l.lines[0].glyphCount, 7);
    EXPECT_EQ(l.lines[1].glyphCount, 10);  // the space it wrapped at is dropped
    EXPECT_NEAR(l.glyphs[l.lines[1].firstGlyph].pen.x, 0, 1e-3f);

    // With no space to break at, the word is split where the sixth letter would no longer fit,
    // half a unit being less than a letter.
    TextLayout word = Lay("abcdefghij", {Width("abcde") + 0.5f, 1000});
    ASSERT_EQ(word.lines.size(), 2u);
    EXPECT_EQ(word.lines[0].glyphCount, 5);
    EXPECT_EQ(word.lines[1].glyphCount, 5);

    TextSettings overflow;
    overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(Lay("one two three four", {50, 1000}, overflow).lines.size(), 1u);
}

TEST_F(UiTextTest, AlignmentPlacesLinesInTheBox) {
    const Vector2 box{600, 300};
    float w = Width("Hi");
    struct Case {
        TextAnchor anchor;
        // Pen position from the box's left edge: a text width of 60 would give 0, 270 and 540.
        float x;
    } cases[] = {
        {TextAnchor::UpperLeft, 0}, {TextAnchor::MiddleCenter, (600 - w) / 2}, {TextAnchor::LowerRight, 600 - w}};
    for (auto k : cases) {
        TextSettings s;
        s.alignment = k.anchor;
        EXPECT_NEAR(Lay("Hi", box, s).glyphs[0].pen.x, k.x, 1e-3f);
    }
    TextSettings up, mid, low;
    up.alignment = TextAnchor::UpperLeft;
    mid.alignment = TextAnchor::MiddleLeft;
    low.alignment = TextAnchor::LowerLeft;
    TextLayout u = Lay("a\nb", box, up), m = Lay("a\nb", box, mid), d = Lay("a\nb", box, low);
    float block = u.size.y;
    // y grows upward, so the top-aligned pen is the higher one. A block 100 high in the 300 box
    // would leave 200 spare: all of it separates top from bottom, half of it top from middle.
    EXPECT_NEAR(u.glyphs[0].pen.y - d.glyphs[0].pen.y, box.y - block, 1e-3f);
    EXPECT_NEAR(u.glyphs[0].pen.y - m.glyphs[0].pen.y, (box.y - block) / 2, 1e-3f);
    EXPECT_NEAR(u.glyphs[0].pen.y - u.glyphs[1].pen.y, u.lineHeight, 1e-3f);
    // The first baseline sits an ascent below the top.
    Font* font = Font::Get(FontStyle::Normal);
    EXPECT_GT(u.glyphs[0].pen.y, box.y - font->LineHeight(40));
    EXPECT_LT(u.glyphs[0].pen.y, box.y - font->Ascent(40) * 0.9f);
}

TEST_F(UiTextTest, TruncationKeepsWholeLinesAndBestFitFindsTheLargestSizeThatFits) {
    float lineH = Font::Get(FontStyle::Normal)->LineHeight(40);
    // Room for one and a half lines holds one whole line; the second would end at 2.0, so two of
    // the three are counted as cut.
    TextLayout cut = Lay("a\nb\nc", {300, lineH * 1.5f});
    EXPECT_EQ(cut.lines.size(), 1u);
    EXPECT_EQ(cut.truncatedLines, 2);
    EXPECT_EQ(Lay("a\nb\nc", {300, lineH * 0.5f}).lines.size(), 1u);  // the first line always shows
    TextSettings over;
    over.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("a\nb\nc", {300, lineH * 1.5f}, over).lines.size(), 3u);

    const std::string text = "A label long enough to need a smaller font";
    const Vector2 box{400, 120};
    TextSettings fit;
    fit.bestFit = true;
    fit.bestFitMinSize = 10;
    fit.bestFitMaxSize = 80;
    TextLayout best = Lay(text, box, fit);
    EXPECT_GT(best.fontSize, 10);
    EXPECT_LT(best.fontSize, 80);
    auto fits = [&](float size) {
        TextSettings s;
        s.fontSize = size;
        // Without this the layout would drop lines that don't fit, and its height could pass the
        // check at too large a size.
        s.verticalOverflow = VerticalWrapMode::Overflow;
        TextLayout l = Lay(text, box, s);
        return l.size.y <= box.y + 0.5f;
    };
    EXPECT_TRUE(fits(best.fontSize));
    EXPECT_FALSE(fits(best.fontSize + 1));
}

TEST_F(UiTextTest, UnknownAndMalformedCharactersShowAsQuestionMarks) {
    Font* font = Font::Get(FontStyle::Normal);
    int question = font->Slot('?');
    EXPECT_NE(font->Slot(0xE9), question);  // é
    EXPECT_EQ(font->Slot(0x4E2D), question);
    // The first two bytes are é in UTF-8, and 0xFF is valid nowhere in UTF-8, so three bytes give
    // two glyphs.
    TextLayout l = Lay("\xC3\xA9\xFF", {0, 0});
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_EQ(l.glyphs[0].slot, font->Slot(0xE9));
    EXPECT_EQ(l.glyphs[1].slot, question);
}

TEST_F(UiTextTest, TextDrawsOneMaskedQuadPerVisibleGlyphFromAnAtlasOfItsPixelSize) {
    GameObject& go = Node("label", nullptr, {}, {600, 100});
    Text& text = go.AddComponent<Text>();
    text.SetText("Hi there");
    text.fontSize = 40;
    Screen::SetSize(540, 960);  // half scale: 20 pixels per em
    Step();
    auto& l = DrawList2D::Overlay();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_TRUE(l.commands[0].alphaMask);
    ASSERT_NE(l.commands[0].texture, nullptr);
    // Eight characters less the space, four corners each: 28 vertices.
    EXPECT_EQ(l.vertices.size(), 7u * 4u);
    const FontAtlas& atlas = Font::Get(FontStyle::Normal)->AtlasFor(20);
    EXPECT_EQ(l.commands[0].texture, atlas.texture.get());
    EXPECT_EQ(atlas.pixelSize, 20);
    for (auto& v : l.vertices) EXPECT_EQ(v.color, text.color);
    Rect box = Rt(go).screenRect();  // 300 x 50 pixels
    for (auto& v : l.vertices) {
        EXPECT_GE(v.position.x, box.xMin() - 2);
        EXPECT_LE(v.position.y, box.yMax() + 2);
        EXPECT_GE(v.position.y, box.yMin() - 2);
    }
    EXPECT_EQ(text.layout().lines.size(), 1u);
    // Preferred sizes stay in canvas units: the width matches size 40, though the glyphs were
    // drawn at 20 pixels.
    EXPECT_NEAR(text.preferredWidth(), Width("Hi there"), 1e-3f);
    text.SetText("Hi there, this label wraps in its box");
    // No step comes in between, so the height has to follow the new text at once. More than one
    // and a half line heights means at least two lines.
    EXPECT_GT(text.preferredHeight(), text.layout().lineHeight * 1.5f);
}

TEST_F(UiTextTest, AtlasesHoldCoverageInAlphaOverWhite) {
    const FontAtlas& atlas = Font::Get(FontStyle::Bold)->AtlasFor(32);
    auto& px = atlas.texture->pixels();
    int partial = 0, full = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i], 255);
        if (px[i + 3] == 255) ++full;
        if (px[i + 3] > 0 && px[i + 3] < 255) ++partial;
    }
    EXPECT_GT(full, 100);
    EXPECT_GT(partial, 100);  // anti-aliased edges
    // The glyph of 'H' covers the middle of its box.
    int slot = Font::Get(FontStyle::Bold)->Slot('H');
    const AtlasGlyph& g = atlas.glyphs[slot];
    // The midpoint of the glyph's texture box falls on the crossbar of the H, where coverage is
    // full.
    Color mid =
        atlas.texture->GetPixelBilinear(g.uv0.x + (g.uv1.x - g.uv0.x) * 0.5f, g.uv0.y + (g.uv1.y - g.uv0.y) * 0.5f);
    EXPECT_GT(mid.a, 0.9f);
    EXPECT_GT(g.y1 - g.y0, 18);  // cap height of a 32 px em
}

}  // namespace
}  // namespace fb::test
