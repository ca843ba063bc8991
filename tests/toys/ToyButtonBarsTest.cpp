// Every toy with a button bar marks the choice it starts in, and the mark follows a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/ShellFixture.h"
#include "toys/kit/ButtonBar.h"
#include "toys/pop_it/PopItScene.h"
#include "toys/pop_spinner/PopSpinnerScene.h"
#include "toys/push_pop/PushPopScene.h"
#include "toys/slime/SlimeScene.h"

namespace fb::test {
namespace {

// The shell fixture is shared by the one test below, which reads a bar's state through the helpers
// here and changes it only by simulated touches.
class ToyButtonBarsTest : public ShellTest {
protected:
    static Vector2 Centre(const Component& c) { return c.GetComponent<RectTransform>()->screenRect().center(); }
    // Presses and releases at the button's centre with a frame after each, so the press and the
    // release are handled in separate frames.
    void Click(const Button& b) {
        Input::FingerDown(0, Centre(b));
        Step();
        Input::FingerUp(0, Centre(b));
        Step();
    }
    // Returns null when the bar has no child named "Selected", so callers must check the result
    // before using it.
    static RectTransform* Mark(const ButtonBar& bar) {
        Transform* t = bar.transform().Find("Selected");
        return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    }
};

TEST_F(ToyButtonBarsTest, TheChosenButtonIsRingedAtStartAndAfterEachClick) {
    struct Case {
        const char* toy;
        SceneBuilder build;
    };
    const Case cases[] = {{"PushPop", BuildPushPopScene},
                          {"PopIt", BuildPopItScene},
                          {"PopSpinner", BuildPopSpinnerScene},
                          {"PopSpinnerAuto", BuildPopSpinnerAutoScene},
                          {"Slime", BuildSlimeScene}};
    MakeManagers();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toy);
        SceneManager::SetBuildList({{c.toy, c.build}});
        SceneManager::LoadScene(0);
        Step();
        Jobs::WaitIdle();  // button pictures painted on workers come back next frame
        Step();
        ButtonBar* bar = FindObjectOfType<ButtonBar>();
        ASSERT_NE(bar, nullptr);
        std::vector<Button*> buttons = bar->gameObject().GetComponentsInChildren<Button>();
        // Three is the least that keeps the picks below distinct: with three buttons they are 2
        // and then 1, and neither is the starting choice 0.
        ASSERT_GE(buttons.size(), 3u);
        RectTransform* mark = Mark(*bar);
        ASSERT_NE(mark, nullptr);
        // Checks the bar's own index as well as the mark's place on screen, since either could
        // move without the other. The half unit of tolerance absorbs layout rounding.
        auto ringed = [&](size_t i) {
            EXPECT_EQ(bar->selected(), static_cast<int>(i));
            ASSERT_TRUE(mark->gameObject().activeInHierarchy());
            EXPECT_NEAR((mark->screenRect().center() - Centre(*buttons[i])).magnitude(), 0.0f, 0.5f);
        };
        ringed(0);  // every toy starts in its first choice
        // Going to the last button and then back to 1 moves the mark in both directions.
        for (size_t pick : {buttons.size() - 1, size_t{1}}) {
            Click(*buttons[pick]);
            ringed(pick);
        }
    }
}

}  // namespace
}  // namespace fb::test
