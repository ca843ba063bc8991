#include <gtest/gtest.h>

#include "app/loading/LoadingSceneMgr.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "shell/boot/BootMgr.h"
#include "shell/boot/BootScene.h"
#include "shell/loading/LoadingScreen.h"
#include "support/ShellFixture.h"
#include "toys/kit/ButtonBar.h"
#include "ui/views/ShellViews.h"
#include "ui/views/ViewMgr.h"

namespace fb {
namespace {

// The real boot scene over a toy whose button bar sits on a canvas of the sorting order given:
// below the shell's canvas, level with it (the toys that share its order 10) and above it.
class LoadingScreenTest : public test::ShellTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const int order = GetParam();
        SceneManager::SetBuildList({{"Boot", BuildBootScene},
                                    {"Home", [](Scene&) {}},
                                    {"Toy", [this, order](Scene&) {
                                         GameObject& canvas = CreateCanvasObject("ToyCanvas", order);
                                         ButtonBar& bar = ButtonBar::Create(canvas.transform(), DefaultButtonBarDef());
                                         toyButton = &bar.Add("Pick", nullptr).button;
                                     }}});
        BootMgr::startScene = "Toy";
        SceneManager::LoadScene(0);
        Step(70);
    }
    void TearDown() override {
        BootMgr::startScene.clear();
        ShellTest::TearDown();
    }
    static bool Under(const GameObject* go, const GameObject* root) {
        for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == root) return true;
        return false;
    }

    Ref<Button> toyButton;
};

TEST_P(LoadingScreenTest, GoingHomeCoversEveryButtonFromTheFirstFrame) {
    auto* play = static_cast<PlayView*>(ViewMgr::Instance()->View(ViewIndex::PlayView));
    GameObject* loading = LoadingSceneMgr::Instance()->uiObject.get();
    ASSERT_TRUE(toyButton && play && loading);
    ASSERT_FALSE(loading->activeSelf());
    const Vector2 toyAt = toyButton->GetComponent<RectTransform>()->screenRect().center();
    const Vector2 homeAt = play->btn_Home->GetComponent<RectTransform>()->screenRect().center();
    ASSERT_EQ(EventSystem::Raycast(toyAt), &toyButton->gameObject()) << "the toy's button works while it plays";

    play->btn_Home->onClick.Invoke();  // no ads in this run: the continuation runs at once
    ASSERT_TRUE(loading->activeSelf());
    ASSERT_TRUE(toyButton) << "the toy's scene is still there while the home scene loads";
    // The hit test walks the canvases as the frame's drawing does, topmost first.
    for (Vector2 at : {toyAt, homeAt}) EXPECT_TRUE(Under(EventSystem::Raycast(at), loading)) << at.x << ", " << at.y;
}

INSTANTIATE_TEST_SUITE_P(ToyCanvasOrders, LoadingScreenTest, ::testing::Values(0, 10, 100));

}  // namespace
}  // namespace fb
