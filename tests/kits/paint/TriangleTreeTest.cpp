#include <gtest/gtest.h>

#include <cmath>

#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "kits/paint/TriangleTree.h"

namespace fb {
namespace {

// The nearest point by brute force: every triangle, through the tree's own answer for a
// one-triangle mesh, so only the search is under test.
float BruteDistance(const Mesh& mesh, Vector3 p) {
    float best = 1e30f;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Mesh one;
        one.SetVertices({v[t[i]], v[t[i + 1]], v[t[i + 2]]});
        one.SetTriangles({0, 1, 2});
        best = std::min(best, TriangleTree(one).Nearest(p).distance);
    }
    return best;
}

TEST(TriangleTreeTest, FindsTheNearestSurfacePointAsAFullScanDoes) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    } cases[] = {
        {"sphere", MeshGen::UVSphere(1.0f, 24, 12)},
        {"torus", MeshGen::Torus(1.0f, 0.3f, 24, 12)},
        {"plane", MeshGen::Plane(2.0f, 1.0f, 9, 5)},
    };
    Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriangleTree tree(*c.mesh);
        for (int i = 0; i < 40; ++i) {
            Vector3 p = Random::insideUnitSphere() * 2.0f;
            SurfacePoint s = tree.Nearest(p);
            ASSERT_TRUE(s.found);
            EXPECT_NEAR(s.distance, BruteDistance(*c.mesh, p), 1e-5f);
            EXPECT_NEAR((s.point - p).magnitude(), s.distance, 1e-5f);
            EXPECT_NEAR(s.barycentric.x + s.barycentric.y + s.barycentric.z, 1.0f, 1e-5f);
        }
    }
}

TEST(TriangleTreeTest, TextureCoordinatesAndLimitsAndBadMeshes) {
    auto plane = MeshGen::Plane(2.0f, 2.0f, 4, 4);  // uv from 0 to 1 across
    TriangleTree tree(*plane);
    SurfacePoint s = tree.Nearest({0.5f, 0.3f, -0.5f});
    ASSERT_TRUE(s.found);
    EXPECT_NEAR(s.distance, 0.3f, 1e-5f);
    // One corner at uv (0, 0) and the opposite one at (1, 1), whichever way the plane maps them.
    Vector2 a = tree.Nearest({-1, 0, -1}).uv, b = tree.Nearest({1, 0, 1}).uv;
    EXPECT_NEAR(std::fabs(a.x - b.x), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(a.y - b.y), 1.0f, 1e-5f);
    EXPECT_FALSE(tree.Nearest({0, 5, 0}, 1.0f).found);  // beyond the search distance
    EXPECT_FALSE(tree.Nearest({NAN, 0, 0}).found);

    Mesh broken;
    broken.SetVertices({{0, 0, 0}, {1, 0, 0}, {NAN, 1, 0}});
    broken.SetTriangles({0, 1, 2, 0, 1, 9});
    TriangleTree none(broken);
    EXPECT_EQ(none.triangleCount(), 0);
    EXPECT_FALSE(none.Nearest({0, 0, 0}).found);
}

}  // namespace
}  // namespace fb
