// CPU time of the procedural content made at start-up and when a toy opens.
//
//  BM_ToyIcon/N          one start-view icon at 256 px (N: 0 Push Pop, 1 Pop It, 2 Pop Spinner,
//                        3 Auto Spinner, 4 Bubble Wrap, 5 Slime), as ToyCatalog paints it
//  BM_SlimeLook/N        one 512 px slime look (N: 0 pastel swirl, 1 glitter, 2 cloud, 3 galaxy)
//  BM_Perlin, BM_Fbm     one noise sample (Fbm: 4 octaves), over a 256 x 256 tiling lattice
//  BM_OutlineScan        signed distance to a 128-segment heart by scanning every edge, per pixel
//  BM_OutlineField       the same from an OutlineField, capped at a pixel as icon filling asks it;
//                        BM_OutlineFieldBuild: building that field
//
// Run pinned to one core: taskset -c 2 build/bench/bench_content_bench
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/Noise.h"
#include "engine/render/gen/Shapes2D.h"
#include "engine/render/gen/TextureGen.h"
#include "toys/bubble_wrap/BubbleWrapArt.h"
#include "toys/pop_it/PopItArt.h"
#include "toys/pop_spinner/SpinnerArt.h"
#include "toys/push_pop/PushPopArt.h"
#include "toys/slime/SlimeArt.h"

namespace fb {
namespace {

void BM_ToyIcon(benchmark::State& state) {
    const std::function<std::shared_ptr<Texture>(int)> painters[] = {
        Game_1::PushPopArt::PaintIcon,     Game_2::PopItArt::PaintIcon,       Game_6::SpinnerArt::PaintManualIcon,
        Game_6::SpinnerArt::PaintAutoIcon, Game_21::BubbleWrapArt::PaintIcon, Game_11::SlimeArt::PaintIcon,
    };
    Log::SetSilent(true);
    for (auto _ : state) benchmark::DoNotOptimize(painters[state.range(0)](256));
}
BENCHMARK(BM_ToyIcon)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SlimeLook(benchmark::State& state) {
    using Game_11::SlimeArt::SlimeStyle;
    const SlimeStyle styles[] = {SlimeStyle::PastelSwirl, SlimeStyle::Glitter, SlimeStyle::Cloud, SlimeStyle::Galaxy};
    Log::SetSilent(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(Game_11::SlimeArt::SlimeTexture(styles[state.range(0)], 512, 3));
}
BENCHMARK(BM_SlimeLook)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

template <class Sample>
void NoiseOverLattice(benchmark::State& state, Sample sample) {
    float sum = 0.0f;
    int i = 0;
    for (auto _ : state) {
        // Walks the texels of a 256 px texture over an 8-cell tiling lattice, as the patterns do.
        float u = ((i & 255) + 0.5f) / 256.0f, v = (((i >> 8) & 255) + 0.5f) / 256.0f;
        sum += sample(u * 8.0f, v * 8.0f);
        ++i;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_Perlin(benchmark::State& state) {
    NoiseOverLattice(state, [](float x, float y) { return Noise::Perlin(x, y, 5, 8); });
}
BENCHMARK(BM_Perlin);

void BM_Fbm(benchmark::State& state) {
    NoiseOverLattice(state, [](float x, float y) { return Noise::Fbm(x, y, 5, 4, 8); });
}
BENCHMARK(BM_Fbm);

// The pixel centres of a 256 px icon and the heart Push Pop paints on it.
struct HeartIcon {
    Outline heart = Shapes2D::Transformed(Shapes2D::Heart(220.0f, 128), {1, 1}, {128, 128});
    std::vector<Vector2> pixels;
    HeartIcon() {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) pixels.push_back({x + 0.5f, y + 0.5f});
    }
};

void BM_OutlineScan(benchmark::State& state) {
    HeartIcon icon;
    size_t i = 0;
    for (auto _ : state) {
        Vector2 p = icon.pixels[i++ & 0xFFFF];
        float d = Shapes2D::DistanceToEdge(icon.heart, p);
        benchmark::DoNotOptimize(Shapes2D::Contains(icon.heart, p) ? -d : d);
    }
}
BENCHMARK(BM_OutlineScan);

void BM_OutlineField(benchmark::State& state) {
    HeartIcon icon;
    const OutlineField field(icon.heart);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(field.SignedDistance(icon.pixels[i++ & 0xFFFF], 1.0f));
}
BENCHMARK(BM_OutlineField);

void BM_OutlineFieldBuild(benchmark::State& state) {
    HeartIcon icon;
    for (auto _ : state) {
        OutlineField field(icon.heart);
        benchmark::DoNotOptimize(&field);
    }
}
BENCHMARK(BM_OutlineFieldBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb

BENCHMARK_MAIN();
