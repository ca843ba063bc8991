#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "kits/MeshChecks.h"
#include "kits/TestMeshes.h"
#include "kits/hull/Hull.h"
#include "kits/hull/UvMapper.h"
#include "kits/slice/MeshSlicer.h"

namespace fb {
namespace {

// Convex meshes break through the hull kit, concave ones through the slicer, as the toys use them.
struct CutCase {
    test::MeshCase mesh;
    bool hull;
};

const std::vector<CutCase>& CutCases() {
    static const std::vector<CutCase> all = [] {
        std::vector<CutCase> v;
        for (auto& c : test::ConvexMeshes()) v.push_back({c, true});
        for (auto& c : test::ConcaveMeshes()) v.push_back({c, false});
        return v;
    }();
    return all;
}

constexpr int kSeeds = 30;
// Runs beyond the first ones in which cut points clustered so tightly that welding them joined two
// sheets of the surface along an edge, on the sphere, the rounded box and the torus.
constexpr int kClusterSeeds[] = {115, 148, 742, 802};
constexpr int kGenerations = 5;

// A random point inside the convex hull of the piece: a random blend of four of its vertices.
Vector3 PointIn(const MeshData& m) {
    Vector3 sum = Vector3::zero();
    float weights = 0;
    for (int k = 0; k < 4; ++k) {
        float w = Random::Range(0.05f, 1.0f);
        sum += m.positions[Random::Range(0, m.vertexCount())] * w;
        weights += w;
    }
    return sum / weights;
}

// The first fault of one run, or an empty text.
std::string CutOverGenerations(const CutCase& c, uint64_t seed) {
    Random::InitState(seed);
    PlanarUvMapper mapper;
    std::vector<MeshData> pieces;
    if (c.hull)
        pieces.push_back(Hull::Build(*c.mesh.make())->surface());
    else
        pieces.push_back(MeshData::FromMesh(*c.mesh.make()));
    const double volume = pieces[0].Volume();
    std::ostringstream fault;
    for (int generation = 1; generation <= kGenerations; ++generation) {
        std::vector<MeshData> next;
        for (MeshData& m : pieces) {
            Vector3 point = PointIn(m), normal = Random::onUnitSphere();
            MeshData cut[2];
            if (c.hull) {
                Hull h(std::move(m));
                Hull::Pieces p = h.Split(point, normal, true, &mapper);
                cut[0] = p.first->surface();
                cut[1] = p.second->surface();
            } else {
                SliceResult r = SliceMesh(m, Plane(normal, point), mapper.projection);
                if (r.report.openEdges) fault << "the cut edges stay open; ";
                cut[0] = std::move(r.negative);
                cut[1] = std::move(r.positive);
            }
            for (MeshData& piece : cut) {
                if (piece.empty()) continue;
                if (auto closed = test::IsClosed(piece); !closed) fault << closed.message() << "; ";
                if (auto sound = test::HasSoundAttributes(piece); !sound) fault << sound.message() << "; ";
                next.push_back(std::move(piece));
            }
        }
        pieces = std::move(next);
        double sum = 0;
        for (const MeshData& m : pieces) sum += m.Volume();
        if (!(std::fabs(sum - volume) <= 1e-4 * volume)) fault << "volume " << sum << " of " << volume << "; ";
        if (Log::Count(LogLevel::Warning) > 0) fault << Log::Count(LogLevel::Warning) << " warnings; ";
        if (!fault.str().empty()) return "cut " + std::to_string(generation) + ": " + fault.str();
    }
    return "";
}

class RepeatedCuts : public ::testing::TestWithParam<size_t> {};

// Every piece cut again by its own random plane through a random point inside it, five
// generations over: each piece closed, consistently wound and finite after every cut, all of them
// together keeping the volume, and nothing logged.
TEST_P(RepeatedCuts, KeepEveryPieceClosedAndTheVolume) {
    const CutCase& c = CutCases()[GetParam()];
    Log::SetSilent(true);
    std::vector<int> seeds(std::begin(kClusterSeeds), std::end(kClusterSeeds));
    for (int seed = 1; seed <= kSeeds; ++seed) seeds.push_back(seed);
    int failed = 0;
    for (int seed : seeds) {
        Log::Clear();
        std::string fault = CutOverGenerations(c, static_cast<uint64_t>(seed));
        if (!fault.empty()) {
            ++failed;
            ADD_FAILURE() << "seed " << seed << ", " << fault;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << seeds.size() << " runs";
}

INSTANTIATE_TEST_SUITE_P(Meshes, RepeatedCuts, ::testing::Range<size_t>(0, CutCases().size()),
                         [](const auto& info) { return CutCases()[info.param].mesh.name; });

}  // namespace
}  // namespace fb
