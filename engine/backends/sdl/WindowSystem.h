#pragma once
// The window build's platform layer: an SDL2 window with an OpenGL context, its events fed to
// Input, Screen, pause and quit, and the picture presented at the target frame rate.
//
// Mouse: the left button is finger 0 (the pointer). The right button, or Ctrl held when the left
// button goes down, adds finger 1 at the point mirrored about the picture's centre (pinch and
// two-finger gestures). A touch screen gives real fingers with ids 1, 2, ...
//
// Keys: Escape (and a phone's back button) go to Input; F11 switches full screen. The window opens
// at the place DesktopSettings remembers when that is still on a display, and remembers where it
// is moved, its size and full screen (not under the offscreen driver).
#include <chrono>
#include <memory>

#include "engine/Engine.h"

namespace fb {

class SdlWindow;

class WindowSystem : public EngineSystem {
public:
    explicit WindowSystem(std::shared_ptr<SdlWindow> window);
    ~WindowSystem() override;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    /// Pumps SDL events: touches and mouse to Input, size changes to Screen, minimise and focus
    /// to Engine::SetPaused, closing to Platform::RequestQuit.
    void PollEvents() override;
    /// Shows the frame and waits out the rest of it (vsync, else sleeping to Screen::targetFrameRate).
    void EndFrame() override;

private:
    std::shared_ptr<SdlWindow> window_;
};

/// Installs the systems of the run: headless, the null renderer; otherwise an SDL window and the
/// OpenGL renderer (call after Engine::Init). When the window or OpenGL cannot start it logs why,
/// installs the null renderer and returns false.
bool InstallWindowAndRenderer(const EngineConfig& config);

/// Wall-clock seconds between calls, for the dt of window frames: the first call gives 1/60,
/// later ones are clamped to [0, 0.1] so a stall does not fling the game forward.
class FrameClock {
public:
    double Tick();

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
};

}  // namespace fb
