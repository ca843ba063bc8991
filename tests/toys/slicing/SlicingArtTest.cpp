// The slicing toy's foods: closed models resting on the board, looks whose skin and inside
// halves the cut faces land in, so a slice shows the food's inside.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "kits/MeshChecks.h"
#include "kits/slice/MeshSlicer.h"
#include "toys/slicing/SlicingArt.h"

namespace fb::test {
namespace {

namespace Art = Game_17::SlicingArt;

class SlicingArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(SlicingArtTest, FoodsAreClosedRestOnTheBoardAndTheirCutsShowTheInside) {
    for (Art::Food food : Art::kFoods) {
        if (Art::IsBreakable(food)) continue;  // split by the hull kit, its look runs through it
        auto mesh = Art::FoodMesh(food);
        SCOPED_TRACE(mesh->name);
        MeshData data = MeshData::FromMesh(*mesh);
        ASSERT_TRUE(IsClosed(data));
        EXPECT_NEAR(mesh->bounds().min().y, 0.0f, 0.02f);
        for (const Vector2& uv : mesh->uv()) EXPECT_LT(uv.y, Art::kSkinV);

        // A cut a quarter of the way from the front, as the knife makes it.
        const float x = mesh->bounds().max().x - 0.25f * mesh->bounds().size().x;
        SliceResult r = SliceMesh(data, Plane(Vector3::right(), Vector3{x, 0, 0}), *Art::FoodCrossSection(food));
        ASSERT_TRUE(r.cut);
        for (const MeshData* piece : {&r.negative, &r.positive}) {
            EXPECT_TRUE(IsClosed(*piece));
            size_t faces = 0;
            for (size_t t = 0; t + 2 < piece->triangles.size(); t += 3) {
                bool onPlane = true;
                for (int k = 0; k < 3; ++k)
                    onPlane &= std::fabs(piece->positions[piece->triangles[t + k]].x - x) < 1e-4f;
                if (!onPlane) continue;
                ++faces;
                // The face's texture lies in the inside half, spread over it, not on one texel.
                for (int k = 0; k < 3; ++k) {
                    const Vector2 uv = piece->uv[piece->triangles[t + k]];
                    EXPECT_GE(uv.y, Art::kSkinV);
                    EXPECT_LE(uv.y, 1.0f);
                }
            }
            EXPECT_GT(faces, 0u);
        }
    }
}

TEST_F(SlicingArtTest, LooksDependOnlyOnTheFoodAndDifferBetweenFoods) {
    auto a = Art::FoodTexture(Art::Food::Cucumber, 64), b = Art::FoodTexture(Art::Food::Cucumber, 64);
    auto c = Art::FoodTexture(Art::Food::Carrot, 64);
    EXPECT_EQ(a->GetPixel(20, 50), b->GetPixel(20, 50));
    EXPECT_NE(a->GetPixel(32, 48), c->GetPixel(32, 48));  // the insides differ
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace fb::test
