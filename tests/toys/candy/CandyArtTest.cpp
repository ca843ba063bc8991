// The candy toy's models and cut faces: convex candies the hull keeps face for face, skins in the
// lower half of their looks, and cuts that land in the upper (inside) half whatever the plane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "kits/MeshChecks.h"
#include "kits/hull/Hull.h"
#include "toys/candy/CandyArt.h"
#include "toys/candy/CandyInside.h"

namespace fb::test {
namespace {

namespace Art = Game_15::CandyArt;
using Game_15::CandyInside;

class CandyArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(9);
        Log::SetSilent(true);
        Log::Clear();
    }
};

// Every candy is closed and convex (its hull holds as much as the model), centred, its skin in the
// lower half of its look; a cut through it by any plane shows only the inside half, spread over it.
TEST_F(CandyArtTest, CandiesBreakIntoPiecesWhoseCutsShowTheInside) {
    for (Art::Kind kind : Art::kKinds) {
        auto mesh = Art::CandyMesh(kind);
        SCOPED_TRACE(mesh->name);
        MeshData data = MeshData::FromMesh(*mesh);
        ASSERT_TRUE(IsClosed(data));
        EXPECT_LT(mesh->bounds().center.magnitude(), 1e-3f);
        for (const Vector2& uv : mesh->uv()) EXPECT_LT(uv.y, Art::kSkinV);
        auto hull = Hull::Build(*mesh);
        ASSERT_FALSE(hull->IsEmpty());
        EXPECT_NEAR(hull->Volume(), data.Volume(), 0.02 * data.Volume()) << "not convex";

        CandyInside inside;
        inside.style =
            Art::Inside(kind) == Art::InsideStyle::Layers ? CandyInside::Style::Layers : CandyInside::Style::Rings;
        inside.reach = Art::InsideReach(kind);
        const Vector3 normals[] = {Vector3::up(), Vector3::right(), Vector3{1, 1, 1}.normalized(), Vector3::forward()};
        for (const Vector3& n : normals) {
            Hull::Pieces cut = std::make_shared<Hull>(*hull)->Split(Vector3{0.05f, 0.021f, 0.013f}, n, true, &inside);
            ASSERT_FALSE(cut.first->IsEmpty());
            ASSERT_FALSE(cut.second->IsEmpty());
            for (const auto& piece : {cut.first, cut.second}) {
                const MeshData& s = piece->surface();
                EXPECT_TRUE(IsClosed(s));
                float lowV = 1, highV = 0, lowU = 1, highU = 0;
                size_t faces = 0;
                const float d = Vector3::Dot(n, Vector3{0.05f, 0.021f, 0.013f});
                for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
                    bool onPlane = true;
                    for (int k = 0; k < 3; ++k)
                        onPlane &= std::fabs(Vector3::Dot(s.positions[s.triangles[t + k]], n) - d) < 1e-4f;
                    if (!onPlane) continue;
                    ++faces;
                    for (int k = 0; k < 3; ++k) {
                        const Vector2 uv = s.uv[s.triangles[t + k]];
                        lowV = std::min(lowV, uv.y), highV = std::max(highV, uv.y);
                        lowU = std::min(lowU, uv.x), highU = std::max(highU, uv.x);
                    }
                }
                ASSERT_GT(faces, 0u);
                EXPECT_GT(lowV, Art::kSkinV);
                EXPECT_LE(highV, 1.0f);
                EXPECT_GE(lowU, 0.0f);
                EXPECT_LE(highU, 1.0f);
                EXPECT_GT(highU - lowU, 0.1f) << "the cut shows a single texel";
            }
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// Rings put the candy's centre in the middle of the inside half and mirror nothing between the two
// faces of a cut; layers follow the height alone, so a level cut shows one layer.
TEST_F(CandyArtTest, InsideMappingCentresRingsAndStacksLayers) {
    CandyInside rings;
    rings.reach = 1.0f;
    const std::vector<Vector3> points{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {3, 3, 0}};
    std::vector<Vector2> neg(points.size()), pos(points.size());
    std::vector<Tangent> tn(points.size()), tp(points.size());
    CutFaceUv negative{neg, tn}, positive{pos, tp};
    rings.Map({points, Vector3::forward()}, negative, positive);
    EXPECT_NEAR(pos[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(pos[0].y, 0.75f, 1e-5f);
    EXPECT_NEAR(neg[1].x - 0.5f, -(pos[1].x - 0.5f), 1e-5f) << "the faces look opposite ways";
    EXPECT_NEAR(neg[1].y, pos[1].y, 1e-5f);
    for (const Vector2& uv : {pos[3], neg[3]}) {  // far outside the reach: held at the inside's edge
        EXPECT_LE(uv.x, 1.0f);
        EXPECT_GE(uv.x, 0.0f);
        EXPECT_LE(uv.y, 1.0f);
        EXPECT_GT(uv.y, Art::kSkinV);
    }

    CandyInside layers;
    layers.style = CandyInside::Style::Layers;
    layers.reach = 0.2f;
    const std::vector<Vector3> level{{-1, 0.1f, 0}, {1, 0.1f, 0.3f}, {0.2f, 0.1f, -0.4f}};
    std::vector<Vector2> ln(level.size()), lp(level.size());
    std::vector<Tangent> ltn(level.size()), ltp(level.size());
    CutFaceUv a{ln, ltn}, b{lp, ltp};
    layers.Map({level, Vector3::up()}, a, b);
    for (const Vector2& uv : lp) EXPECT_NEAR(uv.y, lp[0].y, 1e-5f);
    EXPECT_GT(lp[0].y, 0.75f) << "above the middle of the bar";
}

// Looks depend only on their arguments, differ between candies and are twice as tall as wide.
TEST_F(CandyArtTest, LooksAreAtlasesThatDifferBetweenCandies) {
    auto a = Art::CandyTexture(Art::Kind::Lollipop, 32), b = Art::CandyTexture(Art::Kind::Lollipop, 32);
    auto c = Art::CandyTexture(Art::Kind::ChocolateBar, 32);
    EXPECT_EQ(a->width() * 2, a->height());
    EXPECT_EQ(a->pixels(), b->pixels());
    EXPECT_NE(a->pixels(), c->pixels());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace fb::test
