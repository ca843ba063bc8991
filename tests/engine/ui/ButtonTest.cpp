/*
 * Checks how a button turns pointer input into clicks, how it looks while pressed or disabled, and
 * how it shares input with a scroll view. Tests send down, move and up events at canvas positions
 * turned into pixels, then read the click counter, the button's press state or the geometry drawn
 * for the overlay. The press look builds up and fades over frames, so tests step before comparing
 * it, while clicks and the pressed flag change with the input event itself.
 */
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollRect.h"

namespace fb::test {
namespace {

class UiButtonTest : public EngineUiTest {
protected:
    void SetUp() override {
        EngineUiTest::SetUp();
        Image& img = Img("button", nullptr, {}, {200, 100});
        button = &img.gameObject().AddComponent<Button>();
        // The listener writes to a member of the fixture, so clicks counts for every test unless
        // the test removes the listeners first.
        button->onClick.AddListener([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

enum class Op { Down, Move, Up };
struct Gesture {
    const char* name;
    std::vector<std::pair<Op, Vector2>> steps;  // canvas positions from the centre
    // Runs before the first step of the gesture, and may be null.
    std::function<void(Button&)> setup;
    int clicks;
};

TEST_F(UiButtonTest, ClicksOnlyWhenPressedAndReleasedInsideWhileInteractable) {
    // The button reaches 100 to each side and 50 up and down from the centre, so the first two
    // points are inside and x = 300 is outside.
    const Vector2 in{20, 10}, in2{-80, -40}, out{300, 0};
    const Gesture cases[] = {
        {"tap", {{Op::Down, in}, {Op::Up, in}}, nullptr, 1},
        {"moved within", {{Op::Down, in}, {Op::Move, in2}, {Op::Up, in2}}, nullptr, 1},
        {"dragged out", {{Op::Down, in}, {Op::Move, out}, {Op::Up, out}}, nullptr, 0},
        {"out and back", {{Op::Down, in}, {Op::Move, out}, {Op::Move, in}, {Op::Up, in}}, nullptr, 1},
        {"pressed elsewhere", {{Op::Down, out}, {Op::Move, in}, {Op::Up, in}}, nullptr, 0},
        {"not interactable", {{Op::Down, in}, {Op::Up, in}}, [](Button& b) { b.interactable = false; }, 0},
        {"group not interactable",
         {{Op::Down, in}, {Op::Up, in}},
         [](Button& b) { b.gameObject().AddComponent<CanvasGroup>().interactable = false; },
         0},
        {"made non-interactable while held", {{Op::Down, in}, {Op::Up, in}}, nullptr, 0},
        {"disabled button", {{Op::Down, in}, {Op::Up, in}}, [](Button& b) { b.SetEnabled(false); }, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one button, so whatever an earlier setup changed is put back first.
        button->interactable = true;
        button->SetEnabled(true);
        if (auto* g = button->GetComponent<CanvasGroup>()) GameObject::Destroy(g);
        // Destroying the CanvasGroup is deferred to the end of the frame. Without this step the
        // old group would still block the button in the next case.
        Step();
        clicks = 0;
        if (k.setup) k.setup(*button);
        for (auto [op, p] : k.steps) {
            if (op == Op::Up) {
                // The change has to fall between press and release, which setup cannot do. It is
                // found by the case's name, so the two strings must stay the same.
                if (std::string(k.name) == "made non-interactable while held") button->interactable = false;
                EXPECT_EQ(clicks, 0) << "no click before the release";
            }
            switch (op) {
                case Op::Down:
                    Down(Px(p));
                    break;
                case Op::Move:
                    MoveTo(Px(p));
                    break;
                case Op::Up:
                    Up(Px(p));
                    break;
            }
        }
        EXPECT_EQ(clicks, k.clicks);
    }
}

TEST_F(UiButtonTest, PressedLookDarkensAndShrinksWhileHeldInside) {
    // A frame has to be drawn first, or there would be no resting bounds to compare with.
    Step();
    Rect rest = DrawnBounds();
    Down(Px({}));
    Step(10);
    EXPECT_TRUE(button->isPressed());
    EXPECT_FLOAT_EQ(button->pressAmount(), 1.0f);
    Rect pressed = DrawnBounds();
    EXPECT_NEAR(pressed.width, rest.width * button->pressedScale, 1e-2f);
    EXPECT_NEAR(pressed.center().x, rest.center().x, 1e-2f);  // about the pivot
    EXPECT_EQ(DrawList2D::Overlay().vertices[0].color, button->pressedTint);
    // The Transform is not touched, so tweens of the real scale keep working.
    EXPECT_EQ(button->transform().localScale(), Vector3::one());

    // Still held but outside the button, so the look must return to rest before the release, and
    // the release gives no click.
    MoveTo(Px({400, 0}));
    Step(10);
    EXPECT_FALSE(button->isPressed());
    ExpectRectNear(DrawnBounds(), rest);
    Up(Px({400, 0}));
    EXPECT_EQ(clicks, 0);
}

// The copy is made in the middle of a press. Settings such as pressedScale are carried over, but
// the press state and the listeners are not, and the original keeps its own.
TEST_F(UiButtonTest, NonInteractableButtonsLookDisabledAndClonesStartFresh) {
    Down(Px({}));
    Step(10);
    GameObject& copy = GameObject::Instantiate(button->gameObject(), &canvas->transform());
    Button& clone = *copy.GetComponent<Button>();
    EXPECT_EQ(clone.onClick.listenerCount(), 0u);  // listeners are runtime bindings
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    EXPECT_FALSE(clone.isPressed());
    EXPECT_EQ(clone.pressAmount(), 0.0f);
    EXPECT_EQ(clone.pressedScale, button->pressedScale);
    Up(Px({}));
    GameObject::Destroy(&copy);

    button->interactable = false;
    Step(10);  // the press look has faded
    EXPECT_EQ(DrawList2D::Overlay().vertices[0].color, button->disabledTint);
}

TEST_F(UiButtonTest, ListenersRunInOrderAndMayChangeTheListWhileRunning) {
    std::vector<int> order;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { order.push_back(1); });
    button->onClick.AddListener([&] {
        // The second click finds the list empty, so the order stays 1, 2. The removal happens
        // while the list is being run, which must not upset the call in progress.
        order.push_back(2);
        button->onClick.RemoveAllListeners();
    });
    button->onClick.AddListener(nullptr);  // a missing callback is skipped
    Down(Px({}));
    Up(Px({}));
    Down(Px({}));
    Up(Px({}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(UiButtonTest, ADragTakenByAScrollViewCancelsTheClick) {
    GameObject& view = Node("view", nullptr, {0, 0}, {800, 800});
    view.AddComponent<Image>().color = Color::clear();
    auto& scroll = view.AddComponent<ScrollRect>();
    // The content is twice as high as the view, which leaves 800 units to scroll vertically.
    GameObject& content = Node("content", &view.transform(), {}, {800, 1600});
    scroll.content = content.GetComponent<RectTransform>();
    button->transform().SetParent(&content.transform(), false);
    Step();

    Down(Px({}));
    // A move of 60 is past the drag threshold: the scroll view takes the pointer over and the
    // button loses its press, so the release does not click.
    MoveTo(Px({0, 60}));
    EXPECT_TRUE(scroll.isDragging());
    EXPECT_FALSE(button->isPressed());
    Up(Px({0, 60}));
    EXPECT_EQ(clicks, 0);

    Step(120);  // let the glide settle
    // The content has moved with the drag, so the button's centre is read again from the screen
    // instead of assumed to be in the middle.
    Vector2 at = Rt(button->gameObject()).screenRect().center();
    Down(at);
    MoveTo(at + Vector2{0, 5});  // under the threshold: still a tap
    Up(at + Vector2{0, 5});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace fb::test
