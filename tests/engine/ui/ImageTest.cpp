/*
 * Checks the geometry that images produce for filling, rounding, slicing, shadows and group
 * transparency. Each test sets fields on an Image or a CanvasGroup, steps a frame so the overlay
 * draw list is rebuilt, and then measures its vertices, indices or commands. Expected positions
 * are screen pixels with the canvas centre at (540, 960) and y pointing up.
 */
#include <cmath>
#include <memory>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace fb::test {
namespace {

using UiImageTest = EngineUiTest;

// Sums half the absolute cross product of two sides of each triangle, so winding doesn't matter.
// Overlapping triangles count twice and gaps are missed out, which the bounds alone would not
// reveal.
float DrawnArea() {
    auto& l = DrawList2D::Overlay();
    float area = 0;
    // Comparing i + 2 with the size avoids size() - 2, which would wrap around to a huge value on
    // an empty list.
    for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        Vector2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
                c = l.vertices[l.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct FillCase {
    float amount;
    Image::FillOrigin origin;
    float x0, x1;  // drawn extent on screen
};

TEST_F(UiImageTest, FilledImagesShowTheirFillAmountFromTheChosenSide) {
    // 200 x 50 bar whose left edge is at x = 440.
    Image& bar = Img("bar", nullptr, {}, {200, 50});
    bar.type = Image::Type::Filled;
    const FillCase cases[] = {
        {1.0f, Image::FillOrigin::Left, 440, 640},   {0.25f, Image::FillOrigin::Left, 440, 490},
        {0.25f, Image::FillOrigin::Right, 590, 640}, {0.6f, Image::FillOrigin::Right, 520, 640},
        {1.7f, Image::FillOrigin::Left, 440, 640},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.amount);
        // Amounts above 1 count as full. For 0.6 from the right, 200 * 0.6 = 120 pixels remain,
        // from 640 - 120 = 520 to 640.
        bar.fillAmount = k.amount;
        bar.fillOrigin = k.origin;
        Step();
        Rect b = DrawnBounds();
        EXPECT_NEAR(b.xMin(), k.x0, 1e-3f);
        EXPECT_NEAR(b.xMax(), k.x1, 1e-3f);
        EXPECT_NEAR(DrawnArea(), (k.x1 - k.x0) * 50, 1e-1f);
    }
    // Nothing may be emitted for an empty bar, not even triangles without area.
    for (float empty : {0.0f, -0.5f}) {
        bar.fillAmount = empty;
        Step();
        EXPECT_TRUE(DrawList2D::Overlay().indices.empty());
    }
}

TEST_F(UiImageTest, FillCutsSpritesAndRoundedShapesAtTheSameLine) {
    auto tex = std::make_shared<Texture>(64, 16);
    Image& sprite = Img("sprite", nullptr, {0, 200}, {200, 50});
    sprite.sprite.texture = tex;
    sprite.type = Image::Type::Filled;
    sprite.fillAmount = 0.5f;
    Step();
    auto& l = DrawList2D::Overlay();
    ASSERT_EQ(l.commands.size(), 1u);
    EXPECT_EQ(l.commands[0].texture, tex.get());
    float maxU = 0;
    for (auto& v : l.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);  // the texture is cut, not squeezed
    EXPECT_NEAR(DrawnBounds().xMax(), 540, 1e-3f);

    // Type and fill amount stay as they were, so the same half cut now applies to the rounded
    // shape. The cut edge lands exactly on 540, with no soft rim beyond it.
    sprite.sprite = {};
    sprite.cornerRadius = 25;
    Step();
    EXPECT_NEAR(DrawnBounds().xMax(), 540, 1e-3f);
    // The rounded left end is whole: it starts half a pixel outside the rectangle (the soft rim).
    EXPECT_NEAR(DrawnBounds().xMin(), 439.5f, 1e-3f);
}

TEST_F(UiImageTest, RoundedCornersHaveASoftRimOnePixelWide) {
    Image& card = Img("card", nullptr, {}, {300, 200});
    card.cornerRadius = 40;
    card.color = Color::Hex(0x88ccff);
    Step();
    auto& v = DrawList2D::Overlay().vertices;
    ASSERT_GT(v.size(), 40u);
    // Corner centres of the true shape, on screen.
    const float x0 = 390 + 40, x1 = 690 - 40, y0 = 860 + 40, y1 = 1060 - 40;
    int rim = 0;
    for (auto& p : v) {
        // Distance outside the rectangle of corner centres, zero between them. One formula thus
        // serves both parts of the outline: on a straight side dx = 40 and dy = 0 give edge = 0,
        // and at a corner the two combine into the radius.
        float dx = std::max({x0 - p.position.x, p.position.x - x1, 0.0f});
        float dy = std::max({y0 - p.position.y, p.position.y - y1, 0.0f});
        float edge = std::sqrt(dx * dx + dy * dy) - 40;  // distance beyond the rounded outline
        if (p.color.a == 0) {
            ++rim;
            EXPECT_NEAR(edge, 0.5f, 0.02f);
        } else {
            EXPECT_NEAR(p.color.a, 1.0f, 1e-6f);
            EXPECT_LE(edge, 1e-3f);
        }
    }
    // The loop alone would also pass for a shape without transparent vertices, so the rim has to
    // be counted.
    EXPECT_GT(rim, 16);
    ExpectRectNear(DrawnBounds(), {389.5f, 859.5f, 301, 201});
}

TEST_F(UiImageTest, CanvasGroupsMultiplyAlphaDownTheTree) {
    GameObject& outer = Node("outer", nullptr, {}, {400, 400});
    auto& g1 = outer.AddComponent<CanvasGroup>();
    GameObject& inner = Node("inner", &outer.transform(), {}, {300, 300});
    auto& g2 = inner.AddComponent<CanvasGroup>();
    Image& img = Img("img", &inner.transform(), {}, {100, 100}, Color(1, 0, 0, 0.8f));
    // With both groups at 0.5 the image gets 0.8 * 0.5 * 0.5 = 0.2. When the inner group ignores
    // its parents, the outer factor drops out and 0.4 is left.
    struct Case {
        float a1, a2;
        bool ignore;
        float alpha;
    } cases[] = {{1, 1, false, 0.8f}, {0.5f, 1, false, 0.4f}, {0.5f, 0.5f, false, 0.2f}, {0.5f, 0.5f, true, 0.4f}};
    for (const auto& k : cases) {
        g1.alpha = k.a1;
        g2.alpha = k.a2;
        g2.ignoreParentGroups = k.ignore;
        Step();
        ASSERT_FALSE(DrawList2D::Overlay().vertices.empty());
        EXPECT_NEAR(DrawList2D::Overlay().vertices[0].color.a, k.alpha, 1e-5f);
        // Fading changes alpha alone; the colour isn't premultiplied.
        EXPECT_NEAR(DrawList2D::Overlay().vertices[0].color.r, 1.0f, 1e-5f);
    }
    g1.alpha = 0;
    // The last case left this on, which would shield the image from the outer group's zero.
    g2.ignoreParentGroups = false;
    Step();
    EXPECT_TRUE(DrawList2D::Overlay().vertices.empty());
    (void)img;
}

TEST_F(UiImageTest, SlicedSpritesKeepTheirBorderAndShrinkItWhenTooSmall) {
    auto tex = std::make_shared<Texture>(64, 64);
    Image& panel = Img("panel", nullptr, {}, {400, 100});
    panel.sprite = {tex, {}, {16, 16, 16, 16}};
    panel.type = Image::Type::Sliced;
    Step();
    auto& v = DrawList2D::Overlay().vertices;
    EXPECT_EQ(v.size(), 36u);  // nine quads
    std::vector<float> xs;
    for (auto& p : v)
        if (std::find(xs.begin(), xs.end(), p.position.x) == xs.end()) xs.push_back(p.position.x);
    // Vertices arrive quad by quad, so the distinct columns need sorting. The borders keep their
    // 16 pixels, giving 340 + 16 = 356 and 740 - 16 = 724, and the middle takes the rest.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{340, 356, 724, 740}));
    // Two borders of 16 need 32 pixels and only 20 are left. They must shrink to fit, or the quads
    // would cross and reach outside the rectangle.
    Rt(panel.gameObject()).SetSizeDelta({20, 100});
    Step();
    ExpectRectNear(DrawnBounds(), {530, 910, 20, 100});
}

TEST_F(UiImageTest, ShadowsDrawBeneathPlainShapesAndCommandsCarryTheClip) {
    Image& card = Img("card", nullptr, {}, {200, 200});
    card.cornerRadius = 20;
    card.shadowColor = Color(0, 0, 0, 0.3f);
    card.shadowOffset = {0, -10};
    Step();
    auto& v = DrawList2D::Overlay().vertices;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].color, Color(0, 0, 0, 0.3f));  // shadow first, so it is below
    EXPECT_EQ(v.back().color.r, 1.0f);
    // The card ends at 860 and its shadow is moved down by 10, so going below 850 means the shadow
    // also spreads beyond its shifted outline.
    EXPECT_LT(DrawnBounds().yMin(), 860 - 10);
    // A clip of zero width stands for no clipping.
    for (auto& c : DrawList2D::Overlay().commands) EXPECT_EQ(c.clip.width, 0.0f);
}

}  // namespace
}  // namespace fb::test
