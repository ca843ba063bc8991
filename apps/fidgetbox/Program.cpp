// The program once its command line is read: backends, the build list, the replay, the frame loop
// and --stats.
#include "apps/fidgetbox/Program.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "apps/fidgetbox/Stats.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/sdl/WindowSystem.h"
#include "engine/http/HttpRequest.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DesktopSettings.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "shell/boot/BootMgr.h"

namespace fb {

int RunProgram(const Options& opt, std::vector<SceneEntry> buildList, const FrameHook& afterFrame) {
    if (!opt.scene.empty()) {
        bool known = false;
        for (size_t i = 1; i < buildList.size(); ++i) known = known || buildList[i].name == opt.scene;
        if (!known) {
            std::fprintf(stderr, "fidgetbox: no scene named '%s'; --list-scenes shows them\n", opt.scene.c_str());
            return 2;
        }
        BootMgr::startScene = opt.scene;
    }
    if (!opt.configUrl.empty()) {
        // A local server may stand in for the configuration host; nothing else goes out in plain http.
        HttpRequest::SetLoopbackHttpAllowed(true);
        if (!HttpRequest::IsAllowedUrl(opt.configUrl)) {
            std::fprintf(stderr,
                         "fidgetbox: --config-url needs an https:// address, or http:// to a loopback address\n");
            return 2;
        }
        BootMgr::configUrl = opt.configUrl;
    }
    if (!opt.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.screenshotDir, ec);
    }
    // A player sees what went wrong; what went as planned is in the trace, or with --verbose.
    Log::SetConsoleLevel(opt.verbose ? LogLevel::Info : opt.quiet ? LogLevel::Error : LogLevel::Warning);
    if (!opt.tracePath.empty() && !Trace::Open(opt.tracePath)) return 1;

    EngineConfig config;
    config.headless = opt.headless;
    config.seed = opt.seed;
    config.dataDir = opt.dataDir;
    Engine::Init(config);
    // The user interface fills its overlay before the renderer draws it; the window's events feed
    // input before either.
    InstallUI();
    // The window's place and the render quality are needed before the window opens.
    if (!opt.headless) {
        DesktopSettings::Open(Platform::DataDir());
        if (!opt.quality.empty()) DesktopSettings::SetQuality(opt.quality);
    }
    if (!InstallWindowAndRenderer(config) && !opt.headless)
        Log::Warning("No window could be opened; running without a picture.");
    if (!opt.headless) Renderer::system()->SetQuality(DesktopSettings::Quality());
    Physics::Install();
    InstallAudio(opt.headless);
    Prefs::Open(Platform::DataDir());
    SceneManager::SetBuildList(std::move(buildList));

    if (!opt.replayPath.empty()) {
        auto replay = std::make_unique<ReplayPlayer>();
        if (!replay->Load(opt.replayPath)) return 1;
        replay->SetLoop(opt.loopReplay);
        Engine::AddSystem(std::move(replay));
    }
    if (!opt.recordPath.empty() && !Input::StartRecording(opt.recordPath)) return 1;

    SceneManager::LoadScene(0);

    // The build frame reported is the requested toy's, else the home scene's (build index 1).
    FrameStats stats(opt.scene.empty() ? SceneManager::BuildList().at(1).name : opt.scene);
    FrameClock clock;
    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (Platform::QuitRequested()) break;
        double dt = opt.headless ? Engine::kHeadlessDelta : clock.Tick();
        if (opt.stats) stats.BeginFrame();
        Engine::Frame(dt);
        if (opt.stats) stats.EndFrame();
        if (afterFrame) afterFrame(frame);
        if (opt.screenshotEvery > 0 && (frame + 1) % opt.screenshotEvery == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame_%06ld.png", frame + 1);
            Renderer::RequestScreenshot(opt.screenshotDir + name);
        }
    }
    if (!opt.screenshotPath.empty()) Renderer::RequestScreenshot(opt.screenshotPath);
    Engine::Quit();
    if (opt.stats) std::printf("%s\n", stats.Report().c_str());
    Input::StopRecording();
    Engine::Shutdown();
    Trace::Close();
    return 0;
}

}  // namespace fb
