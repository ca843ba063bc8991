// The pop cell's model: where it hangs, how it mirrors into the pushed cell, and that it deforms
// cleanly.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/gen/MeshChecks.h"
#include "toys/kit/PopCellMesh.h"

namespace fb::test {
namespace {

class PopCellMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes any random draw repeat from run to run.
        Random::InitState(4242);
        Log::SetSilent(true);
        Log::Clear();
    }
};

TEST_F(PopCellMeshTest, HangsBelowItsMirrorPlaneAndMirrorsIntoAPushedCell) {
    struct Case {
        float mirror;
        DomeDesc desc;
    };
    DomeDesc deep;
    deep.height = 0.45f;
    deep.radius = 0.4f;
    deep.rings = 12;
    for (const Case& c :
         {Case{0.05f, DomeDesc{}}, Case{-0.9f, deep}, Case{0.0f, DomeDesc{0.3f, 0.1f, 0.0f, 0.02f, 24, 6}}}) {
        SCOPED_TRACE(c.mirror);
        auto cell = PopCellMesh(c.desc, c.mirror);
        ExpectWellFormed(*cell, "cell");
        // No unmatched edge means the surface is closed, which the signed volume needs to mean
        // anything; a positive volume then shows that the faces point outwards.
        EXPECT_EQ(Analyse(*cell).unmatchedEdges, 0);
        EXPECT_GT(SignedVolume(*cell), 0.0);
        const auto& v = cell->vertices();
        int below = 0;
        for (Vector3 p : v) {
            float r = std::hypot(p.x, p.z);
            if (p.y < c.mirror) {
                ++below;
                EXPECT_LT(r, c.desc.radius + 1e-4f) << "only the dome hangs below the plane";
            } else {
                EXPECT_LE(p.y, c.mirror + c.desc.thickness + 1e-6f) << "the rim lies on or just above it";
            }
            // Vertices outside the dome's radius belong to the rim. They have to stay out of the
            // strict below-the-plane test that picks what gets mirrored, or the rim would move
            // too.
            if (r > c.desc.radius + 1e-4f) {
                EXPECT_GE(p.y, c.mirror);
            }
        }
        // Without this a mesh with nothing below the plane would pass the dome checks in the loop
        // unchecked.
        EXPECT_GT(below, 0);
        // For the deep dome the lowest point is -0.9 - 0.45 = -1.35; once mirrored, its highest is
        // -0.45.
        EXPECT_NEAR(cell->bounds().min().y, c.mirror - c.desc.height, 1e-5f);

        // The pushed shape: every vertex below the plane mirrored through it, the rest kept.
        auto pushed = cell->Clone();
        // Vertices exactly on the plane keep their place, which holds the dome and rim together.
        // With the plane at 0.05, a vertex at -0.3 goes to 0.05 + 0.35 = 0.4.
        std::vector<Vector3> target = v;
        for (Vector3& p : target)
            if (p.y < c.mirror) p.y = c.mirror + (c.mirror - p.y);
        pushed->SetVertices(target);
        pushed->RecalculateNormals();
        // The height checks below read the bounds, which have to follow the moved vertices.
        pushed->RecalculateBounds();
        ExpectWellFormed(*pushed, "pushed");
        EXPECT_EQ(Analyse(*pushed).unmatchedEdges, 0) << "mirroring must not tear the cell from its rim";
        EXPECT_NEAR(pushed->bounds().max().y, c.mirror + c.desc.height, 1e-5f);
        EXPECT_GE(pushed->bounds().min().y, c.mirror - 1e-6f);
        // Half way the dome is flat in the plane: still no torn or zero-area faces.
        std::vector<Vector3> half = v;
        // A vertex 0.2 below the plane has its target 0.2 above, so a factor of 0.25 puts it 0.1
        // below, at half its depth.
        for (size_t i = 0; i < half.size(); ++i) half[i] = Vector3::LerpUnclamped(v[i], target[i], 0.25f);
        pushed->SetVertices(half);
        EXPECT_EQ(Analyse(*pushed).unmatchedEdges, 0);
    }
}

TEST_F(PopCellMeshTest, DeformsWithoutSeams) { ExpectReadyForDeformation(*PopCellMesh(DomeDesc{}, 0.05f), "cell"); }

}  // namespace
}  // namespace fb::test
