/*
 * Checks how a canvas turns the screen size into a scale factor and in what order canvases draw.
 * The scaling tests change the screen or the CanvasScaler, then read back the factor, the canvas
 * size or the screen rectangles. The drawing test steps a frame and reads the overlay draw list,
 * where earlier vertices lie further back.
 */
#include <cmath>

#include "UiFixture.h"

namespace fb::test {
namespace {

using UiCanvasTest = EngineUiTest;

struct ScaleCase {
    int w, h;
    float match;
    float factor;
};

TEST_F(UiCanvasTest, ScaleFactorFollowsTheScreenAgainstTheReferenceResolution) {
    // Match 0 follows width / 1080 and match 1 follows height / 1920. Between them the ratios
    // blend geometrically, so 1080 x 2400 at 0.5 gives sqrt(1 * 1.25), not 1.125.
    const ScaleCase cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {540, 960, 0.0f, 0.5f},
        {540, 960, 1.0f, 0.5f},
        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {1440, 1920, 0.5f, std::sqrt(1440.0f / 1080.0f)},
        {720, 1600, 0.0f, 720.0f / 1080.0f},
    };
    auto& scaler = *canvas->GetComponent<CanvasScaler>();
    auto& c = *canvas->GetComponent<Canvas>();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h) + " match " + std::to_string(k.match));
        Screen::SetSize(k.w, k.h);
        scaler.matchWidthOrHeight = k.match;
        Step();
        EXPECT_NEAR(c.scaleFactor(), k.factor, 1e-4f);
        EXPECT_NEAR(c.size().x, k.w / k.factor, 1e-2f);
        EXPECT_NEAR(c.size().y, k.h / k.factor, 1e-2f);
        // The canvas covers the screen exactly, whatever the factor.
        ExpectRectNear(Rt(*canvas).screenRect(), {0, 0, float(k.w), float(k.h)}, 1e-2f);
    }
}

TEST_F(UiCanvasTest, ConstantPixelSizeAndMissingScalerUseTheirOwnFactor) {
    auto& scaler = *canvas->GetComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.constantScaleFactor = 2.0f;
    // Read without a Step, so the factor has to follow the scaler's fields at once.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 2.0f);
    scaler.SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1.0f);
}

TEST_F(UiCanvasTest, ElementsKeepTheirCanvasUnitsOnEveryScreen) {
    // A corner-anchored 200 x 100 box 40 units in from the top-right corner.
    GameObject& box = Node("box", nullptr, {-40, -40}, {200, 100});
    Rt(box).SetAnchors({1, 1}, {1, 1});
    Rt(box).SetPivot({1, 1});
    for (auto [w, h] : {std::pair{1080, 1920}, {540, 960}, {2160, 3840}}) {
        Screen::SetSize(w, h);
        Step();
        // These screens are all 9:16, so width alone gives the factor. At 540 wide it is 0.5,
        // which puts the box at (420, 890) with 100 x 50 pixels.
        float f = w / 1080.0f;
        ExpectRectNear(Rt(box).screenRect(), {w - 240 * f, h - 140 * f, 200 * f, 100 * f}, 1e-2f);
    }
}

TEST_F(UiCanvasTest, OnlyRootCanvasesDrawAndHigherSortingOrderDrawsLast) {
    GameObject& back = CreateCanvasObject("Back", 5);
    GameObject& front = CreateCanvasObject("Front", -3);
    Img("a", &back.transform(), {}, {10, 10}, Color::red());
    Img("b", &front.transform(), {}, {10, 10}, Color::green());
    GameObject& nested = CreateUIObject("Nested", &front.transform());
    // A nested canvas draws within its root, so its 100 doesn't lift it above Back at 5.
    nested.AddComponent<Canvas>().sortingOrder = 100;
    Img("c", &nested.transform(), {}, {10, 10}, Color::blue());
    Step();
    // Front (-3) with its nested canvas, then the default canvas (0, empty), then Back (5).
    auto& v = DrawList2D::Overlay().vertices;
    // Three images of four vertices each, so they start at 0, 4 and 8.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, Color::green());
    EXPECT_EQ(v[4].color, Color::blue());
    EXPECT_EQ(v[8].color, Color::red());
    EXPECT_FALSE(nested.GetComponent<Canvas>()->isRootCanvas());
}

}  // namespace
}  // namespace fb::test
