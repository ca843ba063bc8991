/*
 * Checks that a row of buttons keeps its selection mark on the chosen button. MakeBar builds the
 * row on a canvas and runs one frame, so tests measure it after that frame. Selection then comes
 * from simulated finger presses or direct Select calls, and results are read back as screen
 * rectangles. The button handlers append their index to the fixture's clicks list, which gives the
 * order in which they ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "toys/kit/ButtonBar.h"

namespace fb::test {
namespace {

class ButtonBarTest : public EngineTest {
protected:
    ButtonBar& MakeBar(int count, float rim = 0) {
        GameObject& canvas = CreateCanvasObject("Canvas");
        ButtonBarDef def = DefaultButtonBarDef();
        def.rim = rim;
        ButtonBar& bar = ButtonBar::Create(canvas.transform(), def);
        // The index is captured by copy because the handler runs long after the loop variable is
        // gone.
        for (int i = 0; i < count; ++i) bar.Add("B" + std::to_string(i), [this, i] { clicks.push_back(i); });
        Step();
        return bar;
    }
    static std::vector<Button*> Buttons(const ButtonBar& bar) {
        return bar.gameObject().GetComponentsInChildren<Button>();
    }
    static Rect ScreenRect(const Component& c) { return c.GetComponent<RectTransform>()->screenRect(); }
    static RectTransform& Mark(const ButtonBar& bar) {
        return *bar.transform().Find("Selected")->gameObject().GetComponent<RectTransform>();
    }
    void Click(const Button& b) {
        // The centre is read once, before the press, so both finger events land on the same point
        // even if the button changes while held. Press and release get a frame each.
        Vector2 c = ScreenRect(b).center();
        Input::FingerDown(0, c);
        Step();
        Input::FingerUp(0, c);
        Step();
    }

    std::vector<int> clicks;
};

TEST_F(ButtonBarTest, AClickRunsItsHandlerThenRingsThatButton) {
    for (float rim : {0.0f, 11.0f}) {
        SCOPED_TRACE(testing::Message() << "rim " << rim);
        clicks.clear();
        ButtonBar& bar = MakeBar(3, rim);
        std::vector<Button*> buttons = Buttons(bar);
        ASSERT_EQ(buttons.size(), 3u);
        RectTransform& mark = Mark(bar);
        EXPECT_FALSE(mark.gameObject().activeSelf()) << "nothing chosen yet";
        // The repeated 0 checks that clicking the chosen button runs its handler again and leaves
        // it chosen instead of toggling it off.
        for (int pick : {2, 0, 0, 1}) {
            Click(*buttons[pick]);
            EXPECT_EQ(bar.selected(), pick);
            ASSERT_TRUE(mark.gameObject().activeSelf());
            Rect ring = mark.screenRect(), face = ScreenRect(*buttons[pick]);
            EXPECT_NEAR((ring.center() - face.center()).magnitude(), 0.0f, 0.5f);
            // Round the face and its rim, with the mark's width to spare.
            const float scale = face.width / bar.def.buttonSize;
            // Sizes in the definition are in canvas units, so they are scaled to screen units
            // first. With rim 11 the ring is wider than the face by twice 11 plus the mark's
            // width.
            EXPECT_NEAR(ring.width, face.width + 2 * (rim + bar.def.markWidth) * scale, 0.5f);
        }
        EXPECT_EQ(clicks, (std::vector<int>{2, 0, 0, 1}));
        // Takes the whole canvas away, so the next rim value starts without the earlier row.
        GameObject::Destroy(&bar.transform().parent()->gameObject());
        Step();
    }
}

TEST_F(ButtonBarTest, TheMarkStaysOnItsButtonWhileTheRowGrows) {
    ButtonBar& bar = MakeBar(2);
    // Chosen before the row grows: in an evenly spaced, centred row, button 1 of two sits half a
    // step right of the middle, but button 1 of four sits half a step left, so the mark has to
    // move with it.
    bar.Select(1);
    bar.Add("B2", nullptr);
    bar.Add("B3", nullptr);
    Step();
    std::vector<Button*> buttons = Buttons(bar);
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_NEAR((Mark(bar).screenRect().center() - ScreenRect(*buttons[1]).center()).magnitude(), 0.0f, 0.5f);
    // The row stays centred on the tray.
    float middle = (ScreenRect(*buttons[0]).center().x + ScreenRect(*buttons[3]).center().x) * 0.5f;
    EXPECT_NEAR(middle, ScreenRect(bar).center().x, 0.5f);
}

TEST_F(ButtonBarTest, AnIndexWithoutAButtonHidesTheMark) {
    ButtonBar& bar = MakeBar(3);
    for (int index : {-1, 3}) {
        // Selecting a real button first makes the mark visible again; otherwise the second pass
        // would start with it already hidden. Index 3 is one past the last of three buttons.
        bar.Select(1);
        bar.Select(index);
        EXPECT_EQ(bar.selected(), -1) << index;
        EXPECT_FALSE(Mark(bar).gameObject().activeSelf()) << index;
    }
}

}  // namespace
}  // namespace fb::test
