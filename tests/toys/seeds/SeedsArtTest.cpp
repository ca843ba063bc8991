#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "toys/seeds/SeedsArt.h"

namespace fb {
namespace {

namespace Art = Game_5::SeedsArt;

class SeedsArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(5);
        Log::SetSilent(true);
        Log::Clear();
    }
};

// Every fruit's models build cleanly: the face is one flat sheet looking at the viewer, its
// texture coordinates inside 0..1, and the body lies behind it.
TEST_F(SeedsArtTest, FruitModelsFaceTheViewerWithTheBodyBehind) {
    for (Art::Fruit fruit : Art::kFruits) {
        SCOPED_TRACE(Art::FruitName(fruit));
        auto face = Art::FaceMesh(fruit);
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << "face";
        auto body = Art::BodyMesh(fruit);
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << "body";
        ASSERT_FALSE(face->triangles().empty());
        for (const Vector3& n : face->normals()) EXPECT_EQ(n, (Vector3{0, 0, -1}));
        for (const Vector2& uv : face->uv()) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        const auto& p = face->vertices();
        const auto& t = face->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            EXPECT_LE(Vector3::Cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]).z, 0.0f)
                << "a face triangle turned away";
        EXPECT_NEAR(face->bounds().min().y, 0.0f, 1e-3f);  // standing on its lowest point
        EXPECT_GT(body->bounds().min().z, 0.0f);
        EXPECT_GT(body->bounds().max().z, 0.3f);
        Log::Clear();
    }
}

// True when (x, y) lies on one of the face's triangles, at least `margin` inside its outline.
bool OnFace(const Mesh& face, float x, float y, float margin) {
    const auto& p = face.vertices();
    const auto& t = face.triangles();
    for (float dx : {-margin, 0.0f, margin})
        for (float dy : {-margin, 0.0f, margin}) {
            bool inside = false;
            const Vector2 q{x + dx, y + dy};
            for (size_t i = 0; i + 2 < t.size() && !inside; i += 3) {
                const Vector2 a{p[t[i]].x, p[t[i]].y}, b{p[t[i + 1]].x, p[t[i + 1]].y}, c{p[t[i + 2]].x, p[t[i + 2]].y};
                auto side = [](Vector2 u, Vector2 v, Vector2 w) {
                    return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
                };
                const float s1 = side(a, b, q), s2 = side(b, c, q), s3 = side(c, a, q);
                inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
            }
            if (!inside) return false;
        }
    return true;
}

// Each fruit has a good handful of seeds, all on its face and clear of its rim, none overlapping
// another (so each can be knocked out on its own), just proud of the cut; the layout is the same
// on every call, as the painted hollows under the seeds rely on.
TEST_F(SeedsArtTest, SeedsSitApartOnTheFaceTheSameEveryTime) {
    for (Art::Fruit fruit : Art::kFruits) {
        SCOPED_TRACE(Art::FruitName(fruit));
        const auto spots = Art::SeedSpots(fruit);
        const float r = Art::SeedRadius(fruit);
        EXPECT_GE(spots.size(), 12u);
        auto face = Art::FaceMesh(fruit);
        for (size_t i = 0; i < spots.size(); ++i) {
            const Vector3 p = spots[i].position;
            EXPECT_TRUE(OnFace(*face, p.x, p.y, 2.0f * r)) << "seed " << i << " off the face or on its rim";
            EXPECT_LT(p.z, 0.0f);
            EXPECT_GT(p.z, -r);
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE((spots[j].position - p).magnitude(), 2.0f * r) << "seeds " << j << " and " << i << " overlap";
        }
        const auto again = Art::SeedSpots(fruit);
        ASSERT_EQ(again.size(), spots.size());
        for (size_t i = 0; i < spots.size(); ++i) EXPECT_EQ(again[i].position, spots[i].position);
        auto seed = Art::SeedMesh(fruit);
        EXPECT_LT(seed->bounds().extents.magnitude(), 2.5f * r);  // the collider covers the seed
    }
}

}  // namespace
}  // namespace fb
