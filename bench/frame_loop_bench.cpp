// Cost of the frame loop itself: 1,000 active objects with one component each whose Update
// does nothing. Run: build/bench/bench_frame_loop_bench
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace {

class Idle : public fb::Component {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_FrameLoop1000Objects(benchmark::State& state) {
    fb::Log::SetSilent(true);
    fb::EngineConfig config;
    config.dataDir = "/tmp/fidgetbox-bench";
    fb::Engine::Init(config);
    for (int i = 0; i < state.range(0); ++i) fb::GameObject::Create("o").AddComponent<Idle>();
    fb::Engine::RunFrames(2);  // past every Start
    for (auto _ : state) fb::Engine::Frame(fb::Engine::kHeadlessDelta);
    fb::Engine::Shutdown();
}
BENCHMARK(BM_FrameLoop1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
