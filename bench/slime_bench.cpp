// The slime's per-frame work per vertex, next to the memory bandwidth this machine reaches.
//
//  BM_SlimeFrame/N      one busy frame: 5 presses, then Update (spring step, mesh write, normals)
//  BM_SlimeUpdate/N     Update alone (what every frame costs, pressed or not)
//  BM_SlimeStepOnly/N   Update on a mesh without triangles: the spring step, the mesh write and
//                       the normalise pass, without the triangle sums of the normals
//  BM_SlimePress/N      one press (AddDeformingForce) over every vertex
//  BM_NormalsEngine/N   Mesh::RecalculateNormals on the same mesh, for comparison
//  BM_Triad/N           STREAM triad a = b + s c over N doubles (24 bytes moved per element)
//
// N = 2,000, 10,000 and 100,000 vertices (flat grids of exactly that many) and 2,562 (the
// shipped slime blob). The counter ns_per_vertex is the time per vertex in seconds (n = 1e-9).
// Run pinned to one core: taskset -c 2 build/bench/bench_slime_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "support/Triad.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "toys/slime/Slime.h"

namespace {

using fb::Vector3;

std::shared_ptr<fb::Mesh> MeshOf(int vertices) {
    if (vertices == 2562) {
        fb::MoundDesc desc;
        desc.subdivisions = 4;
        return fb::MeshGen::Mound(desc);
    }
    // Grids whose (segX + 1) × (segZ + 1) is exactly the count asked for, about a unit apart
    // in vertex spacing terms as the blob is (0.06 model units).
    int sx = 40, sz = 50;
    if (vertices == 10000) sx = sz = 100;
    if (vertices == 100000) sx = 250, sz = 400;
    return fb::MeshGen::Plane(sx * 0.06f, sz * 0.06f, sx - 1, sz - 1);
}

/// A headless engine with one started slime; torn down with the object.
struct SlimeRig {
    Game_11::Slime* slime = nullptr;
    explicit SlimeRig(int vertices, bool triangles = true) {
        fb::Log::SetSilent(true);
        fb::EngineConfig config;
        config.dataDir = "/tmp/fidgetbox-bench";
        fb::Engine::Init(config);
        auto mesh = MeshOf(vertices);
        if (!triangles) mesh->SetTriangles({});
        fb::GameObject& go = fb::GameObject::Create("Slime");
        go.AddComponent<fb::MeshFilter>().SetSharedMesh(mesh);
        slime = &go.AddComponent<Game_11::Slime>();
        fb::Engine::RunFrames(1);  // Start; the frame time stays 1/60 s
        count = static_cast<int>(slime->displacedVertices().size());
    }
    int count = 0;
    ~SlimeRig() { fb::Engine::Shutdown(); }
};

// False (and the run marked failed) when the mesh does not have the vertex count asked for.
bool Sized(benchmark::State& state, int count) {
    if (count == state.range(0)) return true;
    state.SkipWithError("the mesh does not have the vertex count asked for");
    return false;
}

void PerVertex(benchmark::State& state, double vertices) {
    state.counters["ns_per_vertex"] =
        benchmark::Counter(vertices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Five fingers spread over the middle, 0.1 above the surface.
const Vector3 kFingers[5] = {
    {0, 0.55f, 0}, {0.4f, 0.45f, 0.2f}, {-0.4f, 0.45f, 0.1f}, {0.1f, 0.4f, -0.4f}, {-0.2f, 0.4f, 0.5f}};

void BM_SlimeFrame(benchmark::State& state) {
    SlimeRig rig(static_cast<int>(state.range(0)));
    if (!Sized(state, rig.count)) return;
    for (auto _ : state) {
        for (const Vector3& f : kFingers) rig.slime->AddDeformingForce(f, 10.0f);
        rig.slime->Update();
        benchmark::ClobberMemory();
    }
    PerVertex(state, static_cast<double>(state.range(0)));
}

void BM_SlimeUpdate(benchmark::State& state) {
    SlimeRig rig(static_cast<int>(state.range(0)));
    if (!Sized(state, rig.count)) return;
    rig.slime->AddDeformingForce(kFingers[0], 10.0f);  // moving, not at rest
    for (auto _ : state) {
        rig.slime->Update();
        benchmark::ClobberMemory();
    }
    PerVertex(state, static_cast<double>(state.range(0)));
}

void BM_SlimeStepOnly(benchmark::State& state) {
    SlimeRig rig(static_cast<int>(state.range(0)), false);
    if (!Sized(state, rig.count)) return;
    rig.slime->AddDeformingForce(kFingers[0], 10.0f);
    for (auto _ : state) {
        rig.slime->Update();
        benchmark::ClobberMemory();
    }
    PerVertex(state, static_cast<double>(state.range(0)));
}

void BM_SlimePress(benchmark::State& state) {
    SlimeRig rig(static_cast<int>(state.range(0)));
    if (!Sized(state, rig.count)) return;
    for (auto _ : state) {
        rig.slime->AddDeformingForce(kFingers[0], 10.0f);
        benchmark::ClobberMemory();
    }
    PerVertex(state, static_cast<double>(state.range(0)));
}

void BM_NormalsEngine(benchmark::State& state) {
    auto mesh = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mesh->RecalculateNormals();
        benchmark::ClobberMemory();
    }
    PerVertex(state, static_cast<double>(state.range(0)));
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(2000)->Arg(2562)->Arg(10000)->Arg(100000); }

BENCHMARK(BM_SlimeFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlimeUpdate)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlimeStepOnly)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlimePress)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NormalsEngine)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(fb::bench::Triad)->Name("BM_Triad")->Apply(fb::bench::TriadSizes);

}  // namespace

BENCHMARK_MAIN();
