/*
 * Checks keyframe evaluation alone, then an Animator that plays clips on a small object hierarchy.
 * A track gives a value for a time, a clip groups tracks by target path and property, and the
 * animator maps state names to clips and triggers to states. Step() advances time by 1/60 s a
 * frame, so the expected poses follow from the number of frames stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace fb {
namespace {

using AnimatorTest = test::EngineTest;

// A key's ease shapes the segment that ends at it. Time 1.75 is half way from 1.5 to 2.0, so
// InQuad gives 0.5 squared, 0.25, and y is 4 * 0.25 = 1 while x stays 2. Before the first key and
// after the last the end values hold, and a track without keys gives zero.
TEST(AnimationTrackTest, EasesBetweenKeysAndHoldsBeyondThem) {
    AnimationTrack track;
    track.keys = {{0.5f, {0, 0, 0}}, {1.5f, {2, 0, 0}, Ease::Linear}, {2.0f, {2, 4, 0}, Ease::InQuad}};
    struct Case {
        float time;
        Vector3 value;
    } cases[] = {
        {-1.0f, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {1.0f, {1, 0, 0}}, {1.5f, {2, 0, 0}},
        {1.75f, {2, 1, 0}},  // InQuad at half way: a quarter
        {2.0f, {2, 4, 0}},  {9.0f, {2, 4, 0}},
    };
    for (const Case& c : cases) {
        Vector3 v = track.Evaluate(c.time);
        EXPECT_NEAR((v - c.value).magnitude(), 0.0f, 1e-5f) << "at " << c.time;
    }
    EXPECT_EQ(AnimationTrack{}.Evaluate(1.0f), Vector3::zero());
}

// A button: its cap sits at rest (default state) and dips 0.2 down and back in 0.2 s when pressed.
std::shared_ptr<AnimationClip> Clip(const char* name, std::vector<AnimationTrack> tracks, bool loop = false) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->tracks = std::move(tracks);
    c->loop = loop;
    return c;
}

// Borrowed pointers into the scene; they are good for as long as the root object lives.
struct Button {
    GameObject* root;
    Transform* cap;
    Animator* animator;
};

Button MakeButton() {
    GameObject& root = GameObject::Create("button");
    GameObject& cap = GameObject::Create("Cap");
    // Tracks find their target by path below the animator's object, so the cap must be a child
    // named "Cap". An empty path means the root itself.
    cap.transform().SetParent(&root.transform(), false);
    auto& animator = root.AddComponent<Animator>();
    // No call names a default state: idle, added first, is the one the animator starts in and
    // returns to.
    animator.AddState("idle", Clip("idle", {{"Cap", AnimatedProperty::LocalPosition, {{0, {0, 0, 0}}}}}));
    animator.AddState("press", Clip("press", {{"Cap", AnimatedProperty::LocalPosition,
                                               {{0, {0, 0, 0}}, {0.1f, {0, -0.2f, 0}, Ease::Linear},
                                                {0.2f, {0, 0, 0}, Ease::Linear}}},
                                              {"", AnimatedProperty::LocalScale, {{0, {1, 1, 1}}, {0.2f, {1, 1, 1}}}}}));
    animator.AddTrigger("action", "press");
    return {&root, &cap.transform(), &animator};
}

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceAndHandsBackToTheDefault) {
    Button b = MakeButton();
    Step();
    EXPECT_EQ(b.animator->currentState(), "idle");
    b.animator->SetTrigger("action");
    // The trigger switches state at once, without waiting for a frame.
    EXPECT_EQ(b.animator->currentState(), "press");
    Step(3);  // 0.05 s in
    EXPECT_NEAR(b.cap->localPosition().y, -0.1f, 1e-3f);
    // Pressed again mid-way: it starts over at once.
    b.animator->SetTrigger("action");
    EXPECT_NEAR(b.animator->stateTime(), 0.0f, 1e-6f);
    Step(6);  // the bottom of the dip
    EXPECT_NEAR(b.cap->localPosition().y, -0.2f, 1e-3f);
    // 13 frames since the restart are about 0.217 s, past the 0.2 s clip.
    Step(7);  // past the end: back at rest, the default state again
    EXPECT_NEAR(b.cap->localPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(b.animator->currentState(), "idle");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(AnimatorTest, LoopsHoldsAndWarnsOnceForWhatIsMissing) {
    GameObject& go = GameObject::Create("spinner");
    auto& animator = go.AddComponent<Animator>();
    animator.AddState("spin", Clip("spin",
                                   {{"", AnimatedProperty::LocalEulerAngles,
                                     {{0, {0, 0, 0}}, {1.0f, {0, 90, 0}, Ease::Linear}}},
                                    {"Nowhere", AnimatedProperty::LocalScale, {{0, {2, 2, 2}}}}},
                                   true));
    Step(90);  // 1.5 s: half way through the second round
    // 1.5 s wraps to 0.5 s, half of the 90 degree turn. One frame turns 1.5 degrees, so the
    // tolerance would catch a single frame of drift.
    EXPECT_NEAR(go.transform().localEulerAngles().y, 45.0f, 0.5f);
    animator.SetTrigger("missing");
    animator.SetTrigger("missing");
    animator.Play("nothing");
    // One warning each: the missing child (once, though the state started once), the trigger, the state.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
    // An unknown trigger or state leaves the playing state alone.
    EXPECT_EQ(animator.currentState(), "spin");
}

// The original has already run a frame before it is copied. If the copy kept hold of the
// original's cap, the dip would show on b.cap instead of copyCap.
TEST_F(AnimatorTest, ACloneAnimatesItsOwnChildren) {
    Button b = MakeButton();
    Step();
    GameObject& copy = GameObject::Instantiate(*b.root);
    Step();
    Transform* copyCap = copy.transform().Find("Cap");
    ASSERT_NE(copyCap, nullptr);
    copy.GetComponent<Animator>()->SetTrigger("action");
    Step(6);
    EXPECT_NEAR(copyCap->localPosition().y, -0.2f, 1e-3f);
    EXPECT_NEAR(b.cap->localPosition().y, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace fb
