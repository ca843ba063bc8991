#pragma once
// The frame loop. One frame:
//   posted completions → backend events → scene loads → input → physics steps (fixed 50 Hz)
//   → Start → Update → timed routines → tweens → LateUpdate → deferred destroys → render → audio.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fb {

/// A piece of the engine with work at fixed points of the frame (physics, renderer, audio, window).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before input is read: pump window events, feed replays.
    virtual void PollEvents() {}
    /// One physics step of dt seconds (game time).
    virtual void FixedStep(float /*dt*/) {}
    /// After destroys: draw the frame.
    virtual void Render() {}
    /// Last: mix audio, present, bookkeeping.
    virtual void EndFrame() {}
};

struct EngineConfig {
    /// Null render and audio backends, fixed 1/60 s frames.
    bool headless = true;
    int width = 540;
    int height = 960;
    uint64_t seed = 1;
    /// Empty: the default data folder.
    std::string dataDir;
};

class Engine {
public:
    /// Resets every engine module to a clean state and applies the config.
    static void Init(const EngineConfig& config);
    /// Stops the worker jobs, unloads every scene and forgets every module's state.
    static void Shutdown();
    static const EngineConfig& config();

    /// Runs one frame that lasted dt seconds of unscaled time.
    static void Frame(double dt);
    /// Runs n headless frames of 1/60 s.
    static void RunFrames(int n);

    /// Queues work for the main thread (thread-safe); it runs at the start of the next frame.
    static void Post(std::function<void()> job);

    /// Tells every active component the app was paused or resumed; after a pause, every stored
    /// file handed to the writer is on disk.
    static void SetPaused(bool paused);
    /// Tells every active component the app quits (once); then every stored file is on disk.
    static void Quit();
    static bool hasQuit();

    /// Systems run in the order added. The engine owns them.
    static EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    static T* GetSystem();

    static constexpr double kHeadlessDelta = 1.0 / 60.0;

private:
    static EngineSystem* FindSystem(const std::function<bool(EngineSystem*)>& pred);
};

template <class T>
T* Engine::GetSystem() {
    return static_cast<T*>(FindSystem([](EngineSystem* s) { return dynamic_cast<T*>(s) != nullptr; }));
}

}  // namespace fb
