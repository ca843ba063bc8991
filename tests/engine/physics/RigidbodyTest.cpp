#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/tween/Tween.h"

namespace fb::test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    Rigidbody& Crate(Vector3 position) {
        auto& box = Box("crate", position);
        return box.gameObject().AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, KinematicSwitchTakesEffectBothWays) {
    Rigidbody& rb = Crate({0, 5, 0});
    rb.SetIsKinematic(true);
    Steps(25);
    EXPECT_NEAR(rb.position().y, 5.0f, 1e-6f);

    rb.SetIsKinematic(false);
    Steps(25);  // half a second of free fall: about 1.2 m
    float fallen = 5.0f - rb.position().y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_LT(rb.velocity().y, -4.0f);

    rb.SetIsKinematic(true);
    float held = rb.position().y;
    Steps(25);
    EXPECT_NEAR(rb.position().y, held, 1e-6f);
    EXPECT_TRUE(rb.velocity() == Vector3::zero());

    // A kinematic body follows its transform: a tween carries it, and it reports that motion.
    Tweens::MoveX(rb.transform(), 3, 1.0f).SetEase(Ease::Linear);
    Steps(25);
    // Frames (60 Hz) and steps (50 Hz) interleave: a step sweeps one or two frames of the tween.
    EXPECT_GT(rb.velocity().x, 2.0f);
    EXPECT_LT(rb.velocity().x, 5.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(rb.position() + Vector3(0, 5, 0), Vector3::down()), hit));
    EXPECT_EQ(hit.rigidbody, &rb);

    // Dynamic again: it starts from rest and lands on the floor.
    rb.SetIsKinematic(false);
    Steps(150);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    Physics::SetGravity(Vector3::zero());
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step, for 4 units on a 2 kg body
    };
    const Case cases[] = {{ForceMode::Force, 4.0f / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 4.0f * 0.02f},
                          {ForceMode::Impulse, 4.0f / 2.0f},
                          {ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody& rb = Crate({0, 20, 0});
        rb.SetMass(2);
        rb.SetAngularDrag(0);
        Steps(1);
        rb.AddForce({4, 0, 0}, c.mode);
        rb.AddTorque({0, 4, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
        Steps(3);  // applied once only
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f);
        EXPECT_GT(rb.angularVelocity().y, 0.0f);
        GameObject::Destroy(&rb.gameObject());
        Step();
    }
}

TEST_F(RigidbodyTest, ChildCollidersMoveAsOneCompoundBody) {
    Physics::SetGravity(Vector3::zero());
    GameObject& root = Make("dumbbell", {0, 10, 0});
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.SetAngularDrag(0);
    Make("left", {-1, 10, 0}, &root.transform()).AddComponent<SphereCollider>();
    Make("right", {1, 10, 0}, &root.transform()).AddComponent<SphereCollider>();
    Steps(1);
    EXPECT_LT((rb.worldCenterOfMass() - Vector3(0, 10, 0)).magnitude(), 1e-4f);

    rb.SetAngularVelocity({0, 0, 1});
    EXPECT_LT((rb.GetPointVelocity({1, 10, 0}) - Vector3(0, 1, 0)).magnitude(), 1e-4f);
    Steps(25);
    // Half a second at 1 rad/s: both spheres swung about the middle.
    float angle = 0.5f;
    RaycastHit hit;
    Vector3 rightNow{std::cos(angle), 10 + std::sin(angle), 0};
    ASSERT_TRUE(Physics::Raycast(Ray(rightNow + Vector3(0, 0, -5), Vector3::forward()), hit));
    EXPECT_EQ(hit.collider->name(), "right");
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(root.transform().eulerAngles().z, angle * Mathf::Rad2Deg, 0.5f);
}

// The centre of mass read right after a collider change (a fresh body, a new mesh) is that of
// the new shape, not of the one simulated last step: a broken piece leaves from its own middle.
TEST_F(RigidbodyTest, CentreOfMassFollowsColliderChangesAtOnce) {
    Physics::SetGravity(Vector3::zero());
    GameObject& go = Make("piece", {2, 1, 0});
    Rigidbody& rb = go.AddComponent<Rigidbody>();
    auto& mesh = go.AddComponent<MeshCollider>();
    mesh.SetConvex(true);
    auto off = MeshGen::Box({1, 1, 1});
    std::vector<Vector3> moved = off->vertices();
    for (Vector3& v : moved) v += Vector3(0.5f, 0, 0);
    off->SetVertices(moved);
    off->RecalculateBounds();
    mesh.SetMesh(off);
    EXPECT_LT((rb.worldCenterOfMass() - Vector3(2.5f, 1, 0)).magnitude(), 1e-4f) << "a body not stepped yet";
    Steps(1);
    mesh.SetMesh(MeshGen::Box({1, 1, 1}));
    EXPECT_LT((rb.worldCenterOfMass() - Vector3(2, 1, 0)).magnitude(), 1e-4f) << "a new mesh this frame";
}

TEST_F(RigidbodyTest, SleepsOnTheFloorAndWakesWhenTeleported) {
    Rigidbody& rb = Crate({0, 0.6f, 0});
    Steps(200);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(rb.position().y, 0.5f, 0.01f);
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());

    // Moving the transform of a sleeping dynamic body teleports and wakes it.
    rb.transform().SetPosition({3, 4, 0});
    Steps(1);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_NEAR(rb.position().x, 3.0f, 1e-4f);
    EXPECT_LT(rb.position().y, 4.0f);
}

TEST_F(RigidbodyTest, AnInactiveBodyKeepsItsVelocityForItsReturn) {
    Physics::SetGravity(Vector3::zero());
    Rigidbody& rb = Crate({0, 10, 0});
    rb.SetVelocity({2, 0, 0});
    Steps(5);
    rb.gameObject().SetActive(false);
    Vector3 parked = rb.position();
    Steps(5);
    EXPECT_TRUE(rb.position() == parked);
    rb.gameObject().SetActive(true);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-4f);
    Steps(5);
    EXPECT_NEAR(rb.position().x, parked.x + 0.2f, 1e-3f);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    Rigidbody& rb = Crate({0, 5, 0});
    rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb.AddForce({0, 0, 50}, ForceMode::Impulse);
    rb.AddTorque({10, 10, 10}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(rb.position().y, 5.0f, 1e-5f);
    EXPECT_GT(rb.position().z, 1.0f);
    EXPECT_TRUE(rb.rotation() == Quaternion::identity());
}

}  // namespace
}  // namespace fb::test
