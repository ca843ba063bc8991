// Every toy of the toy table played for ten minutes of game time (36,000 frames of 1/60 s) with
// its busy replay looped, as `fidgetbox --headless --scene NAME --replay BUSY --loop-replay` runs
// it: whether heap allocations stop once play is steady, and whether objects, physics bodies and
// memory come back where they were after the first minute instead of growing.
//  allocs_per_frame   heap allocations (operator new) on the main thread per frame (workers, such
//                     as async slicing, are not counted), mean over the
//                     frames after the first minute
//  allocs_max         the most of them in one of those frames
//  alloc_frames       the share of those frames that allocate at all: a frame that only moves
//                     what is there allocates nothing; a press that starts a sound or a tween may
//  objects_1min/end   live scene objects and components after the first minute and at the end
//  bodies_1min/end    rigid bodies in the loaded scenes then
//  rss_1min/end_MiB   resident memory then
// FB_SOAK_FRAMES sets the frames per toy; --benchmark_filter=Candy picks toys.
// Run pinned to one core: taskset -c 6 build-rel/bench/bench_toy_soak_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>

#include "app/ToyCatalog.h"
#include "apps/fidgetbox/BuildList.h"
#include "apps/fidgetbox/Program.h"
#include "apps/fidgetbox/Stats.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "support/CountingNew.h"


namespace {

using namespace fb;

constexpr long kMinute = 3600;

long SoakFrames() {
    const char* v = std::getenv("FB_SOAK_FRAMES");
    long n = v ? std::strtol(v, nullptr, 10) : 0;
    return n > kMinute ? n : 10 * kMinute;
}

double ResidentMiB() { return FrameStats::ResidentKiB() / 1024.0; }

size_t Bodies() {
    size_t n = 0;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->rootObjects()) n += root->GetComponentsInChildren<Rigidbody>(true).size();
    return n;
}

struct Sample {
    double objects = 0, bodies = 0, rss = 0;
};

Sample Take() {
    return {static_cast<double>(ObjectRegistry::LiveCount()), static_cast<double>(Bodies()), ResidentMiB()};
}

void Soak(benchmark::State& state, const ToyEntry& toy) {
    const long frames = SoakFrames();
    std::string dataDir = "/tmp/fidgetbox-soak-XXXXXX";
    if (!mkdtemp(dataDir.data())) {
        state.SkipWithError("no data folder");
        return;
    }
    Options opt;
    opt.headless = true;
    opt.quiet = true;
    opt.frames = frames;
    opt.dataDir = dataDir;
    opt.scene = toy.sceneName;
    opt.replayPath = std::string(FB_SOURCE_DIR) + "/" + toy.busyReplay;
    opt.loopReplay = true;
    Sample minute, end;
    long steadyAllocs = 0, maxAllocs = 0, allocating = 0, before = 0;
    for (auto _ : state) {
        RunProgram(opt, MakeBuildList(), [&](long frame) {
            const long made = bench::allocations - before;
            if (frame == kMinute - 1) minute = Take();
            if (frame >= kMinute) {
                steadyAllocs += made;
                maxAllocs = std::max(maxAllocs, made);
                allocating += made > 0;
            }
            if (frame == frames - 1) end = Take();
            before = bench::allocations;  // after Take: what sampling made is not the frame's
        });
    }
    std::filesystem::remove_all(dataDir);
    state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocs) / static_cast<double>(frames - kMinute);
    state.counters["allocs_max"] = static_cast<double>(maxAllocs);
    state.counters["alloc_frames"] = static_cast<double>(allocating) / static_cast<double>(frames - kMinute);
    state.counters["objects_1min"] = minute.objects;
    state.counters["objects_end"] = end.objects;
    state.counters["bodies_1min"] = minute.bodies;
    state.counters["bodies_end"] = end.bodies;
    state.counters["rss_1min_MiB"] = minute.rss;
    state.counters["rss_end_MiB"] = end.rss;
}

}  // namespace

int main(int argc, char** argv) {
    MakeBuildList();  // fills the toy table
    for (const ToyEntry& toy : ToyCatalog::All())
        benchmark::RegisterBenchmark(("Soak/" + toy.sceneName).c_str(), Soak, toy)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
