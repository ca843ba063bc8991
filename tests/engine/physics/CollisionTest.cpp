/*
 * Shoots a ball at a static floor and checks what each side is told about the contact: impulse,
 * relative velocity, normal and the other's body. Gravity is off, so the ball's speed at impact is
 * the speed it was given. Watched objects add their callbacks to hits and events, which the tests
 * read after stepping.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace fb::test {
namespace {

class CollisionTest : public PhysicsTest {
protected:
    /// A 2 kg ball of radius 0.25 shot down at a static floor (top at y = 0), without gravity.
    ContactLog::Hit Drop(float speed) {
        // Cleared for each drop, so the counts checked afterwards cover this drop alone.
        hits.clear();
        events.clear();
        Physics::SetGravity(Vector3::zero());
        auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        Watch(floor.gameObject());
        auto& ball = Sphere("ball", {0, 0.6f, 0}, 0.25f);
        Watch(ball.gameObject());
        auto& rb = ball.gameObject().AddComponent<Rigidbody>();
        rb.SetMass(2);
        rb.SetVelocity({0, -speed, 0});
        Steps(40);
        // Stays empty if the ball reported no hit, which the caller's checks then catch.
        ContactLog::Hit ballSide{};
        for (auto& h : hits)
            if (h.receiver == "ball") ballSide = h;
        GameObject::Destroy(&floor.gameObject());
        GameObject::Destroy(&ball.gameObject());
        // Lets the destroys take effect before the next drop builds a floor and ball in the same
        // place.
        Step();
        return ballSide;
    }
};

TEST_F(CollisionTest, ImpulseGrowsWithSpeedAndMatchesTheMomentumStopped) {
    float previous = 0;
    for (float speed : {1.0f, 3.0f, 6.0f, 12.0f}) {
        SCOPED_TRACE(speed);
        ContactLog::Hit hit = Drop(speed);
        ASSERT_EQ(Count("ball collide floor"), 1);
        ASSERT_EQ(Count("floor collide ball"), 1);
        // The floor pushes the ball up; without bounce the impulse is about the momentum, m v.
        EXPECT_GT(hit.impulse.y, previous);
        // At speed 3 the momentum is 2 * 3 = 6, and the impulse may differ from it by a quarter,
        // 1.5.
        EXPECT_NEAR(hit.impulse.y, 2.0f * speed, 0.25f * 2.0f * speed);
        EXPECT_NEAR(hit.impulse.x, 0, 1e-3f);
        // Velocity of the other relative to the receiver: 0 - (-speed) for the ball. The floor
        // sees the opposite sign.
        EXPECT_NEAR(hit.relativeVelocity.y, speed, 1e-3f);
        EXPECT_EQ(hit.other, "floor");
        // Empty because the floor has no Rigidbody.
        EXPECT_EQ(hit.rigidbody, "");
        ASSERT_FALSE(hit.contacts.empty());
        for (auto& c : hit.contacts) {
            EXPECT_LT((c.normal - Vector3::up()).magnitude(), 1e-3f);
            EXPECT_NEAR(c.point.y, 0, 0.1f);
            EXPECT_NEAR(c.point.x, 0, 0.01f);
        }
        previous = hit.impulse.y;
    }
}

TEST_F(CollisionTest, TheOtherSideSeesTheOppositeImpulseAndTheBody) {
    Physics::SetGravity(Vector3::zero());
    auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Watch(floor.gameObject());
    auto& ball = Sphere("ball", {0, 0.6f, 0}, 0.25f);
    auto& rb = ball.gameObject().AddComponent<Rigidbody>();
    rb.SetVelocity({0, -5, 0});
    Steps(30);
    // Just the floor is watched, so one contact gives one hit.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].receiver, "floor");
    EXPECT_EQ(hits[0].rigidbody, "ball");
    EXPECT_LT(hits[0].impulse.y, -4.0f);
    EXPECT_NEAR(hits[0].relativeVelocity.y, -5.0f, 1e-3f);
    EXPECT_LT((hits[0].contacts.at(0).normal - Vector3::down()).magnitude(), 1e-3f);
    // Resting on it afterwards is the same contact: no second enter.
    Steps(30);
    EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
}  // namespace fb::test
