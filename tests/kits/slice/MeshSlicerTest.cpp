#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "kits/MeshChecks.h"
#include "kits/TestMeshes.h"
#include "kits/slice/MeshSlicer.h"

namespace fb {
namespace {

using test::HasSoundAttributes;
using test::IsClosed;

const std::vector<test::MeshCase>& SliceMeshes() {
    static const std::vector<test::MeshCase> all = [] {
        auto v = test::ConcaveMeshes();
        for (auto& c : test::ConvexMeshes()) v.push_back(c);
        return v;
    }();
    return all;
}

// Twice the signed uv area of a triangle (u right, v up): its sign says which way the texture turns.
float UvWinding(const MeshData& m, size_t t) {
    Vector2 a = m.uv[m.triangles[t]], b = m.uv[m.triangles[t + 1]], c = m.uv[m.triangles[t + 2]];
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

class Slice : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

// Any closed mesh, concave or with holes, cut by every kind of plane: both pieces closed and
// consistently wound, on their own sides, adding up to the source's volume, the fill lying in the
// plane and textured the way the source's faces are (not mirrored, not smeared).
TEST_P(Slice, GivesClosedPiecesWithFilledFaces) {
    const auto& mc = SliceMeshes()[std::get<0>(GetParam())];
    const auto& pc = test::PlaneCases()[std::get<1>(GetParam())];
    MeshData src = MeshData::FromMesh(*mc.make());
    ASSERT_TRUE(IsClosed(src));
    const double volume = src.Volume();
    const float size = test::Size(src);
    Plane plane = pc.pick(src);

    SliceResult r = SliceMesh(src, plane, PlanarProjection(3.0f, {0.5f, 0.5f}));
    EXPECT_FALSE(r.report.openEdges);
    if (pc.cuts != test::PlaneCase::Cuts::Either) {
        EXPECT_EQ(r.cut, pc.cuts == test::PlaneCase::Cuts::Yes);
    }
    EXPECT_EQ(r.negative.empty() || r.positive.empty(), !r.cut);
    double sum = 0;
    const MeshData* pieces[2] = {&r.negative, &r.positive};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s == 0 ? "negative" : "positive");
        const MeshData& m = *pieces[s];
        if (m.empty()) continue;
        EXPECT_TRUE(IsClosed(m));
        EXPECT_TRUE(HasSoundAttributes(m));
        EXPECT_TRUE(test::VerticesOf(m, 0, plane, s == 0 ? -1 : 1, 1e-5f * size));
        EXPECT_TRUE(test::VerticesOf(m, r.report.capStart[s], plane, 0, 1e-5f * size));
        // Not smeared: the fill's texture coordinates spread as far as its points do (times the
        // projection's scale of 3).
        Bounds uvBox, pointBox;
        bool first = true;
        for (size_t t = r.report.capStart[s]; t < m.triangles.size(); t += 3) {
            float w = UvWinding(m, t);
            // Front faces wind clockwise seen from outside; a texture not mirrored there winds
            // its u, v clockwise too.
            if (std::fabs(w) > 1e-6f) {
                EXPECT_LT(w, 0) << "fill triangle " << t / 3 << " shows its texture mirrored";
            }
            Vector3 a = m.positions[m.triangles[t]], b = m.positions[m.triangles[t + 1]],
                    c = m.positions[m.triangles[t + 2]];
            Vector3 face = Vector3::Cross(b - a, c - a);
            EXPECT_GE(Vector3::Dot(face, plane.normal) * (s == 0 ? 1 : -1), -1e-9f)
                << "fill triangle " << t / 3 << " faces in";
            for (int k = 0; k < 3; ++k) {
                Vector3 uv3(m.uv[m.triangles[t + k]]), p = m.positions[m.triangles[t + k]];
                if (first) uvBox = Bounds(uv3, Vector3::zero()), pointBox = Bounds(p, Vector3::zero()), first = false;
                uvBox.Encapsulate(uv3);
                pointBox.Encapsulate(p);
            }
        }
        if (!first) {
            EXPECT_GT(uvBox.size().magnitude(), 0.5f * 3.0f * pointBox.size().magnitude())
                << "the fill's texture is smeared";
        }
        sum += m.Volume();
    }
    EXPECT_NEAR(sum, volume, 1e-4 * std::fabs(volume));
}

INSTANTIATE_TEST_SUITE_P(MeshesAndPlanes, Slice,
                         ::testing::Combine(::testing::Range<size_t>(0, SliceMeshes().size()),
                                            ::testing::Range<size_t>(0, test::PlaneCases().size())),
                         [](const auto& info) {
                             return SliceMeshes()[std::get<0>(info.param)].name + "_" +
                                    test::PlaneCases()[std::get<1>(info.param)].name;
                         });

// A torus cut through its middle opens two rings; a cut across its tube, two discs. The fill
// covers exactly the cut's area: rings keep their holes.
TEST(SliceTorus, FillsRingsAroundTheirHoles) {
    const float R = 0.5f, r = 0.2f;
    MeshData torus = MeshData::FromMesh(*MeshGen::Torus(R, r, 64, 32));
    struct Case {
        const char* name;
        Plane plane;
        double area;
    };
    const Case cases[] = {
        {"through the middle", Plane(Vector3::up(), Vector3::zero()), M_PI * ((R + r) * (R + r) - (R - r) * (R - r))},
        {"across the tube", Plane(Vector3::right(), Vector3::zero()), 2 * M_PI * r * r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SliceResult res = SliceMesh(torus, c.plane, PlanarProjection());
        ASSERT_TRUE(res.cut);
        for (int s = 0; s < 2; ++s) {
            const MeshData& m = s == 0 ? res.negative : res.positive;
            EXPECT_TRUE(IsClosed(m));
            double area = 0;
            for (size_t t = res.report.capStart[s]; t < m.triangles.size(); t += 3) {
                Vector3 a = m.positions[m.triangles[t]], b = m.positions[m.triangles[t + 1]],
                        cc = m.positions[m.triangles[t + 2]];
                area += 0.5 * Vector3::Cross(b - a, cc - a).magnitude();
            }
            // The polygonal cut is a little smaller than the smooth one.
            EXPECT_NEAR(area, c.area, 0.02 * c.area);
        }
    }
}

// Pieces of pieces: a ring and a star with a hole cut again and again by random planes stay
// closed and keep the volume.
TEST(SliceAgain, StaysClosedOverGenerations) {
    Random::InitState(5);
    PlanarProjection mapping;
    for (const auto& mc : test::ConcaveMeshes()) {
        SCOPED_TRACE(mc.name);
        std::vector<MeshData> pieces{MeshData::FromMesh(*mc.make())};
        const double volume = pieces[0].Volume();
        Bounds b = pieces[0].ComputeBounds();
        for (int generation = 0; generation < 4; ++generation) {
            Plane plane(Random::onUnitSphere(),
                        b.center + Vector3::Scale(Random::insideUnitSphere(), b.extents) * 0.5f);
            std::vector<MeshData> next;
            for (const MeshData& m : pieces) {
                SliceResult r = SliceMesh(m, plane, mapping);
                EXPECT_FALSE(r.report.openEdges);
                for (MeshData* p : {&r.negative, &r.positive})
                    if (!p->empty()) next.push_back(std::move(*p));
            }
            pieces = std::move(next);
        }
        double sum = 0;
        for (const MeshData& m : pieces) {
            EXPECT_TRUE(IsClosed(m));
            EXPECT_TRUE(HasSoundAttributes(m));
            sum += m.Volume();
        }
        EXPECT_GT(pieces.size(), 4u);
        EXPECT_NEAR(sum, volume, 1e-4 * volume);
    }
}

// Two boxes touching at one corner, cut through that corner: the cut's outline runs through the
// corner twice. Each box still gets its own closed fill.
TEST(SliceThroughAPinch, FillsEachSideOfTheTouchingPoint) {
    auto a = MeshGen::Box({1, 1, 1});
    MeshGen::TransformMesh(*a, Matrix4x4::Translate({0.5f, 0.5f, 0.5f}));
    auto b = MeshGen::Box({1, 1, 1});
    MeshGen::TransformMesh(*b, Matrix4x4::Translate({-0.5f, -0.5f, -0.5f}));
    MeshData pair = MeshData::FromMesh(*MeshGen::Combine({{a}, {b}}));
    ASSERT_TRUE(IsClosed(pair));
    for (Vector3 n : {Vector3(1, -1, 0.3f), Vector3(1, -1, 0), Vector3(0.2f, -1, 0.1f)}) {
        SliceResult r = SliceMesh(pair, Plane(n, Vector3::zero()), PlanarProjection());
        ASSERT_TRUE(r.cut);
        EXPECT_TRUE(IsClosed(r.negative));
        EXPECT_TRUE(IsClosed(r.positive));
        EXPECT_NEAR(r.negative.Volume() + r.positive.Volume(), 2.0, 1e-5);
    }
}

// Colours carry over the cut: the fill takes the colour the surface has where it was cut.
TEST(SliceColors, FillTakesTheSurfaceColour) {
    auto box = MeshGen::Box({1, 1, 1});
    MeshGen::ApplyVertexColor(*box, [](Vector3 p, Vector3) { return p.y > 0 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1); });
    SliceResult r = SliceMesh(MeshData::FromMesh(*box), Plane(Vector3::up(), Vector3::zero()), PlanarProjection());
    ASSERT_TRUE(r.cut);
    ASSERT_EQ(r.positive.colors.size(), r.positive.positions.size());
    for (size_t t = r.report.capStart[1]; t < r.positive.triangles.size(); ++t) {
        Color c = r.positive.colors[r.positive.triangles[t]];
        EXPECT_NEAR(c.r, 0.5f, 1e-5f);
        EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    }
}

}  // namespace
}  // namespace fb
