/*
 * Runs fade tweens on a canvas group by stepping frames, and checks the alpha, the completion
 * callback and the count of live tweens.
 */
#include "UiFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace fb::test {
namespace {

using UiTweensTest = EngineUiTest;

TEST_F(UiTweensTest, FadeTweensTheGroupAlphaAndHonoursUnscaledTime) {
    auto& group = Node("view", nullptr, {}, {100, 100}).AddComponent<CanvasGroup>();
    Tweens::Fade(group, 0.0f, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    // A frame is 1/60 s, so 15 of them are half of the 0.5 s fade, which runs on unscaled time
    // while the time scale is 0.
    Step(15);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    Step(20);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0u);

    // From the alpha at the start, with the default easing.
    group.alpha = 0.2f;
    Time::SetTimeScale(1);
    bool done = false;
    Tweens::Fade(group, 1.0f, 0.25f).OnComplete([&] { done = true; });
    Step(1);
    EXPECT_GT(group.alpha, 0.2f);
    Step(20);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST_F(UiTweensTest, FadeStopsQuietlyWhenTheGroupGoesAway) {
    GameObject& view = Node("view", nullptr, {}, {100, 100});
    auto& group = view.AddComponent<CanvasGroup>();
    bool done = false;
    Tweens::Fade(group, 0.0f, 0.5f).OnComplete([&] { done = true; });
    Step(5);
    GameObject::Destroy(&view);
    // Outlasts the 25 frames the fade had left, so a late callback would show.
    Step(40);
    EXPECT_FALSE(done);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0u);
}

}  // namespace
}  // namespace fb::test
