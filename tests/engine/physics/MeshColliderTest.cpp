#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/render/Mesh.h"

namespace fb::test {
namespace {

// A unit quad in the local xy plane facing -z, uv = (x + 0.5, y + 0.5).
// Triangle 0 covers y >= x, triangle 1 y <= x.
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

class MeshColliderTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject& go = Make("quad", {1, 2, 5});
        go.transform().SetRotation(Quaternion::Euler(0, 30, 0));
        go.transform().SetLocalScale({2, 4, 1});
        collider = &go.AddComponent<MeshCollider>();
        collider->SetMesh(Quad());
    }
    /// A ray that meets the quad's local point (x, y) from its front.
    Ray Towards(float x, float y) const {
        const Transform& t = collider->transform();
        Vector3 target = t.TransformPoint({x, y, 0});
        Vector3 dir = t.forward();
        return Ray(target - dir * 3.0f, dir);
    }
    MeshCollider* collider = nullptr;
};

TEST_F(MeshColliderTest, HitGivesTextureCoordinateTriangleAndFrontNormal) {
    struct Case {
        float x, y;
        int triangle;
    };
    const Case cases[] = {{0, 0.25f, 0}, {-0.4f, 0.45f, 0}, {0.3f, -0.2f, 1}, {0.45f, -0.45f, 1}, {-0.1f, -0.3f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "local " << c.x << ", " << c.y);
        Ray ray = Towards(c.x, c.y);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider, collider);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.textureCoord.x, c.x + 0.5f, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.y + 0.5f, 1e-4f);
        EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
        EXPECT_LT((hit.point - collider->transform().TransformPoint({c.x, c.y, 0})).magnitude(), 1e-4f);
        EXPECT_LT((hit.normal + collider->transform().forward()).magnitude(), 1e-4f);
        float wsum = hit.barycentricCoordinate.x + hit.barycentricCoordinate.y + hit.barycentricCoordinate.z;
        EXPECT_NEAR(wsum, 1.0f, 1e-5f);
    }
}

TEST_F(MeshColliderTest, BackFacesAreMissedUnlessAskedFor) {
    Ray front = Towards(0.1f, 0.1f);
    Ray back(front.GetPoint(6.0f), -front.direction);
    EXPECT_TRUE(Physics::Raycast(front));
    EXPECT_FALSE(Physics::Raycast(back));
    Physics::SetQueriesHitBackfaces(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(back, hit));
    EXPECT_NEAR(hit.textureCoord.x, 0.6f, 1e-4f);
    // The normal faces the side the ray came from.
    EXPECT_LT((hit.normal - collider->transform().forward()).magnitude(), 1e-4f);
}

TEST_F(MeshColliderTest, KeepsItsCopyUntilANewMeshIsSet) {
    Ray ray = Towards(0.3f, 0.3f);
    // Edits of the mesh itself do not move the collider.
    auto shrunk = collider->sharedMesh();
    shrunk->SetVertices({{-0.1f, -0.1f, 0}, {-0.1f, 0.1f, 0}, {0.1f, 0.1f, 0}, {0.1f, -0.1f, 0}});
    EXPECT_TRUE(Physics::Raycast(ray));
    collider->SetMesh(shrunk);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_TRUE(Physics::Raycast(Towards(0.05f, 0.05f)));
    collider->SetMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast(Towards(0.05f, 0.05f)));
    EXPECT_EQ(collider->bounds().size(), Vector3::zero());
}

TEST_F(MeshColliderTest, BadTrianglesAreLeftOutWithOneWarning) {
    auto m = Quad();
    m->SetTriangles({0, 1, 2, 0, 2, 9});  // the second refers to a missing vertex
    collider->SetMesh(m);
    EXPECT_EQ(Log::Count("MeshCollider on 'quad': 1 triangles refer to missing or invalid vertices and were left out."),
              1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Towards(-0.2f, 0.2f), hit));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast(Towards(0.3f, -0.3f)));
}

TEST_F(MeshColliderTest, ConvexColliderUsesTheHull) {
    // A V-shaped trough: a ray down its middle passes the notch unless the collider is convex.
    auto v = std::make_shared<Mesh>();
    v->SetVertices({{-1, 1, -1}, {-1, 1, 1}, {0, 0, 1}, {0, 0, -1}, {1, 1, -1}, {1, 1, 1}});
    v->SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4});
    auto& trough = Make("trough", {20, 0, 0}).AddComponent<MeshCollider>();
    trough.SetMesh(v);
    Physics::SetQueriesHitBackfaces(true);
    Ray down({20, 5, 0}, {0, -1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    trough.SetConvex(true);
    ASSERT_TRUE(Physics::Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.triangleIndex, -1);
    // Inside the hull, the closest point is the point itself; outside, on the hull.
    EXPECT_TRUE(trough.ClosestPoint({20, 0.8f, 0}) == Vector3(20, 0.8f, 0));
    EXPECT_LT((trough.ClosestPoint({20, 3, 0.2f}) - Vector3(20, 1, 0.2f)).magnitude(), 1e-4f);
}

}  // namespace
}  // namespace fb::test
