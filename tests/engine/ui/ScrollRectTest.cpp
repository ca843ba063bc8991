#include "UiFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"

namespace fb::test {
namespace {

// A 600 x 800 viewport at the screen centre scrolling a grid of 15 icons in 3 columns of 200 x 200
// cells: 5 rows, 1000 units tall, so 200 units can scroll.
class UiScrollRectTest : public EngineUiTest {
protected:
    void SetUp() override {
        EngineUiTest::SetUp();
        GameObject& view = Node("view", nullptr, {}, {600, 800});
        view.AddComponent<Image>().color = Color(1, 1, 1, 0.2f);
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = Node("content", &view.transform(), {}, {0, 0});
        content = &Rt(c);
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        grid = &c.AddComponent<GridLayout>();
        grid->cellSize = {200, 200};
        grid->columns = 3;
        for (int i = 0; i < 15; ++i) {
            Image& icon = Img("icon" + std::to_string(i), &c.transform(), {}, {10, 10});
            icon.gameObject().AddComponent<Button>();
        }
        scroll->content = content;
        Step();
    }
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    GridLayout* grid = nullptr;
};

TEST_F(UiScrollRectTest, GridPlacesCellsInRowsAndSizesTheContent) {
    EXPECT_EQ(content->size(), Vector2(600, 1000));
    // Top-left cell of the view (screen top at 960 + 400).
    ExpectRectNear(Rt(*EventSystem::Raycast({340, 1260})).screenRect(), {240, 1160, 200, 200});
    EXPECT_EQ(EventSystem::Raycast({340, 1260})->name, "icon0");
    EXPECT_EQ(EventSystem::Raycast({740, 1060})->name, "icon5");
    // Row 5 lies below the view and is clipped away.
    EXPECT_EQ(EventSystem::Raycast({340, 400}), nullptr);
    grid->padding.top = 20;
    grid->spacing = {10, 10};
    grid->childAlignment = GridLayout::Alignment::UpperLeft;
    grid->columns = 2;
    grid->Apply();
    EXPECT_NEAR(content->size().y, 20 + 8 * 200 + 7 * 10, 1e-3f);
    ExpectRectNear(Rt(content->transform().GetChild(3).gameObject()).screenRect(),
                   {240 + 210, 1360 - 20 - 210 - 200, 200, 200});
}

TEST_F(UiScrollRectTest, DraggingMovesTheContentWithTheFinger) {
    Down(Px({0, 0}));
    MoveTo(Px({0, 10}));  // the drag starts here
    MoveTo(Px({0, 110}));
    EXPECT_NEAR(y(), 100, 1e-3f);
    MoveTo(Px({0, 60}));
    EXPECT_NEAR(y(), 50, 1e-3f);
    EXPECT_TRUE(scroll->isDragging());
    // Horizontal motion does nothing to a vertical list.
    MoveTo(Px({200, 60}));
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

TEST_F(UiScrollRectTest, ReleaseGlidesWithInertiaAndStopsAtTheEnd) {
    Down(Px({0, -300}));
    for (int i = 1; i <= 4; ++i) MoveTo(Px({0, -300 + 10.0f + 25 * i}));
    float atRelease = y();
    Up(Px({0, -200}));
    float v = scroll->velocity().y;
    EXPECT_GT(v, 100);
    Step(10);
    EXPECT_GT(y(), atRelease);  // still gliding
    EXPECT_LT(scroll->velocity().y, v);
    Step(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    EXPECT_LE(y(), 200 + 1e-3f);
    EXPECT_GE(y(), 0 - 1e-3f);
}

TEST_F(UiScrollRectTest, OverscrollStretchesLessThanTheFingerAndSpringsBack) {
    Down(Px({0, -350}));
    MoveTo(Px({0, -340}));
    MoveTo(Px({0, 160}));  // 500 units up, 300 past the end
    EXPECT_GT(y(), 200);
    EXPECT_LT(y(), 500);
    Up(Px({0, 160}));
    Step(120);
    EXPECT_NEAR(y(), 200, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-2f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    Down(Px({0, 0}));
    MoveTo(Px({0, -10}));
    MoveTo(Px({0, -500}));
    EXPECT_NEAR(y(), 0, 1e-3f);
    Up(Px({0, -500}));
}

TEST_F(UiScrollRectTest, NormalizedPositionAndClippingFollowTheScroll) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 200, 1e-3f);
    Step();
    // The bottom row is now inside the view and can be hit; the top row is clipped.
    EXPECT_EQ(EventSystem::Raycast({340, 660})->name, "icon12");
    EXPECT_EQ(EventSystem::Raycast({340, 1400}), nullptr);
    Rect view = Rt(scroll->gameObject()).screenRect();
    for (auto& c : DrawList2D::Overlay().commands) {
        if (c.clip.width == 0) continue;
        ExpectRectNear(c.clip, view);
    }
    // Every icon drawn is clipped to the view; the view's own background is too.
    int clipped = 0;
    for (auto& c : DrawList2D::Overlay().commands) clipped += c.clip.width > 0;
    EXPECT_EQ(clipped, static_cast<int>(DrawList2D::Overlay().commands.size()));
}

TEST_F(UiScrollRectTest, GlidingRunsOnUnscaledTimeAndAPressStopsIt) {
    Time::SetTimeScale(0);
    Down(Px({0, -300}));
    for (int i = 1; i <= 3; ++i) MoveTo(Px({0, -300 + 10.0f + 30 * i}));
    Up(Px({0, -210}));
    float at = y();
    Step(3);
    EXPECT_GT(y(), at);
    Down(Px({0, 0}));
    float held = y();
    Step(5);
    EXPECT_NEAR(y(), held, 1e-3f);
    Up(Px({0, 0}));
}

}  // namespace
}  // namespace fb::test
