#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Mesh.h"

namespace fb::test {
namespace {

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    std::sort(out.begin(), out.end());
    return out;
}

std::shared_ptr<Mesh> Triangle(Vector3 a, Vector3 b, Vector3 c) {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({a, b, c});
    m->SetTriangles({0, 1, 2});
    return m;
}

// Around a query box of half size 1 at the origin: shapes that reach into it, and shapes whose
// bounding boxes reach into it while the shapes themselves stay outside.
class OverlapTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("boxInside", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f});
        Sphere("sphereTouching", {1.2f, 0, 0}, 0.3f);
        Sphere("sphereNearCorner", {1.25f, 1.25f, 0}, 0.3f);  // 0.054 short of the corner
        Box("tiltedNearCorner", {1.6f, 1.6f, 0}).transform().SetRotation(Quaternion::Euler(0, 0, 45));
        auto& capIn = Make("capsuleCrossing", {0, 0, 1.5f}).AddComponent<CapsuleCollider>();
        capIn.SetDirection(2);
        capIn.SetRadius(0.2f);
        capIn.SetHeight(2);
        auto& capOut = Make("capsuleNearCorner", {1.5f, 1.5f, 0}).AddComponent<CapsuleCollider>();
        capOut.transform().SetRotation(Quaternion::Euler(0, 0, 45));
        capOut.SetDirection(0);
        capOut.SetRadius(0.2f);
        capOut.SetHeight(1.3f);
        // A triangle leaning over the corner and one cutting through a face.
        Make("triangleNearCorner", {0, 0, 0})
            .AddComponent<MeshCollider>()
            .SetMesh(Triangle({1.6f, 0.8f, -1}, {1.6f, 0.8f, 1}, {0.8f, 1.6f, 0}));
        Make("triangleCrossing", {0, 0, 0})
            .AddComponent<MeshCollider>()
            .SetMesh(Triangle({0.9f, -3, 0}, {0.9f, 3, 0.5f}, {0.9f, 3, -0.5f}));
        Box("farAway", {10, 0, 0});
    }
};

TEST_F(OverlapTest, FindsExactlyTheShapesInsideTheBox) {
    EXPECT_EQ(Names(Physics::OverlapBox(Vector3::zero(), Vector3::one())),
              (std::vector<std::string>{"boxInside", "capsuleCrossing", "sphereTouching", "triangleCrossing"}));
}

TEST_F(OverlapTest, HonoursRotationMaskAndDisabledColliders) {
    struct Case {
        const char* label;
        Quaternion rotation;
        int mask;
        std::vector<std::string> expected;
    };
    auto* inside = Physics::OverlapBox({0.5f, 0, 0}, {0.01f, 0.01f, 0.01f}).front();
    inside->gameObject().layer = 7;
    auto* crossing = Physics::OverlapBox({0, 0, 2}, {0.01f, 0.01f, 0.01f}).front();
    crossing->SetEnabled(false);
    const Case cases[] = {
        {"mask without layer 7",
         Quaternion::identity(),
         ~LayerMask::GetMask({7}),
         {"sphereTouching", "triangleCrossing"}},
        {"only layer 7", Quaternion::identity(), LayerMask::GetMask({7}), {"boxInside"}},
        // Turned by 45 degrees about z the box reaches 1.414 along the axes and only 0.707 towards the corners.
        {"turned query",
         Quaternion::Euler(0, 0, 45),
         Physics::AllLayers,
         {"boxInside", "sphereTouching", "triangleCrossing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Names(Physics::OverlapBox(Vector3::zero(), Vector3::one(), c.rotation, c.mask)), c.expected);
    }
}

TEST_F(OverlapTest, FillingACallersArrayFindsTheSameAndOverwritesItEachTime) {
    // Stale entries from an earlier query are cleared; the array keeps its storage for the next.
    std::vector<Collider*> found = Physics::OverlapBox({10, 0, 0}, {0.5f, 0.5f, 0.5f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Physics::OverlapBox(Vector3::zero(), Vector3::one(), found), 4);
    EXPECT_EQ(Names(found), Names(Physics::OverlapBox(Vector3::zero(), Vector3::one())));
    const Collider* const* storage = found.data();
    EXPECT_EQ(Physics::OverlapBox({0, -5, 0}, {0.1f, 0.1f, 0.1f}, found), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(Physics::OverlapBox({0.5f, 0, 0}, {0.01f, 0.01f, 0.01f}, found, Quaternion::identity(), 0), 0);
    EXPECT_EQ(Physics::OverlapBox({0.5f, 0, 0}, {0.01f, 0.01f, 0.01f}, found), 1);
    EXPECT_EQ(found.data(), storage);
}

}  // namespace
}  // namespace fb::test
