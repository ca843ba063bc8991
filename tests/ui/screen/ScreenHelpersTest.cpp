/*
 * Checks two helpers against a simulated screen: one insets a panel by the safe area, the other
 * orbits a camera that a finger can swipe. Both act as frames run, so each change to the screen or
 * the input is followed by a Step() before results are read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "ui/ShellUiFixture.h"
#include "ui/screen/ScreenHelpers.h"

namespace fb {
namespace {

using ScreenHelpersTest = test::ShellUiTest;

// Insets go from pixels to the 1920 units of the reference height. In the first case 2400 - 2310 =
// 90 px remain on top, 90 / 2400 = 0.0375, and 0.0375 × 1920 = 72. In the third, the bottom gives
// 96 / 2400 × 1920 = 76.8.
TEST_F(ScreenHelpersTest, SafeAreaInsetsThePanelInReferenceUnits) {
    struct Case {
        Rect safe;
        float bottom, top;
    } cases[] = {
        {{0, 0, 1080, 2310}, 0.0f, 72.0f},    // status bar only: top ratio 0.0375
        {{0, 0, 1080, 2400}, 0.0f, 0.0f},     // no inset
        {{0, 96, 1080, 2214}, 76.8f, 72.0f},  // gesture bar too
    };
    Screen::SetSize(1080, 2400);
    for (const Case& c : cases) {
        Screen::SetSafeArea(c.safe);
        GameObject& panel = CreateUIObject("Panel", views);
        // The vertical offsets of 5 and -5 are there to be replaced by the insets, and the
        // horizontal ones to survive.
        panel.GetComponent<RectTransform>()->Stretch({20, 5}, {-30, -5});
        auto& area = panel.AddComponent<MySafeArea>();
        Step();
        EXPECT_NEAR(area.bottomUnits, c.bottom, 1e-3f);
        EXPECT_NEAR(area.topUnits, c.top, 1e-3f);
        auto* rt = panel.GetComponent<RectTransform>();
        EXPECT_NEAR(rt->offsetMin().y, c.bottom, 1e-3f);
        EXPECT_NEAR(rt->offsetMax().y, -c.top, 1e-3f);
        EXPECT_FLOAT_EQ(rt->offsetMin().x, 20.0f);  // horizontal offsets kept
        EXPECT_FLOAT_EQ(rt->offsetMax().x, -30.0f);
    }
    EXPECT_EQ(Log::Count("2400 ||||| 0 ||||| 2310 ||||| (1080, 1920) ||||| 72 ||||| 0.0375"), 1);
}

// Yaw of the camera around the target, degrees.
float Yaw(const Transform& cam) { return std::atan2(cam.position().x, cam.position().z) * 180.0f / 3.14159265f; }

TEST_F(ScreenHelpersTest, CameraOrbitsAndSwipesOnlyFromOffTheInterface) {
    GameObject& button = CreateUIObject("Button", views);
    auto* brt = button.GetComponent<RectTransform>();
    // A quarter of 540 × 960 is (135, 240), the point onUi. At half the reference size the 400
    // units cover 200 px, so offUi lies well outside.
    brt->SetAnchors({0.25f, 0.25f}, {0.25f, 0.25f});
    brt->SetSizeDelta({400, 400});
    button.AddComponent<Image>();
    const Vector2 onUi{135, 240}, offUi{400, 700};  // pixels of the 540 × 960 screen

    GameObject& target = GameObject::Create("Target");
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetPosition({0, 0, -10});
    auto& cc = cam.AddComponentWith<CameraController>([&](CameraController& c) { c.target = &target.transform(); });
    Step();
    auto turned = [&](auto&& act) {
        float before = Yaw(cam.transform());
        act();
        Step();
        // The absolute difference drops the direction of the turn, so the swipe back is checked
        // against a saved yaw instead.
        return std::fabs(Yaw(cam.transform()) - before);
    };
    EXPECT_NEAR(turned([] {}), 0.035f, 1e-3f);  // idle orbit

    // A touch on the interface starts no swipe and leaves the orbit going.
    EXPECT_NEAR(turned([&] { Input::FingerDown(0, onUi); }), 0.035f, 1e-3f);
    EXPECT_FALSE(cc.isRotate);
    // Used only to lift the finger and run a frame; the angle is ignored.
    turned([&] { Input::FingerUp(0, onUi); });

    EXPECT_NEAR(turned([&] { Input::FingerDown(0, offUi); }), 0.0f, 1e-4f);
    EXPECT_TRUE(cc.isRotate);
    EXPECT_NEAR(turned([] {}), 0.0f, 1e-4f);  // held still: paused
    // 30 px in one frame: 30 × (1/60 s) × 2 = 1 degree, one way and then back.
    float before = Yaw(cam.transform());
    EXPECT_NEAR(turned([&] { Input::FingerMove(0, offUi + Vector2{30, 0}); }), 1.0f, 1e-3f);
    turned([&] { Input::FingerMove(0, offUi); });
    // Ending at the same yaw also shows that the idle orbit added nothing during the two swipe
    // frames.
    EXPECT_NEAR(Yaw(cam.transform()), before, 1e-3f);
    EXPECT_NEAR(turned([&] { Input::FingerUp(0, offUi); }), 0.035f, 1e-3f);  // released: orbiting again
    EXPECT_FALSE(cc.isRotate);
}

}  // namespace
}  // namespace fb
