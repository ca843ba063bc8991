/*
 * Checks how anchors, pivot, size and position place a rectangle, and how it follows its parent
 * and its Transform. The tests set layout values through RectTransform or move the Transform
 * itself, then compare the resulting screen rectangle and the values read back. The canvas is 1080
 * x 1920 at scale 1, so its units equal screen pixels, counted from the bottom-left corner.
 */
#include "UiFixture.h"
#include "engine/tween/Tween.h"

namespace fb::test {
namespace {

using UiRectTransformTest = EngineUiTest;

// The size is the span between the anchors plus sizeDelta. The pivot sits at its own fraction of
// that span, moved by anchoredPosition. For the top strip the width is 1080 - 100 = 980, so x =
// 540 - 490 = 50, and the top is at 1920 - 50 = 1870, so y = 1870 - 200 = 1670.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect screen;  // on the 1080 x 1920 canvas
};

TEST_F(UiRectTransformTest, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
        {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20, 100, 50}},
        {"top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20}, {970, 1850, 100, 50}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {-100, 200}, {0, -50}, {50, 1670, 980, 200}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10}, {10, 20, 1040, 1860}},
        {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {200, 100}, {0, 0}, {490, 885, 200, 100}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto& rt = Rt(Node(k.name, nullptr, {}, {}));
        rt.SetAnchors(k.anchorMin, k.anchorMax);
        rt.SetPivot(k.pivot);
        rt.SetSizeDelta(k.sizeDelta);
        rt.SetAnchoredPosition(k.anchoredPosition);
        ExpectRectNear(rt.screenRect(), k.screen);
        // The local rectangle has its origin at the pivot, so its corner is minus the pivot's
        // share of the size: (-50, -75) for the off-centre case.
        Rect local = rt.rect();
        EXPECT_NEAR(local.x, -k.pivot.x * k.screen.width, 1e-3f);
        EXPECT_NEAR(local.y, -k.pivot.y * k.screen.height, 1e-3f);
    }
}

TEST_F(UiRectTransformTest, OffsetsAreTheCornersRelativeToTheirAnchors) {
    auto& rt = Rt(Node("panel", nullptr, {}, {}));
    // With an uneven pivot, the offsets come out right only if the pivot's share of the size is
    // taken into account.
    rt.SetPivot({0.3f, 0.8f});
    rt.Stretch({10, 20}, {-30, -40});
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -40));
    // This is offsetMax - offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
    EXPECT_EQ(rt.sizeDelta(), Vector2(-40, -60));
    ExpectRectNear(rt.screenRect(), {10, 20, 1040, 1860});

    // Moving one corner leaves the other where it was (the safe-area fit moves only the top).
    rt.SetOffsetMax({rt.offsetMax().x, -72});
    EXPECT_EQ(rt.offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), Vector2(-30, -72));
    // The top moves to 1920 - 72 = 1848 while the bottom stays at 20, so the height becomes 1828.
    ExpectRectNear(rt.screenRect(), {10, 20, 1040, 1828});
    rt.SetOffsetMin({rt.offsetMin().x, 0});
    ExpectRectNear(rt.screenRect(), {10, 0, 1040, 1848});
}

TEST_F(UiRectTransformTest, SizeWithCurrentAnchorsAndRectFollowTheParent) {
    GameObject& parent = Node("parent", nullptr, {}, {400, 300});
    auto& child = Rt(Node("child", &parent.transform(), {}, {}));
    child.SetAnchors({0, 0}, {1, 0});
    child.SetPivot({0.5f, 0});
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    // The anchors span the parent's 400 units across, so a width of 360 is stored as a sizeDelta
    // of -40. Vertically they coincide, and the 50 is stored as it is.
    child.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 360);
    EXPECT_EQ(child.size(), Vector2(360, 50));
    EXPECT_EQ(child.sizeDelta(), Vector2(-40, 50));
    Rt(parent).SetSizeDelta({600, 300});
    Step();  // the walk re-lays out children of a resized parent
    // The stored -40 is what persists, not the width of 360: 600 - 40 = 560.
    EXPECT_EQ(child.size(), Vector2(560, 50));
    ExpectRectNear(child.screenRect(), {540 - 280, 960 - 150, 560, 50});
}

TEST_F(UiRectTransformTest, TransformScaleAndZRotationShapeTheDrawnAndHitRectangle) {
    Image& img = Img("bar", nullptr, {100, 0}, {200, 100});
    Transform& t = img.transform();
    t.SetLocalScale({2, 2, 1});
    Step();
    // Scaling works about the pivot, here the centre at (640, 960), so the bar grows equally to
    // both sides.
    ExpectRectNear(DrawnBounds(), {640 - 200, 960 - 100, 400, 200}, 1e-2f);
    t.SetLocalScale({1, 1, 1});
    t.SetLocalEulerAngles({0, 0, 90});
    Step();
    ExpectRectNear(DrawnBounds(), {640 - 50, 960 - 100, 100, 200}, 1e-2f);
    ExpectRectNear(Rt(img.gameObject()).screenRect(), {640 - 50, 960 - 100, 100, 200}, 1e-2f);
    // Only the turned bar contains this point, since upright it ends at y = 1010. The next point
    // is the reverse: x = 730 lies within the unturned bar, which reaches 740, but the turned one
    // ends at 690.
    EXPECT_TRUE(Rt(img.gameObject()).ContainsScreenPoint({640, 1050}));
    EXPECT_FALSE(Rt(img.gameObject()).ContainsScreenPoint({730, 960}));
}

TEST_F(UiRectTransformTest, MovesOfTheTransformAreTakenIntoAnchoredPosition) {
    auto& rt = Rt(Node("icon", nullptr, {0, 0}, {100, 100}));
    // With both anchors in the bottom-left corner, anchoredPosition equals the pivot's screen
    // position, so the two can be compared directly.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({100, 100});
    rt.transform().SetPosition({300, 250, 0});
    EXPECT_EQ(rt.anchoredPosition(), Vector2(300, 250));
    Step();
    ExpectRectNear(rt.screenRect(), {250, 200, 100, 100});

    Tweens::LocalMove(rt.transform(), {-340, -460, 0}, 0.5f);  // local units from the canvas centre
    // The 40 frames must outlast the half second of the tween. It ends at 540 - 340 = 200 and 960
    // - 460 = 500.
    Step(40);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(200, 500));
    ExpectRectNear(rt.screenRect(), {150, 450, 100, 100});
}

TEST_F(UiRectTransformTest, ScreenAndLocalPointsRoundTrip) {
    auto& rt = Rt(Node("box", nullptr, {100, -50}, {300, 200}));
    rt.transform().SetLocalScale({0.5f, 0.5f, 1});
    Vector2 local;
    ASSERT_TRUE(rt.ScreenToLocal({640, 910}, local));
    EXPECT_EQ(local, Vector2(0, 0));
    ASSERT_TRUE(rt.ScreenToLocal({700, 930}, local));
    // Local units are unscaled: 60 pixels right of the centre at scale 0.5 are 120 units, and 20
    // pixels up are 40.
    EXPECT_EQ(local, Vector2(120, 40));
    EXPECT_EQ(rt.LocalToScreen({120, 40}), Vector2(700, 930));
    // A zero scale maps the whole box to one point and has no inverse, so the conversion has to
    // report failure.
    rt.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt.ScreenToLocal({640, 910}, local));
}

}  // namespace
}  // namespace fb::test
