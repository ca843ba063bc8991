/*
 * Moves a ball and a trigger box past each other in several ways and checks what their objects are
 * told about it. The tests watch objects, step the simulation and then read the events list, whose
 * lines have the form "receiver enter other". One parameterised test runs the same pass for each
 * kind of mover, and a separate test covers a collider that sits on a child of a body.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace fb::test {
namespace {

/// Moves its object along x by speed each frame.
struct Slide : Component {
    float speed = 0;
    void Update() override { transform().Translate({speed * Time::deltaTime(), 0, 0}, Space::World); }
};

class TriggerTest : public PhysicsTest {
protected:
    /// Checks that side's lines are: one enter, at least one stay, one exit, in that order.
    void ExpectEnterStayExit(const std::string& receiver, const std::string& other) {
        std::vector<std::string> seen;
        // The trailing space makes the whole name match, so "ball" would not pick up lines of an
        // object called "ball2".
        for (auto& e : events)
            if (e.rfind(receiver + " ", 0) == 0) seen.push_back(e);
        // A failed ASSERT returns from this helper only, not from the calling test, and it keeps
        // front() and back() off an empty list.
        ASSERT_GE(seen.size(), 3u) << receiver;
        EXPECT_EQ(seen.front(), receiver + " enter " + other);
        EXPECT_EQ(seen.back(), receiver + " exit " + other);
        for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], receiver + " stay " + other);
    }
};

enum class Mover { TweenedStatic, TweenedKinematic, SlidingDynamic, MovingTrigger };

class TriggerPassTest : public TriggerTest, public testing::WithParamInterface<Mover> {};

TEST_P(TriggerPassTest, EnterStayExitArriveInOrderAsAnObjectPassesThrough) {
    auto& zone = Box("zone", {0, 0, 0}, {2, 2, 2});
    zone.SetIsTrigger(true);
    Watch(zone.gameObject());
    auto& ball = Sphere("ball", {-4, 0, 0}, 0.5f);
    Watch(ball.gameObject());
    switch (GetParam()) {
        case Mover::TweenedStatic:
            // Covers 8 units in 2 seconds; linear easing holds that at 4 units per second, the
            // speed of the other movers, so one tolerance fits them all.
            Tweens::MoveX(ball.transform(), 4, 2.0f).SetEase(Ease::Linear);
            break;
        case Mover::TweenedKinematic:
            ball.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
            Tweens::MoveX(ball.transform(), 4, 2.0f).SetEase(Ease::Linear);
            break;
        case Mover::SlidingDynamic: {
            auto& rb = ball.gameObject().AddComponent<Rigidbody>();
            // With gravity on, the ball would drop while it crosses and could miss the zone.
            rb.SetUseGravity(false);
            rb.SetVelocity({4, 0, 0});
            break;
        }
        case Mover::MovingTrigger:
            // The zone sweeps over a resting ball instead.
            zone.transform().SetPosition({4, 0, 0});
            ball.transform().SetPosition({0, 0, 0});
            zone.gameObject().AddComponent<Slide>().speed = -4;
            break;
    }
    // Zero lies outside the tolerance around 1.5, so an event that never arrives also fails the
    // gap checks.
    float enterGap = 0, exitGap = 0;
    size_t seen = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        float gap = std::fabs(ball.transform().position().x - zone.transform().position().x);
        // seen carries over between frames, so each event is paired with the gap at the end of the
        // frame that reported it.
        for (; seen < events.size(); ++seen) {
            if (events[seen] == "zone enter ball") enterGap = gap;
            if (events[seen] == "zone exit ball") exitGap = gap;
        }
    }
    ExpectEnterStayExit("zone", "ball");
    ExpectEnterStayExit("ball", "zone");
    // Overlap begins and ends at a gap of 1.5 (box half size 1 + radius 0.5), give or take the
    // travel of a step and of the frame that reports it.
    EXPECT_NEAR(enterGap, 1.5f, 0.25f);
    EXPECT_NEAR(exitGap, 1.5f, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassTest,
                         testing::Values(Mover::TweenedStatic, Mover::TweenedKinematic, Mover::SlidingDynamic,
                                         Mover::MovingTrigger));

TEST_F(TriggerTest, ContactsReachTheBodyObjectOfAChildCollider) {
    GameObject& body = Make("body", {0, 0, 0});
    auto& rb = body.AddComponent<Rigidbody>();
    // Kinematic, so that the body and its hand stay in place and the hand keeps overlapping the
    // item.
    rb.SetIsKinematic(true);
    Watch(body);
    auto& hand = Make("hand", {0, 0, 5}, &body.transform()).AddComponent<SphereCollider>();
    hand.SetIsTrigger(true);
    Watch(hand.gameObject());
    auto& item = Box("item", {0, 0, 5});
    Watch(item.gameObject());
    Steps(2);
    EXPECT_EQ(Count("hand enter item"), 1);
    EXPECT_EQ(Count("body enter item"), 1);
    EXPECT_EQ(Count("item enter hand"), 1);
    EXPECT_EQ(hand.attachedRigidbody(), &rb);
    // The two sides differ: hand and body are both told about the item, but the item is told only
    // of the object that carries the collider.
    EXPECT_EQ(Count("item enter body"), 0);
}

}  // namespace
}  // namespace fb::test
