// The Fidget Box program: command line, backends, the frame loop.
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "apps/fidgetbox/BuildList.h"
#include "apps/fidgetbox/Options.h"
#include "apps/fidgetbox/Stats.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

using namespace fb;

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!opt.Parse(argc, argv, error)) {
        std::fprintf(stderr, "fidgetbox: %s\n%s", error.c_str(), Options::Usage());
        return 2;
    }
    if (opt.help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    auto buildList = MakeBuildList();
    if (opt.listScenes) {
        for (size_t i = 0; i < buildList.size(); ++i) std::printf("%zu %s\n", i, buildList[i].name.c_str());
        return 0;
    }
    Log::SetQuiet(opt.quiet);
    if (!opt.tracePath.empty() && !Trace::Open(opt.tracePath)) return 1;

    EngineConfig config;
    config.headless = opt.headless;
    config.seed = opt.seed;
    config.dataDir = opt.dataDir;
    Engine::Init(config);
    Prefs::Open(Platform::DataDir());
    SceneManager::SetBuildList(std::move(buildList));

    if (!opt.replayPath.empty()) {
        auto replay = std::make_unique<ReplayPlayer>();
        if (!replay->Load(opt.replayPath)) return 1;
        Engine::AddSystem(std::move(replay));
    }
    if (!opt.recordPath.empty() && !Input::StartRecording(opt.recordPath)) return 1;

    SceneManager::LoadScene(0);

    FrameStats stats;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (Platform::QuitRequested()) break;
        double dt = Engine::kHeadlessDelta;
        if (!opt.headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (opt.stats) stats.BeginFrame();
        Engine::Frame(dt);
        if (opt.stats) stats.EndFrame();
    }
    Engine::Quit();
    if (opt.stats) std::printf("%s\n", stats.Report().c_str());
    Input::StopRecording();
    Engine::Shutdown();
    Trace::Close();
    return 0;
}
