// The painting kit's stamp, next to the memory bandwidth this machine reaches.
//
//  BM_Stamp/R        one round soft stamp of radius R texels into a 1024 × 1024 canvas, at a new
//                    place each time (ns per stamp is the time; texels_per_stamp the area touched)
//  BM_StampHard/R    the same with a hard round brush
//  BM_StrokeFrame    a stroke's frame: a drag of 40 texels with a radius-32 soft brush, filled
//                    with stamps a fifth of the radius apart (eight stamps in all)
//  BM_Triad/N        STREAM triad over N doubles
// Run pinned to one core: taskset -c 2 build-rel/bench/bench_paint_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/paint/PaintCanvas.h"
#include "support/Triad.h"

namespace {

using namespace fb;

PaintCanvas& MakeCanvas() {
    GameObject& go = GameObject::Create("canvas");
    go.AddComponent<MeshFilter>().SetMesh(MeshGen::Plane(2.0f, 2.0f));
    auto material = std::make_shared<Material>();
    material->SetMainTexture(std::make_shared<Texture>(1024, 1024, Color(0.9f, 0.85f, 0.8f, 1.0f)));
    go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
    auto& canvas = go.AddComponent<PaintCanvas>();
    canvas.size = 1024;
    Engine::RunFrames(1);
    return canvas;
}

void Stamps(benchmark::State& state, BrushShape shape) {
    Log::SetSilent(true);
    EngineConfig config;
    config.headless = true;
    config.dataDir = "/tmp/fidgetbox-bench";
    Engine::Init(config);
    PaintCanvas& canvas = MakeCanvas();
    PaintBrush brush;
    brush.shape = shape;
    brush.radius = static_cast<float>(state.range(0));
    brush.color = Color(0.2f, 0.4f, 0.9f, 1.0f);
    float u = 0.1f, v = 0.1f;
    for (auto _ : state) {
        canvas.EndStroke();  // single stamps, not a stroke
        canvas.PaintUV(brush, {u, v});
        u += 0.137f, v += 0.071f;
        if (u > 0.9f) u -= 0.8f;
        if (v > 0.9f) v -= 0.8f;
    }
    state.counters["texels_per_stamp"] = 3.14159 * brush.radius * brush.radius;
    Engine::Shutdown();
}

void BM_Stamp(benchmark::State& state) { Stamps(state, BrushShape::RoundSoft); }
void BM_StampHard(benchmark::State& state) { Stamps(state, BrushShape::RoundHard); }
BENCHMARK(BM_Stamp)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampHard)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_StrokeFrame(benchmark::State& state) {
    Log::SetSilent(true);
    EngineConfig config;
    config.headless = true;
    config.dataDir = "/tmp/fidgetbox-bench";
    Engine::Init(config);
    PaintCanvas& canvas = MakeCanvas();
    PaintBrush brush;
    brush.radius = 32.0f;
    for (auto _ : state) {
        canvas.EndStroke();
        canvas.PaintUV(brush, {0.3f, 0.5f});
        canvas.PaintUV(brush, {0.3f + 40.0f / 1024.0f, 0.5f});
    }
    Engine::Shutdown();
}
BENCHMARK(BM_StrokeFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK(fb::bench::Triad)->Name("BM_Triad")->Apply(fb::bench::TriadSizes);

}  // namespace

BENCHMARK_MAIN();
