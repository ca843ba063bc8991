// The cleaning toy's per-frame pass, next to the memory bandwidth this machine reaches.
//
//  BM_CleaningPass        one frame's pass over the toy's 65,536-vertex surface with a radius
//                         covering 1 % of it, at a new place each frame across the whole surface
//                         (most passes land on vertices already cleaned, as in play); the time is
//                         per pass, ns_per_vertex is that time over every vertex of the surface
//  BM_CleaningPassFresh   the same, every pass on dirty vertices (the surface is renewed, outside
//                         the timing, before it could run out of dirt)
//  BM_CleaningFullScan    the same pass testing every vertex, as a yardstick for the grid
//  BM_CleaningLook/S/D    painting one 512 × 512 look of surface S (0 door, 1 window, 2 tiles),
//                         clean (D = 0) or dirty (D = 1)
//  BM_Triad/N             STREAM triad over N doubles
// Run pinned to one core: taskset -c 2 build-rel/bench/bench_cleaning_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "support/Triad.h"
#include "toys/cleaning/CleaningArt.h"
#include "toys/cleaning/CleaningController.h"

namespace {

using namespace fb;
namespace Art = Game_16::CleaningArt;

constexpr int kResolution = 256;  // the toy's surface: 65,536 vertices
const float kRadius = std::sqrt(0.01f * Art::kWidth * Art::kHeight / 3.14159265f);

void StartEngine() {
    Log::SetSilent(true);
    EngineConfig config;
    config.headless = true;
    config.dataDir = "/tmp/fidgetbox-bench";
    Engine::Init(config);
}

Game_16::CleaningController& MakeSurface() {
    GameObject& go = GameObject::Create("surface");
    go.AddComponent<MeshFilter>().SetSharedMesh(Art::SurfaceMesh(Art::Surface::Tile, kResolution));
    auto& c = go.AddComponentWith<Game_16::CleaningController>(
        [](Game_16::CleaningController& c) { c.rangeInput = kRadius; });
    Engine::RunFrames(1);
    return c;
}

// Touch points wandering over the whole surface, a different one every pass.
struct Wander {
    float u = 0.13f, v = 0.29f;
    Vector3 Next() {
        u += 0.1237f, v += 0.0719f;
        if (u > 1.0f) u -= 1.0f;
        if (v > 1.0f) v -= 1.0f;
        return {(u - 0.5f) * Art::kWidth, (v - 0.5f) * Art::kHeight, 0.0f};
    }
};

void Report(benchmark::State& state, std::chrono::steady_clock::duration spent, int vertices) {
    const double ns = std::chrono::duration<double, std::nano>(spent).count();
    state.counters["ns_per_vertex"] = ns / (static_cast<double>(state.iterations()) * vertices);
    state.counters["vertices"] = vertices;
}

void BM_CleaningPass(benchmark::State& state) {
    StartEngine();
    auto& surface = MakeSurface();
    Wander w;
    int turned = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        turned += surface.CleanAround(w.Next());
        benchmark::DoNotOptimize(turned);
    }
    Report(state, std::chrono::steady_clock::now() - t0, kResolution * kResolution);
    Engine::Shutdown();
}
BENCHMARK(BM_CleaningPass)->Unit(benchmark::kMicrosecond);

void BM_CleaningPassFresh(benchmark::State& state) {
    StartEngine();
    Game_16::CleaningController* surface = &MakeSurface();
    Wander w;
    int passes = 0, turned = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        if (++passes % 32 == 0) {
            // About a third of the surface is clean by now: a new dirty one.
            state.PauseTiming();
            GameObject::Destroy(&surface->gameObject());
            surface = &MakeSurface();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        turned += surface->CleanAround(w.Next());
        spent += std::chrono::steady_clock::now() - t0;
        benchmark::DoNotOptimize(turned);
    }
    Report(state, spent, kResolution * kResolution);
    Engine::Shutdown();
}
BENCHMARK(BM_CleaningPassFresh)->Iterations(6400)->Unit(benchmark::kMicrosecond);

void BM_CleaningFullScan(benchmark::State& state) {
    const auto vertices = Art::SurfaceMesh(Art::Surface::Tile, kResolution)->vertices();
    std::vector<Color> colors(vertices.size(), Color(1, 1, 1, 1));
    const float r2 = kRadius * kRadius;
    Wander w;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Vector3 p = w.Next();
        for (size_t i = 0; i < vertices.size(); ++i) {
            const float dx = vertices[i].x - p.x, dy = vertices[i].y - p.y, dz = vertices[i].z - p.z;
            if (dx * dx + dy * dy + dz * dz < r2) colors[i].a = 0.0f;
        }
        benchmark::DoNotOptimize(colors.data());
        benchmark::ClobberMemory();
    }
    Report(state, std::chrono::steady_clock::now() - t0, static_cast<int>(vertices.size()));
}
BENCHMARK(BM_CleaningFullScan)->Unit(benchmark::kMicrosecond);

// Painting the looks, which workers do while the loading bar runs: one 512 × 512 texture.
void BM_CleaningLook(benchmark::State& state) {
    const auto surface = static_cast<Art::Surface>(state.range(0));
    const bool dirty = state.range(1) != 0;
    for (auto _ : state) {
        auto tex = dirty ? Art::DirtTexture(surface, 512) : Art::CleanTexture(surface, 512);
        benchmark::DoNotOptimize(tex.get());
    }
}
BENCHMARK(BM_CleaningLook)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK(fb::bench::Triad)->Name("BM_Triad")->Apply(fb::bench::TriadSizes);

}  // namespace

BENCHMARK_MAIN();
