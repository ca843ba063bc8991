#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace fb::test {
namespace {

enum class Ending { Deactivate, Destroy, DisableCollider, DestroyInCallback };

/// Destroys its object when its trigger is first entered.
struct SelfDestruct : Component {
    void OnTriggerStay(Collider&) override { GameObject::Destroy(&gameObject()); }
};

class ContactLifetimeTest : public PhysicsTest, public testing::WithParamInterface<Ending> {};

TEST_P(ContactLifetimeTest, LeavingEndsTriggerContactsWithoutCallingTheDepartedSide) {
    auto& zone = Box("zone", {0, 0, 0}, {4, 4, 4});
    zone.SetIsTrigger(true);
    Watch(zone.gameObject());
    auto& ball = Sphere("ball", {0, 0, 0});
    Watch(ball.gameObject());
    Ref<GameObject> gone = &ball.gameObject();
    Steps(3);
    ASSERT_EQ(Count("zone enter ball"), 1);
    ASSERT_EQ(Count("zone stay ball"), 2);

    events.clear();
    switch (GetParam()) {
        case Ending::Deactivate:
            ball.gameObject().SetActive(false);
            break;
        case Ending::Destroy:
            GameObject::Destroy(&ball.gameObject());
            break;
        case Ending::DisableCollider:
            ball.SetEnabled(false);
            break;
        case Ending::DestroyInCallback:
            ball.gameObject().AddComponent<SelfDestruct>();
            break;
    }
    Steps(5);
    EXPECT_EQ(Count("zone exit ball"), 1);
    // Only a disabled collider's still active object hears of it; the others are gone or inactive.
    EXPECT_EQ(Count("ball exit zone"), GetParam() == Ending::DisableCollider ? 1 : 0);
    EXPECT_EQ(Count("zone stay ball"), GetParam() == Ending::DestroyInCallback ? 1 : 0);
    EXPECT_EQ(Count("ball stay zone"), GetParam() == Ending::DestroyInCallback ? 1 : 0);
    EXPECT_EQ(gone == nullptr, GetParam() == Ending::Destroy || GetParam() == Ending::DestroyInCallback);

    if (GetParam() == Ending::Deactivate || GetParam() == Ending::DisableCollider) {
        events.clear();
        ball.gameObject().SetActive(true);
        ball.SetEnabled(true);
        Steps(2);
        EXPECT_EQ(Count("zone enter ball"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, ContactLifetimeTest,
                         testing::Values(Ending::Deactivate, Ending::Destroy, Ending::DisableCollider,
                                         Ending::DestroyInCallback));

/// Destroys the other object as soon as it is hit.
struct Smash : Component {
    void OnCollisionEnter(const Collision& c) override { GameObject::Destroy(c.gameObject); }
};

class BodyLifetimeTest : public PhysicsTest {};

TEST_F(BodyLifetimeTest, DestroyingASupportWakesWhatRestedOnItAndStopsItsContacts) {
    auto& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& shelf = Box("shelf", {0, 2, 0}, {2, 0.2f, 2});
    shelf.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& crate = Box("crate", {0, 2.6f, 0});
    Rigidbody& rb = crate.gameObject().AddComponent<Rigidbody>();
    Watch(crate.gameObject());
    // It sleeps two seconds after the shelf does.
    Steps(300);
    ASSERT_TRUE(rb.IsSleeping());
    ASSERT_EQ(Count("crate collide shelf"), 1);

    GameObject::Destroy(&shelf.gameObject());
    Steps(100);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
    EXPECT_EQ(Count("crate collide floor"), 1);
    (void)floor;
}

TEST_F(BodyLifetimeTest, DestroyingTheOtherInsideTheCallbackIsSafe) {
    // The floor's collider is older, so the floor's side of a contact is called first.
    for (bool floorSmashes : {true, false}) {
        SCOPED_TRACE(floorSmashes ? "floor smashes balls" : "first ball smashes the floor");
        events.clear();
        Ref<GameObject> floor = &Box("floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject();
        Watch(*floor);
        if (floorSmashes) floor->AddComponent<Smash>();
        std::vector<Ref<Rigidbody>> balls;
        for (int i = 0; i < 3; ++i) {
            auto& ball = Sphere("ball", {2.0f * i, 1.0f + i, 0}, 0.25f);
            balls.push_back(&ball.gameObject().AddComponent<Rigidbody>());
            if (!floorSmashes) ball.gameObject().AddComponent<Smash>();
            Watch(ball.gameObject());
        }
        Steps(100);
        if (floorSmashes) {
            // Each ball is marked for destruction before its own side is called: it hears nothing.
            EXPECT_EQ(Count("floor collide ball"), 3);
            EXPECT_EQ(Count("ball collide floor"), 0);
            EXPECT_TRUE(floor);
            for (auto& b : balls) EXPECT_FALSE(b);
            GameObject::Destroy(floor.get());
        } else {
            // The first ball to land takes the floor away; all three fall on.
            EXPECT_EQ(Count("floor collide ball"), 1);
            EXPECT_EQ(Count("ball collide floor"), 1);
            EXPECT_FALSE(floor);
            for (auto& b : balls) {
                ASSERT_TRUE(b);
                EXPECT_LT(b->position().y, -5.0f);
            }
        }
        Step();
    }
}

}  // namespace
}  // namespace fb::test
