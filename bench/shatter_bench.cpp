// The Shatter scene broken and renewed over and over: the time of one break with its renewal
// (BM_ShatterCycle, per cycle), and whether the process's memory and the object count come back
// where they were. Stands renew 0.1 s after a break, so a cycle is a few frames.
//  rss_warm_MiB       resident memory after the first 50 cycles (arrays and pools grown)
//  rss_end_MiB        resident memory after every cycle
//  objects_start/end  live scene objects and components before the first and after the last cycle
// Run pinned to one core: taskset -c 6 build-rel/bench/bench_shatter_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "apps/fidgetbox/Stats.h"
#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "toys/breakable/ShatterScene.h"
#include "toys/breakable/ShatterStage.h"
#include "toys/breakable/ShatterTool.h"

namespace {

using namespace fb;
using Breakable::BreakableStand;
using Breakable::ShatterTool;

constexpr int kWarmCycles = 50;

double ResidentMiB() { return FrameStats::ResidentKiB() / 1024.0; }

ShatterTool* Whole(BreakableStand& stand) {
    if (stand.transform().childCount() != 1) return nullptr;
    auto* tool = stand.transform().GetChild(0).gameObject().GetComponent<ShatterTool>();
    if (!tool || !tool->IsFirstGeneration() || tool->GetComponent<Rigidbody>()->isKinematic()) return nullptr;
    return tool;
}

// Shatters the next stand's object and steps until that stand holds a grown object again.
void Cycle(BreakableStand& stand) {
    while (!Whole(stand)) Engine::RunFrames(1);
    ShatterTool* tool = Whole(stand);
    tool->Shatter(tool->Center());
    do Engine::RunFrames(1);
    while (!Whole(stand));
}

void BM_ShatterCycle(benchmark::State& state) {
    Log::SetSilent(true);
    EngineConfig config;
    config.headless = true;
    config.dataDir = "/tmp/fidgetbox-bench";
    Engine::Init(config);
    Physics::Install();
    SceneManager::SetBuildList({{"Shatter", BuildShatterScene}});
    SceneManager::LoadScene(0);
    Engine::RunFrames(40);
    std::vector<BreakableStand*> stands;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
        if (auto* s = root->GetComponent<BreakableStand>()) {
            s->maxWait = 0.1f;
            s->growTime = 0.05f;
            stands.push_back(s);
        }
    for (BreakableStand* s : stands)
        while (!Whole(*s)) Engine::RunFrames(1);
    const double objectsStart = static_cast<double>(ObjectRegistry::LiveCount());
    int cycles = 0;
    double warm = 0;
    for (auto _ : state) {
        Cycle(*stands[cycles % stands.size()]);
        if (++cycles == kWarmCycles) warm = ResidentMiB();
    }
    for (BreakableStand* s : stands)
        while (!Whole(*s)) Engine::RunFrames(1);
    state.counters["rss_warm_MiB"] = warm;
    state.counters["rss_end_MiB"] = ResidentMiB();
    state.counters["objects_start"] = objectsStart;
    state.counters["objects_end"] = static_cast<double>(ObjectRegistry::LiveCount());
    Engine::Shutdown();
}
BENCHMARK(BM_ShatterCycle)->Iterations(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShatterCycle)->Iterations(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
