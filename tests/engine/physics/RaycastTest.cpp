/*
 * Tests ray queries against a row of colliders along +z, whose front faces lie at known distances.
 * SetUp places the row, and the tests then change layers, enabled state, transforms or ray origins
 * and compare the hit with values worked out by hand. None of the colliders has a rigid body, and
 * the queries are made without waiting for a physics step after a change. The last test starts the
 * engine again without physics to separate scene queries from a collider's own ray test.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace fb::test {
namespace {

class RaycastTest : public PhysicsTest {
protected:
    // Along +z from the origin: one collider of each kind, nearest first.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("box", {0, 0, 2}).gameObject().layer = 8;        // front face at z = 1.5
        Sphere("sphere", {0, 0, 4}).gameObject().layer = 9;  // z = 3.5
        auto& cap = Make("capsule", {0, 0, 6}).AddComponent<CapsuleCollider>();
        cap.SetDirection(2);                                                      // along z: cap at z = 5
        Box("ignored", {0, 0, 8}).gameObject().layer = LayerMask::IgnoreRaycast;  // z = 7.5
        Box("trigger", {0, 0, 10}).SetIsTrigger(true);                            // z = 9.5
    }
    Collider* Find(const std::string& name) {
        // The box has half sizes 1, 1 and 6 around z = 6, so it spans z = 0 to 12 and takes in the
        // whole row. Overlap queries leave out disabled colliders, so a name must be looked up
        // while its collider is still enabled. Callers use the result unchecked, so the name has
        // to exist.
        for (Collider* c : Physics::OverlapBox({0, 0, 6}, {1, 1, 6}))
            if (c->name() == name) return c;
        return nullptr;
    }
};

TEST_F(RaycastTest, NearestColliderOnTheMaskSkippingDisabledAndInactive) {
    struct Case {
        const char* label;
        std::vector<std::string> disabled, inactive;
        int mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    const int all = Physics::AllLayers;
    // Expected distances are the front faces noted in SetUp. With the first three colliders
    // disabled, the default mask passes over the face at 7.5 and reports the trigger at 9.5, which
    // also shows that triggers are hit; the full mask stops at 7.5. A reach of 1.4 ends just short
    // of the box at 1.5.
    const Case cases[] = {
        {"nearest", {}, {}, Physics::DefaultRaycastLayers, Physics::Infinity, "box", 1.5f},
        {"disabled box", {"box"}, {}, Physics::DefaultRaycastLayers, Physics::Infinity, "sphere", 3.5f},
        {"inactive box", {}, {"box"}, Physics::DefaultRaycastLayers, Physics::Infinity, "sphere", 3.5f},
        {"layers 8, 9 masked", {}, {}, ~LayerMask::GetMask({8, 9}), Physics::Infinity, "capsule", 5.0f},
        {"ignore-raycast layer skipped",
         {"box", "sphere", "capsule"},
         {},
         Physics::DefaultRaycastLayers,
         Physics::Infinity,
         "trigger",
         9.5f},
        {"ignore-raycast layer on request", {"box", "sphere", "capsule"}, {}, all, Physics::Infinity, "ignored", 7.5f},
        {"only layer 9", {}, {}, LayerMask::GetMask({9}), Physics::Infinity, "sphere", 3.5f},
        {"too short", {}, {}, all, 1.4f, nullptr, 0},
        {"nothing on the mask", {}, {}, LayerMask::GetMask({LayerMask::Water}), Physics::Infinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The pointers are collected before anything is switched off and kept for the restore
        // below, because Find could not look up a disabled collider again.
        std::vector<Collider*> off;
        std::vector<GameObject*> hidden;
        for (auto& n : c.disabled) off.push_back(Find(n));
        for (auto& n : c.inactive) hidden.push_back(&Find(n)->gameObject());
        for (Collider* col : off) col->SetEnabled(false);
        for (GameObject* go : hidden) go->SetActive(false);

        RaycastHit hit;
        bool got = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, c.maxDistance, c.mask);
        // A mismatch leaves the test here, so hit is read only after a query that found what the
        // case expects.
        ASSERT_EQ(got, c.expected != nullptr);
        if (got) {
            EXPECT_EQ(hit.collider->name(), c.expected);
            EXPECT_EQ(hit.gameObject, &hit.collider->gameObject());
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_TRUE(hit.point == Vector3(0, 0, c.distance));
            EXPECT_TRUE(hit.normal == Vector3(0, 0, -1));
            EXPECT_EQ(hit.rigidbody, nullptr);
        }
        // The cases share one scene, so each must hand it on complete; otherwise a later case
        // would see the wrong nearest collider.
        for (Collider* col : off) col->SetEnabled(true);
        for (GameObject* go : hidden) go->SetActive(true);
    }
}

TEST_F(RaycastTest, RaycastAllIsSortedAndARayStartingInsideMissesThatShape) {
    // The full mask is needed to get "ignored" into the list. The order checked is by distance,
    // from 1.5 to 9.5.
    auto hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, Physics::AllLayers);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->name());
    EXPECT_EQ(names, (std::vector<std::string>{"box", "sphere", "capsule", "ignored", "trigger"}));

    // From the sphere's centre: the sphere itself is not hit, the capsule is next.
    RaycastHit hit;
    // The ray starts at z = 4 and the capsule's cap begins at z = 5, hence a distance of 1.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 4}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->name(), "capsule");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, HitsFollowParentsTweensAndScale) {
    GameObject& holder = Make("holder", {5, 0, 0});
    // Given in world space, so the child's local offset from the holder is (0, 0, 3). The ray from
    // y = 10 meets its top at 0.5 after 9.5.
    auto& child = Make("child", {5, 0, 3}, &holder.transform()).AddComponent<BoxCollider>();
    Ray down({5, 10, 3}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_EQ(hit.collider, &child);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // The parent slides away under a tween: the child's collider goes with it.
    Tweens::Move(holder.transform(), {-5, 0, 0}, 0.5f);
    // Counts frames, not physics steps: 40 frames at 60 Hz are 0.67 s, enough for the 0.5 s tween
    // to finish.
    Step(40);
    EXPECT_FALSE(Physics::Raycast(down));
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 10, 3}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, &child);

    // Scaling the parent scales the box (half height 0.5 → 1.5) and moves the child's centre.
    holder.transform().SetLocalScale({1, 3, 3});
    // The local offset z = 3 is scaled to 9, so the ray moves there. The top is now at 1.5, giving
    // 10 - 1.5 = 8.5. No frame runs after the scaling, so the query has to pick up the new
    // transform by itself.
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 10, 9}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, &child);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
    EXPECT_NEAR(child.bounds().extents.y, 1.5f, 1e-5f);
}

TEST_F(RaycastTest, ShapesGiveExactPointsAndNormals) {
    struct Case {
        const char* label;
        Ray ray;
        const char* expected;
        Vector3 point, normal;
    };
    // A rotated box and a capsule lying along x, away from the row on +z.
    auto& tilted = Box("tilted", {10, 0, 0}, {2, 2, 2});
    tilted.transform().SetRotation(Quaternion::Euler(0, 0, 45));
    auto& lying = Make("lying", {0, 10, 0}).AddComponent<CapsuleCollider>();
    lying.SetDirection(0);
    lying.SetHeight(4);
    lying.SetRadius(0.5f);
    const float s = std::sqrt(2.0f);
    // Turned by 45 degrees, the box of size 2 has its top edge at y = sqrt(2) above x = 10; half a
    // unit to the left the face is 0.5 lower, about 0.914. The capsule of height 4 ends at x = 2,
    // caps included. On the sphere of radius 0.5, a ray at height 0.3 hits at x = sqrt(0.25 -
    // 0.09) = 0.4, and dividing (0.4, 0.3) by the radius gives the normal (0.8, 0.6).
    const Case cases[] = {
        {"tilted box face", Ray({9.5f, 5, 0}, {0, -1, 0}), "tilted", {9.5f, s - 0.5f, 0}, {-0.7071f, 0.7071f, 0}},
        {"capsule side", Ray({1, 15, 0}, {0, -1, 0}), "lying", {1, 10.5f, 0}, {0, 1, 0}},
        {"capsule cap", Ray({5, 10, 0}, {-1, 0, 0}), "lying", {2, 10, 0}, {1, 0, 0}},
        {"box face off centre", Ray({0, 0.25f, -3}, {0, 0, 1}), "box", {0, 0.25f, 1.5f}, {0, 0, -1}},
        {"sphere from the side", Ray({3, 0.3f, 4}, {-1, 0, 0}), "sphere", {0.4f, 0.3f, 4}, {0.8f, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit));
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_LT((hit.point - c.point).magnitude(), 1e-4f);
        EXPECT_LT((hit.normal - c.normal).magnitude(), 1e-3f);
    }
}

TEST_F(RaycastTest, QueriesWithoutPhysicsHitNothingAndWarnOnce) {
    EngineConfig config;
    config.dataDir = dataDir;
    Engine::Init(config);  // this time without Physics::Install
    Box("lonely", {0, 0, 2});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 2}, Vector3::one()).empty());
    // Two queries were made, yet one warning is expected: it is given once, not per call.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    // The collider itself still answers.
    RaycastHit hit;
    auto* box = FindObjectOfType<BoxCollider>();
    ASSERT_NE(box, nullptr);
    // This asks the collider directly, with a reach of 10, so it needs no installed physics
    // system.
    ASSERT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace fb::test
