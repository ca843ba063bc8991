/*
 * Checks collider geometry in world space and the arithmetic of layer masks. The shapes are sized
 * in local units on scaled and turned objects, so the expected points and bounds show that the
 * transform is applied to both. The closest point is asked of the collider and of Physics, which
 * must agree.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"

namespace fb::test {
namespace {

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, ClosestPointAndBoundsFollowTheScaledShape) {
    // Each shape sits at (10, 0, 0) on an object scaled by 2 and turned 90 degrees about y.
    auto place = [&](const char* name) -> GameObject& {
        GameObject& go = Make(name, {10, 0, 0});
        go.transform().SetLocalScale({2, 2, 2});
        go.transform().SetRotation(Quaternion::Euler(0, 90, 0));
        return go;
    };
    auto& box = place("box").AddComponent<BoxCollider>();
    box.SetSize({1, 1, 2});  // world: 4 along x (local z turned), 2 along y and z
    auto& ball = place("ball").AddComponent<SphereCollider>();
    ball.SetRadius(0.5f);  // world radius 1
    auto& pill = place("pill").AddComponent<CapsuleCollider>();
    pill.SetDirection(2);  // local z, world x
    pill.SetRadius(0.25f);
    // The height includes the round ends: 2 scaled by 2 reaches from x = 8 to 12, so a query at x
    // = 20 lands on 12.
    pill.SetHeight(2);  // world: radius 0.5, 4 long
    struct Case {
        const Collider* collider;
        Vector3 query, closest;
        Vector3 boundsSize;
    };
    const Case cases[] = {
        {&box, {20, 0, 0}, {12, 0, 0}, {4, 2, 2}},
        {&box, {10.5f, 0.2f, 0.1f}, {10.5f, 0.2f, 0.1f}, {4, 2, 2}},  // inside: the point itself
        {&box, {10, 5, 5}, {10, 1, 1}, {4, 2, 2}},
        {&ball, {10, 0, 5}, {10, 0, 1}, {2, 2, 2}},
        {&ball, {10.2f, 0, 0}, {10.2f, 0, 0}, {2, 2, 2}},
        {&pill, {20, 0, 0}, {12, 0, 0}, {4, 1, 1}},
        {&pill, {11, 3, 0}, {11, 0.5f, 0}, {4, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider->name());
        EXPECT_LT((c.collider->ClosestPoint(c.query) - c.closest).magnitude(), 1e-4f);
        EXPECT_LT((Physics::ClosestPoint(c.query, *c.collider) - c.closest).magnitude(), 1e-4f);
        Bounds b = c.collider->bounds();
        EXPECT_LT((b.center - Vector3(10, 0, 0)).magnitude(), 1e-4f);
        EXPECT_LT((b.size() - c.boundsSize).magnitude(), 1e-4f);
    }
    box.SetEnabled(false);
    // A disabled collider reports empty bounds instead of its last ones.
    EXPECT_EQ(box.bounds().size(), Vector3::zero());
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    // Layers 0, 4 and 31 set their bits, while 32 and -1 lie outside the 32 bits and add nothing.
    // The top bit is built unsigned and then cast to the int that masks use.
    EXPECT_EQ(LayerMask::GetMask({0, 4, 31, 32, -1}), static_cast<int>(1u | 16u | (1u << 31)));
    EXPECT_EQ(LayerMask::GetMask({"Water", "UI", "Nope"}), 16 | 32);
    // The default mask is every bit but bit 2, the Ignore Raycast layer.
    EXPECT_EQ(Physics::DefaultRaycastLayers, ~4);
    EXPECT_TRUE(LayerMask::Contains(Physics::DefaultRaycastLayers, 31));
    EXPECT_FALSE(LayerMask::Contains(Physics::DefaultRaycastLayers, LayerMask::IgnoreRaycast));
    // Even a full mask does not contain a layer number beyond 31.
    EXPECT_FALSE(LayerMask::Contains(Physics::AllLayers, 40));
}

}  // namespace
}  // namespace fb::test
