#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "kits/MeshChecks.h"
#include "kits/TestMeshes.h"
#include "kits/hull/Hull.h"
#include "kits/hull/UvMapper.h"

namespace fb {
namespace {

using test::HasSoundAttributes;
using test::IsClosed;

const std::vector<test::MeshCase>& HullMeshes() {
    static const std::vector<test::MeshCase> all = [] {
        auto v = test::ConvexMeshes();
        for (auto& c : test::ConcaveMeshes()) v.push_back(c);
        return v;
    }();
    return all;
}

class HullSplit : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
protected:
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
};

// Every mesh's hull, split by every kind of plane: closed, consistently wound pieces on their own
// sides that add up to the hull's volume, with sound attributes.
TEST_P(HullSplit, GivesClosedPiecesThatKeepTheVolume) {
    const auto& mc = HullMeshes()[std::get<0>(GetParam())];
    const auto& pc = test::PlaneCases()[std::get<1>(GetParam())];
    auto hull = Hull::Build(*mc.make());
    ASSERT_FALSE(hull->IsEmpty());
    ASSERT_TRUE(IsClosed(hull->surface()));
    ASSERT_TRUE(HasSoundAttributes(hull->surface()));
    const double volume = hull->Volume();
    ASSERT_GT(volume, 0.0);
    const float size = test::Size(hull->surface());
    Plane plane = pc.pick(hull->surface());

    PlanarUvMapper mapper;
    auto pieces = hull->Split(plane.normal * -plane.distance, plane.normal, true, &mapper);
    EXPECT_TRUE(hull->IsEmpty());
    ASSERT_TRUE(pieces.first && pieces.second);
    double sum = 0;
    int side = 1;
    for (const auto& piece : {pieces.first, pieces.second}) {
        SCOPED_TRACE(side > 0 ? "first" : "second");
        if (!piece->IsEmpty()) {
            EXPECT_TRUE(IsClosed(piece->surface()));
            EXPECT_TRUE(HasSoundAttributes(piece->surface()));
            EXPECT_TRUE(test::VerticesOf(piece->surface(), 0, plane, side, 1e-5f * size));
            EXPECT_GT(piece->Volume(), 0.0);
            sum += piece->Volume();
        }
        side = -side;
    }
    EXPECT_NEAR(sum, volume, 1e-4 * volume);
    if (pc.cuts == test::PlaneCase::Cuts::No) {
        EXPECT_TRUE(pieces.first->IsEmpty() != pieces.second->IsEmpty());
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(MeshesAndPlanes, HullSplit,
                         ::testing::Combine(::testing::Range<size_t>(0, HullMeshes().size()),
                                            ::testing::Range<size_t>(0, test::PlaneCases().size())),
                         [](const auto& info) {
                             return HullMeshes()[std::get<0>(info.param)].name + "_" +
                                    test::PlaneCases()[std::get<1>(info.param)].name;
                         });

// What a shatter does several times over: every piece split again, by random planes through
// random points, for a few generations.
TEST(HullSplitAgain, StaysClosedOverGenerations) {
    Random::InitState(11);
    Log::SetSilent(true);
    Log::Clear();
    PlanarUvMapper mapper;
    for (const auto& mc : {HullMeshes()[0], HullMeshes()[1], HullMeshes()[4]}) {
        SCOPED_TRACE(mc.name);
        auto hull = Hull::Build(*mc.make());
        const double volume = hull->Volume();
        Bounds b = hull->surface().ComputeBounds();
        std::deque<std::shared_ptr<Hull>> pieces{hull};
        for (int generation = 0; generation < 4; ++generation) {
            Vector3 point = b.center + Vector3::Scale(Random::insideUnitSphere(), b.extents) * 0.5f;
            Vector3 normal = Random::onUnitSphere();
            for (size_t n = pieces.size(); n > 0; --n) {
                auto h = pieces.front();
                pieces.pop_front();
                auto split = h->Split(point, normal, true, &mapper);
                for (auto& p : {split.first, split.second})
                    if (!p->IsEmpty()) pieces.push_back(p);
            }
        }
        double sum = 0;
        for (auto& p : pieces) {
            EXPECT_TRUE(IsClosed(p->surface()));
            EXPECT_TRUE(HasSoundAttributes(p->surface()));
            sum += p->Volume();
        }
        EXPECT_GT(pieces.size(), 4u);
        EXPECT_NEAR(sum, volume, 1e-4 * volume);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// A concave mesh breaks as its hull: the hull holds the mesh and nothing of the hull pokes out.
TEST(HullBuild, OfAConcaveMeshIsItsConvexHull) {
    auto torus = MeshGen::Torus(0.5f, 0.2f, 32, 16);
    auto hull = Hull::Build(*torus);
    const MeshData& s = hull->surface();
    // The hole is filled: a cylinder of the tube's inner radius plus the outer half of the tube
    // (Pappus), a little less for the polygons.
    const double R = 0.5, r = 0.2;
    double filled = M_PI * R * R * 2 * r + 0.5 * M_PI * r * r * 2 * M_PI * (R + 4 * r / (3 * M_PI));
    EXPECT_NEAR(hull->Volume(), filled, 0.03 * filled);
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
        Plane face(s.positions[s.triangles[t]], s.positions[s.triangles[t + 1]], s.positions[s.triangles[t + 2]]);
        for (Vector3 p : torus->vertices()) ASSERT_LE(face.GetDistanceToPoint(p), 1e-5f);
    }
}

// A closed convex mesh keeps its own surface, with its seams, normals and texture coordinates;
// a concave or open one is replaced by its closed hull.
TEST(HullBuild, KeepsAConvexMeshsOwnSurface) {
    struct Case {
        std::string name;
        std::shared_ptr<Mesh> mesh;
        bool keeps;
    };
    const Case cases[] = {
        {"sphere", MeshGen::UVSphere(0.5f, 24, 12), true},
        {"box", MeshGen::Box({1, 2, 3}), true},
        {"grid cube", test::GridCube(), true},
        {"icosphere", MeshGen::IcoSphere(0.5f, 2), true},
        {"capsule", MeshGen::Capsule(0.3f, 1.2f, 16, 4), true},
        // Its corner patches split non-planar quads along a diagonal that folds inwards a little.
        {"rounded box", MeshGen::RoundedBox({1, 0.6f, 0.8f}, 0.15f, 3), false},
        {"torus", MeshGen::Torus(0.5f, 0.2f, 32, 16), false},
        {"open tube", MeshGen::Cylinder(0.5f, 1.0f, 16, 1, false), false},
    };
    Log::SetSilent(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hull = Hull::Build(*c.mesh);
        auto mesh = hull->GetMesh();
        EXPECT_TRUE(IsClosed(hull->surface()));
        EXPECT_EQ(mesh->triangles() == c.mesh->triangles() && mesh->uv() == c.mesh->uv(), c.keeps);
        EXPECT_EQ(mesh->bounds().size(), c.mesh->bounds().size());
    }
}

struct Degenerate {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool empty;
    int warnings;
};

// Meshes that cannot make a hull give an empty one; broken triangles are left out. Each says so
// in one line, and nothing crashes.
TEST(HullBuild, FromBadMeshes) {
    auto withBadTriangles = [] {
        auto m = MeshGen::Box({1, 1, 1});
        auto v = m->vertices();
        v.push_back({NAN, 0, 0});
        auto t = m->triangles();
        t.insert(t.end(), {0, 1, static_cast<uint32_t>(v.size() - 1), 0, 1, 999});
        m->SetVertices(v);
        auto n = m->normals();
        n.push_back(Vector3::up());
        m->SetNormals(n);
        auto uv = m->uv();
        uv.push_back({});
        m->SetUV(uv);
        m->SetTriangles(t);
        return m;
    };
    const Degenerate cases[] = {
        {"empty", [] { return std::make_shared<Mesh>(); }, true, 1},
        {"flat", [] { return MeshGen::Plane(1, 1, 2, 2); }, true, 1},
        {"a line",
         [] {
             auto m = std::make_shared<Mesh>();
             m->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
             m->SetTriangles({0, 1, 2, 1, 2, 3, 0, 2, 3, 0, 1, 3});
             return m;
         },
         true, 1},
        {"bad triangles", withBadTriangles, false, 1},
    };
    Log::SetSilent(true);
    PlanarUvMapper mapper;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        auto hull = Hull::Build(*c.make());
        EXPECT_EQ(hull->IsEmpty(), c.empty);
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.warnings);
        auto pieces = hull->Split({0.1f, 0.2f, 0.1f}, {0, 1, 0}, true, &mapper);
        EXPECT_EQ(pieces.first->IsEmpty() && pieces.second->IsEmpty(), c.empty);
        for (auto& p : {pieces.first, pieces.second}) EXPECT_TRUE(IsClosed(p->surface()));
    }
}

// A plane without a direction cuts nothing: the hull comes back whole as the first piece.
TEST(HullSplitPlane, WithoutDirectionKeepsTheHullWhole) {
    Log::SetSilent(true);
    Log::Clear();
    auto hull = Hull::Build(*MeshGen::Box({1, 1, 1}));
    const double volume = hull->Volume();
    auto pieces = hull->Split({0, 0, 0}, {0, 0, 0}, true, nullptr);
    EXPECT_TRUE(pieces.second->IsEmpty());
    EXPECT_NEAR(pieces.first->Volume(), volume, 1e-6);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace fb
