/*
 * Drives the program frame by frame from one shared state, which holds the config, the systems, a
 * queue of posted jobs and the physics time still owed. Init has to come before AddSystem, because
 * it begins with a shutdown that clears the systems. Within that state only the job queue is
 * guarded by a mutex; the rest is touched without a lock and belongs to the main thread.
 */
#include "engine/Engine.h"

#include <mutex>
#include <vector>

#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoredFile.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace fb {

namespace {
struct State {
    EngineConfig config;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    double physicsAccumulator = 0;
    bool quit = false;
};
State& S() {
    static State s;
    return s;
}
// A slow frame may owe several physics steps; more than this and the game slows instead.
constexpr int kMaxStepsPerFrame = 5;
}  // namespace

void Engine::Init(const EngineConfig& config) {
    Shutdown();
    S().config = config;
    Random::InitState(config.seed);
    Screen::SetSafeArea({0, 0, static_cast<float>(config.width), static_cast<float>(config.height)});
    Screen::SetSize(config.width, config.height);
    Screen::SetDpi(160.0f);
    Platform::SetDataDir(config.dataDir.empty() ? Platform::DefaultDataDir() : config.dataDir);
}

void Engine::Shutdown() {
    Jobs::Shutdown();
    SceneManager::Reset();
    RoutineScheduler::Reset();
    TweenEngine::Reset();
    ObjectLifecycle::Reset();
    // The scenes are reset before this, so the systems still exist while scene objects are torn
    // down.
    S().systems.clear();
    // Nothing stored may be lost between runs (or tests), and no write may outlive its folder.
    FlushStoredFiles();
    {
        std::lock_guard<std::mutex> lock(S().postMutex);
        S().posted.clear();
    }
    S().physicsAccumulator = 0;
    S().quit = false;
    Input::Reset();
    Time::Reset();
    Platform::Reset();
    Prefs::Reset();
    Resources::Reset();
}

const EngineConfig& Engine::config() { return S().config; }

void Engine::Post(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(S().postMutex);
    S().posted.push_back(std::move(job));
}

void Engine::Frame(double dt) {
    State& s = S();
    Time::Advance(dt);
    std::vector<std::function<void()>> jobs;
    {
        // The lock covers only the swap. Jobs run unlocked, so a job may call Post itself without
        // a deadlock; what it posts lands in the emptied queue and waits for the next frame.
        std::lock_guard<std::mutex> lock(s.postMutex);
        jobs.swap(s.posted);
    }
    for (auto& j : jobs) j();
    for (auto& sys : s.systems) sys->PollEvents();
    SceneManager::Tick();
    Input::BeginFrame();

    s.physicsAccumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    // A little slack so 1/60 s frames take a step on exactly two of every three frames.
    while (s.physicsAccumulator >= step - 1e-9 && steps < kMaxStepsPerFrame) {
        for (auto& sys : s.systems) sys->FixedStep(static_cast<float>(step));
        s.physicsAccumulator -= step;
        ++steps;
    }
    // Reaching the cap forgives the remaining debt, so one long frame does not burden the next
    // ones. With a step of 0.02 and 0.25 s owed, five steps use 0.10 and the other 0.15 is
    // dropped.
    if (steps == kMaxStepsPerFrame) s.physicsAccumulator = 0;

    ObjectLifecycle::RunStarts();
    ObjectLifecycle::RunUpdates();
    RoutineScheduler::Tick();
    TweenEngine::Tick();
    ObjectLifecycle::RunLateUpdates();
    ObjectLifecycle::FlushDestroys();
    for (auto& sys : s.systems) sys->Render();
    for (auto& sys : s.systems) sys->EndFrame();
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Frame(kHeadlessDelta);
}

void Engine::SetPaused(bool paused) {
    ObjectLifecycle::ForEachActive([paused](Component& c) { c.OnApplicationPause(paused); });
    // A paused app may be killed without another word: what it stored must be on disk.
    if (paused) FlushStoredFiles();
}

void Engine::Quit() {
    if (S().quit) return;
    // Set before the callbacks run, so a component that calls Quit from OnApplicationQuit returns
    // at once instead of starting a second round.
    S().quit = true;
    ObjectLifecycle::ForEachActive([](Component& c) { c.OnApplicationQuit(); });
    FlushStoredFiles();
}

bool Engine::hasQuit() { return S().quit; }

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    S().systems.push_back(std::move(system));
    // The reference stays valid while more systems are added, since the vector moves only the
    // owning pointers; it ends with Shutdown.
    return *S().systems.back();
}

// Systems are tried in the order added and the first match wins; null means none matched.
EngineSystem* Engine::FindSystem(const std::function<bool(EngineSystem*)>& pred) {
    for (auto& s : S().systems)
        if (pred(s.get())) return s.get();
    return nullptr;
}

}  // namespace fb
