// The corn with every kernel bursting at once: one frame pops the whole ear (its popping box made
// as large as the ear), then the puffs of every kernel fly for half a second. Times per frame:
//  BM_CornEarBurst/pop     the frame that finds and pops every kernel
//  BM_CornEarBurst/flight  each of the next 30 frames, every kernel's puffs in the air
// Run pinned to one core: taskset -c 6 build-rel/bench/bench_corn_bench
#include <benchmark/benchmark.h>

#include "app/data/DataAPIController.h"
#include "app/settings/GameSettingMgr.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "toys/corn/CornController.h"
#include "toys/corn/CornScene.h"

namespace {

using namespace fb;
using Game_19::CornController;

CornController* OpenEar() {
    Log::SetSilent(true);
    EngineConfig config;
    config.headless = true;
    config.dataDir = "/tmp/fidgetbox-bench";
    Engine::Init(config);
    Physics::Install();
    Prefs::Open(config.dataDir);
    SceneManager::SetBuildList({{"Corn", BuildCornScene}});
    SceneManager::LoadScene(0);
    // The settings facade as the boot leaves it, so every pop asks the settings as in the app.
    GameObject& managers = GameObject::Create("Managers");
    auto& model = managers.AddComponent<DataBaseModel>();
    auto& data = managers.AddComponentWith<DataAPIController>([&](DataAPIController& c) { c.model = &model; });
    auto& settings = managers.AddComponent<GameSettingMgr>();
    data.InitData([&settings] { settings.Initilize(nullptr); });
    Engine::RunFrames(1);
    CornController* ctrl = FindObjectOfType<CornController>();
    ctrl->_halfBox = {4.0f, 4.0f, 4.0f};
    return ctrl;
}

void WaitForPlay(CornController& ctrl) {
    while (!ctrl.isStart) Engine::RunFrames(1);
}

void BM_CornEarBurst(benchmark::State& state) {
    const bool flight = state.range(0) == 1;
    CornController* ctrl = OpenEar();
    Vector3 s = Camera::main()->WorldToScreenPoint(ctrl->_defaultPos);
    const Vector2 middle{s.x, s.y};
    for (auto _ : state) {
        state.PauseTiming();
        WaitForPlay(*ctrl);
        Input::FingerDown(0, middle);
        if (flight) {
            Engine::RunFrames(1);
            Input::FingerUp(0, middle);
            state.ResumeTiming();
            Engine::RunFrames(30);
        } else {
            state.ResumeTiming();
            Engine::RunFrames(1);
            state.PauseTiming();
            Input::FingerUp(0, middle);
            state.ResumeTiming();
        }
        state.PauseTiming();
        if (ctrl->numberTotal > 0) state.SkipWithError("the box missed kernels");
        state.ResumeTiming();
    }
    state.SetLabel(flight ? "flight, per 30 frames" : "pop, per frame");
    Engine::Shutdown();
}
BENCHMARK(BM_CornEarBurst)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
