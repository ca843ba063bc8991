/*
 * Checks that tweens reach the right value at the right frame, and that they loop, delay, rotate
 * and stop as asked. Each test starts a tween, advances a known number of frames at 60 per second
 * and compares the value with one worked out by hand. Most set linear easing to keep that sum
 * simple, as the default curve is OutQuad. The active count shows whether a tween has been
 * dropped.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using TweenTest = test::EngineTest;

TEST_F(TweenTest, FloatDefaultsToOutQuadAndCompletesOnce) {
    float value = -1;
    int completes = 0;
    Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++completes; });
    // OutQuad is 1 - (1 - t)^2, so t = 0.5 gives 1 - 0.25 = 0.75.
    Step(15);  // 0.25 s: OutQuad at half time gives 0.75
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    Step(15);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 1);
    Step(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0u);
}

// Some of these curves overshoot or bounce on the way, so only the two ends are common to all, and
// those within a small tolerance.
TEST_F(TweenTest, EasesEndAtTheirEndValue) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutFlash, Ease::OutBack, Ease::OutBounce, Ease::InElastic}) {
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5f) << static_cast<int>(e);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutFlash, 0.5f), 0.5f);
}

TEST_F(TweenTest, EndlessRestartLoopsStartOverFromTheStart) {
    GameObject& hand = GameObject::Create("hand");
    hand.transform().SetLocalPosition({-100, 0, 0});
    // The start is taken from the transform, here -100, so the way to 218 is 318 long and its
    // middle is -100 + 159 = 59. In the second loop a sixth of it is done, which gives -47: the
    // loop starts again from -100 rather than from 218.
    Tweens::LocalMoveX(hand.transform(), 218, 1.5f).SetLoops(-1).SetEase(Ease::Linear);
    Step(45);  // 0.75 s: half way
    EXPECT_NEAR(hand.transform().localPosition().x, 59.0f, 0.5f);
    Step(60);  // 1.75 s: a quarter into the second loop
    EXPECT_NEAR(hand.transform().localPosition().x, -100 + 318 * (0.25f / 1.5f), 0.5f);
    EXPECT_EQ(TweenEngine::ActiveCount(), 1u);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    float scaled = 0, unscaled = 0;
    Tweens::Float(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    // Set after both tweens were started, so the scale is applied as they run and not fixed at
    // creation.
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillAllStopsWithoutCompleting) {
    float value = 0;
    bool completed = false;
    Tweens::Float(0, 1, 1, [&](float v) { value = v; }).OnComplete([&] { completed = true; });
    Step(10);
    float before = value;
    Tweens::KillAll();
    // Together with the first 10 frames this goes past the 1 s duration, so a tween that was still
    // alive would have moved the value and completed.
    Step(100);
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TweensOfADestroyedTargetStopQuietly) {
    GameObject& go = GameObject::Create("cell");
    bool completed = false;
    Tweens::Scale(go.transform(), 0, 0.5f).OnComplete([&] { completed = true; });
    Step(5);
    GameObject::Destroy(&go);
    // The tween would have ended 25 frames after the destruction, so these frames also cover its
    // completion.
    Step(60);  // ASan would flag any touch of the freed transform
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenEngine::ActiveCount(), 0u);
}

TEST_F(TweenTest, RotationsGoTheShortestWayUnlessAskedOtherwise) {
    GameObject& a = GameObject::Create("a");
    a.transform().SetEulerAngles({0, 0, 350});
    Tweens::Rotate(a.transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    Step(30);
    // Half of the 20 degrees from 350 to 10 is 0, which may read as 359.99. DeltaAngle compares
    // across the wrap.
    EXPECT_NEAR(Mathf::DeltaAngle(a.transform().eulerAngles().z, 0), 0, 0.1f);  // through 0, not 180

    GameObject& b = GameObject::Create("b");
    Vector3 start = b.transform().eulerAngles();
    Tweens::Rotate(b.transform(), start + Vector3(0, 0, 360), 0.5f);  // shortest way: no turn at all
    Step(15);
    EXPECT_NEAR(Quaternion::Angle(b.transform().rotation(), Quaternion::identity()), 0, 0.1f);

    GameObject& c = GameObject::Create("c");
    // FastBeyond360 keeps the angle as given. In the default mode 360 is the same orientation as 0
    // and nothing would turn, as the case above shows.
    Tweens::LocalRotate(c.transform(), {0, 0, 360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(c.transform().localEulerAngles().z, 180, 0.1f);  // the full turn, half done
}

TEST_F(TweenTest, MoveAxisKeepsTheOtherAxesAndCallbacksRun) {
    GameObject& knife = GameObject::Create("knife");
    knife.transform().SetPosition({1, 5, 2});
    int updates = 0;
    Tweens::MoveY(knife.transform(), 0, 0.15f).OnUpdate([&] { ++updates; });
    Step(3);
    // The tween writes only y, so an x changed while it runs must survive to the end.
    knife.transform().SetPosition({3, knife.transform().position().y, 2});  // someone else moves x
    Step(10);
    EXPECT_EQ(knife.transform().position(), Vector3(3, 0, 2));
    EXPECT_TRUE(updates == 9 || updates == 10) << updates;  // 0.15 s at 60 fps, give or take rounding
}

TEST_F(TweenTest, DelayedAndYoyoLoops) {
    float v = 0;
    // The timeline in frames: 30 of delay at 0, 30 up to 1, 30 back to 0. The checks fall at 30,
    // 60, 75 and 105, the last one after the end, where the value rests at the start because the
    // second loop ran backwards.
    Tweens::Float(0, 1, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo);
    Step(30);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
    Step(30);
    EXPECT_NEAR(v, 1.0f, 1e-4f);
    Step(15);
    EXPECT_NEAR(v, 0.5f, 1e-3f);
    Step(30);
    EXPECT_NEAR(v, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace fb
