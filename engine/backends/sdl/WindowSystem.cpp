/*
 * Opens the SDL window and its GL context, turns SDL events into fingers, screen sizes, pauses and
 * quit requests, and ends each frame with a swap and a paced wait. The picture keeps a fixed
 * aspect within the window: UpdateLayout computes its rectangle, and ToPicture uses that same
 * rectangle to map pointers back, so the layout must be current before events are read. The place
 * and size outside full screen are kept in DesktopSettings between runs. InstallWindowAndRenderer
 * ties window, hooks and renderer together, or installs the null renderer when there is no window
 * to draw in.
 */
#include "engine/backends/sdl/WindowSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopSettings.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScreenShake.h"
#include "engine/backends/sdl/SdlPlatformHooks.h"
#include "engine/render/Renderer.h"
#include "engine/backends/gl/GlSurface.h"

namespace fb {

/// The SDL window and its GL context; shared by the window system and the GL backend so the
/// context outlives every GL object, whichever is torn down first.
class SdlWindow final : public GlSurface {
public:
    ~SdlWindow() override;
    static std::shared_ptr<SdlWindow> Create(int width, int height);

    void* GetProcAddress(const char* name) override { return SDL_GL_GetProcAddress(name); }
    void DrawableSize(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }
    Rect PictureRect() const override { return picture_; }

    void PollEvents();
    void Present();
    void Resize(int w, int h);

private:
    void UpdateLayout();
    void UpdatePause();
    bool ToPicture(float windowX, float windowY, Vector2& out, bool clamp) const;
    // Reflects a point through the picture's centre, which lets one mouse drive a two-finger pinch
    // or twist: on a 608 x 1080 picture (100, 200) becomes (508, 880).
    Vector2 Mirrored(Vector2 p) const {
        return {static_cast<float>(Screen::width()) - p.x, static_cast<float>(Screen::height()) - p.y};
    }
    void SyncMouseFingers(Vector2 pos);
    void CancelAllFingers();
    int TouchSlot(SDL_TouchID touch, SDL_FingerID finger, bool create);
    void FitToDisplay(int& w, int& h) const;
    void OnKeyDown(const SDL_KeyboardEvent& key);
    void ToggleFullscreen();
    void ApplyRememberedPlacement();
    void RememberPlacement();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool offscreen_ = false;
    // The picture keeps this aspect inside whatever the window becomes.
    float aspectW_ = 540, aspectH_ = 960;
    // In drawable pixels from the bottom left, not window units. UpdateLayout is its only writer.
    Rect picture_;
    // The first three are independent reasons to pause; paused_ is the state last passed on, so
    // that UpdatePause acts on changes alone.
    bool minimized_ = false, focused_ = true, background_ = false, paused_ = false;
    // Mouse fingers.
    bool left_ = false, right_ = false, ctrlAtPress_ = false;
    // Which mouse fingers Input has been told are down, as opposed to which buttons are held.
    bool finger0_ = false, finger1_ = false;
    Vector2 mousePos_;
    struct TouchFinger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        bool used = false;
    };
    // The index is the finger's slot and must not shift during a touch, so entries are marked
    // unused rather than erased.
    std::vector<TouchFinger> touches_;
    // When the current frame is due to end; Present moves it on by one period at a time.
    std::chrono::steady_clock::time_point deadline_{};
    // The last place and size out of full screen: what leaving full screen, and the next run, return to.
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    // Frame timing for the render quality: when the last frame's wait ended, and whether vsync
    // waits inside the swap (then a frame's own work cannot be told from the wait).
    std::chrono::steady_clock::time_point woke_{};
    bool vsync_ = false;
};

namespace {
// Not an owner. The resolution hook is a plain function and can carry no state, so it finds the
// window here; Create sets this and the destructor clears it.
SdlWindow* gWindow = nullptr;

void ResolutionHook(int w, int h, bool fullScreen) {
    // Phones take the fullscreen flag as a render size; on a desktop turning fullscreen behind the
    // player's back would be a surprise, so only the size is applied.
    (void)fullScreen;
    if (gWindow) gWindow->Resize(w, h);
}
}  // namespace

std::shared_ptr<SdlWindow> SdlWindow::Create(int width, int height) {
    // Touches stay touches and the mouse stays the mouse: no synthetic events either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start SDL video: ") + SDL_GetError() +
                   ". Without a display, set SDL_VIDEODRIVER=offscreen or run with --headless.");
        return nullptr;
    }
    // Made only once SDL has started: from here on each early return runs the destructor, whose
    // SDL_QuitSubSystem balances the init above.
    auto win = std::shared_ptr<SdlWindow>(new SdlWindow());
    // At least 1, because UpdateLayout divides by the height and by the aspect.
    win->aspectW_ = static_cast<float>(std::max(1, width));
    win->aspectH_ = static_cast<float>(std::max(1, height));
    const char* driver = SDL_GetCurrentVideoDriver();
    win->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
    int w = width, h = height;
    win->FitToDisplay(w, h);

    struct Attempt {
        int profile, major, minor;
        const char* label;
    };
    Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
                          {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"}};
    // FIDGETBOX_GL=es tries the phone API first, to check that the renderer stays within it.
    if (const char* api = std::getenv("FIDGETBOX_GL"); api && std::strcmp(api, "es") == 0)
        std::swap(attempts[0], attempts[1]);
    std::string errors;
    for (const Attempt& a : attempts) {
        // Attributes must be set before the window is created, as they shape its pixel format.
        // Each attempt therefore starts from the defaults and makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The picture is drawn off-screen with its own depth; the window only receives a blit.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        win->window_ = SDL_CreateWindow("Fidget Box", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (win->window_) win->context_ = SDL_GL_CreateContext(win->window_);
        if (win->context_) break;
        // The error text is read before SDL_DestroyWindow, which could replace it.
        errors += std::string(a.label) + ": " + SDL_GetError() + "; ";
        if (win->window_) SDL_DestroyWindow(win->window_);
        win->window_ = nullptr;
    }
    if (!win->context_) {
        Log::Error("Cannot create an OpenGL window: " + errors);
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // Applies to the current context, so it has to follow SDL_GL_MakeCurrent. A driver may refuse,
    // and then Present alone keeps the pace.
    win->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    if (!win->vsync_) Log::Info("No vsync; frames are paced by sleeping.");
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    // The remembered size goes in before the first layout, so that UpdateLayout measures the
    // window as it was restored.
    win->ApplyRememberedPlacement();
    win->UpdateLayout();
    win->deadline_ = win->woke_ = std::chrono::steady_clock::now();
    gWindow = win.get();
    Screen::SetResolutionHook(&ResolutionHook);
    return win;
}

SdlWindow::~SdlWindow() {
    // Has to run while the window still exists, since it asks SDL for the position and size.
    if (window_) RememberPlacement();
    // A window that failed inside Create never registered itself and must leave the hook alone.
    if (gWindow == this) {
        gWindow = nullptr;
        Screen::SetResolutionHook(nullptr);
    }
    // The context goes before its window, and both before the video subsystem.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::FitToDisplay(int& w, int& h) const {
    // The offscreen driver has no real display; its pretend size must not shrink screenshots.
    SDL_Rect usable;
    if (offscreen_ || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Leave room for the title bar; keep the aspect.
    float s = std::min({1.0f, usable.w * 0.95f / static_cast<float>(w), usable.h * 0.9f / static_cast<float>(h)});
    w = std::max(1, static_cast<int>(std::lround(w * s)));
    h = std::max(1, static_cast<int>(std::lround(h * s)));
}

void SdlWindow::ApplyRememberedPlacement() {
    // The offscreen driver has no desktop: its runs neither use nor change the remembered place.
    if (offscreen_) return;
    // Starts from the place SDL gave the window, so there is a windowed rectangle to store even
    // when nothing was remembered or the window goes straight to full screen.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    const WindowPlacement& remembered = DesktopSettings::Window();
    std::vector<DisplayArea> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    // Checks the remembered place against the displays connected now; a monitor may have gone
    // since the last run.
    WindowPlacement p = PlacementOnDisplays(remembered, displays);
    if (remembered.known && !p.known)
        Log::Info("The remembered window place (" + std::to_string(remembered.x) + ", " + std::to_string(remembered.y) +
                  ") is off every display; the window opens centred at its default size.");
    if (p.known) {
        SDL_SetWindowSize(window_, p.width, p.height);
        SDL_SetWindowPosition(window_, p.x, p.y);
        windowedX_ = p.x, windowedY_ = p.y, windowedW_ = p.width, windowedH_ = p.height;
    }
    // Comes after the size and position, so that leaving full screen has the remembered rectangle
    // to return to.
    if (p.fullscreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("Cannot go full screen: ") + SDL_GetError());
}

void SdlWindow::RememberPlacement() {
    if (offscreen_) return;
    // The constant is several bits and includes the plain full-screen bit, so the whole mask is
    // compared instead of testing for non-zero.
    bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    bool minimized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
    // A full-screen or minimised window's rectangle is not the one to come back to.
    if (!fullscreen && !minimized) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    }
    DesktopSettings::SetWindow({true, windowedX_, windowedY_, windowedW_, windowedH_, fullscreen});
}

void SdlWindow::ToggleFullscreen() {
    bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!fullscreen) RememberPlacement();  // the windowed place, before it is covered
    // The size changes come back as window events and flow to Screen like any resize.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
        return;
    }
    // The rectangle read now may still be the old one; the size and move events store the new.
    DesktopSettings::SetWindow({true, windowedX_, windowedY_, windowedW_, windowedH_, !fullscreen});
}

void SdlWindow::OnKeyDown(const SDL_KeyboardEvent& key) {
    // A held key repeats, and a held F11 would keep flipping full screen on and off.
    if (key.repeat) return;
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            Input::KeyDown(Key::Escape);
            break;
        case SDLK_F11:
            ToggleFullscreen();
            break;
        default:
            break;
    }
}

// Takes a size in drawable pixels, as Screen reports it. The aspect changes even if the window
// then has to be made smaller than asked; zero or negative sizes are ignored.
void SdlWindow::Resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    aspectW_ = static_cast<float>(w);
    aspectH_ = static_cast<float>(h);
    if (w == Screen::width() && h == Screen::height()) return;
    // Window units may differ from drawable pixels on high-density screens.
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Window units per pixel: a window 540 units wide with 1080 pixels gives 0.5, so a request for
    // 1080 pixels becomes 540 units. Falls back to 1 when a size reads as zero.
    float unit = dw > 0 && ww > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1.0f;
    int tw = std::max(1, static_cast<int>(std::lround(w * unit))),
        th = std::max(1, static_cast<int>(std::lround(h * unit)));
    FitToDisplay(tw, th);
    SDL_SetWindowSize(window_, tw, th);
    UpdateLayout();
}

// Fits the largest rectangle of the wanted aspect into the drawable area, centres it and publishes
// its size to Screen. For 540:960 in 1920 x 1080 the window is too wide, so the height stays 1080,
// the width becomes round(607.5) = 608 and the left bar is (1920 - 608) / 2 = 656 pixels.
void SdlWindow::UpdateLayout() {
    int dw = 1, dh = 1;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    dw = std::max(1, dw), dh = std::max(1, dh);
    float aspect = aspectW_ / aspectH_;
    float pw, ph;
    if (static_cast<float>(dw) / static_cast<float>(dh) > aspect) {
        ph = static_cast<float>(dh);
        pw = std::round(ph * aspect);
    } else {
        pw = static_cast<float>(dw);
        ph = std::round(pw / aspect);
    }
    pw = std::max(1.0f, pw), ph = std::max(1.0f, ph);
    // Whole-pixel offsets keep the picture aligned with the framebuffer.
    picture_ = {std::floor((dw - pw) * 0.5f), std::floor((dh - ph) * 0.5f), pw, ph};
    Screen::SetSize(static_cast<int>(pw), static_cast<int>(ph));
    Screen::SetSafeArea({0, 0, pw, ph});
}

// Goes from window units to drawable pixels, flips y because SDL counts from the top, then
// subtracts the bars. In a 1920 x 1080 window with the picture at x = 656 and 608 wide, the window
// point (960, 0) becomes (304, 1080), the middle of the top edge. The result tells whether the
// point lay inside before any clamping; the edges count as inside.
bool SdlWindow::ToPicture(float wx, float wy, Vector2& out, bool clamp) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    float dx = wx * static_cast<float>(dw) / static_cast<float>(std::max(1, ww));
    float dy = static_cast<float>(dh) - wy * static_cast<float>(dh) / static_cast<float>(std::max(1, wh));
    float px = (dx - picture_.x) * static_cast<float>(Screen::width()) / picture_.width;
    float py = (dy - picture_.y) * static_cast<float>(Screen::height()) / picture_.height;
    bool inside = px >= 0 && py >= 0 && px <= Screen::width() && py <= Screen::height();
    if (clamp) {
        px = Mathf::Clamp(px, 0.0f, static_cast<float>(Screen::width()));
        py = Mathf::Clamp(py, 0.0f, static_cast<float>(Screen::height()));
    }
    out = {px, py};
    return inside;
}

// Compares the fingers the buttons call for with those already reported, and sends just the
// difference. Left alone is finger 0; right, or left pressed with Ctrl, adds the mirrored finger
// 1. Letting go of right while left stays held therefore lifts only the second finger.
void SdlWindow::SyncMouseFingers(Vector2 pos) {
    bool want0 = left_ || right_;
    bool want1 = right_ || (left_ && ctrlAtPress_);
    if (want0 && !finger0_) Input::FingerDown(0, pos);
    if (!want0 && finger0_) Input::FingerUp(0, pos);
    if (want1 && !finger1_) Input::FingerDown(1, Mirrored(pos));
    if (!want1 && finger1_) Input::FingerUp(1, Mirrored(pos));
    finger0_ = want0;
    finger1_ = want1;
}

void SdlWindow::CancelAllFingers() {
    if (finger0_) Input::FingerCancel(0);
    if (finger1_) Input::FingerCancel(1);
    // Clearing the buttons as well means that a button still held on return does nothing until it
    // is pressed again.
    finger0_ = finger1_ = left_ = right_ = ctrlAtPress_ = false;
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].used) {
            // Once its slot is freed, a touch that is still on the glass is ignored until it goes
            // down anew, because TouchSlot no longer finds it.
            Input::FingerCancel(static_cast<int>(i) + 1);
            touches_[i].used = false;
        }
}

// Looks for the touch among the used slots first, then, if create is set, takes the lowest free
// slot or adds one. Returns -1 for an unknown touch when create is false.
int SdlWindow::TouchSlot(SDL_TouchID touch, SDL_FingerID finger, bool create) {
    for (size_t i = 0; i < touches_.size(); ++i)
        if (touches_[i].used && touches_[i].touch == touch && touches_[i].finger == finger) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < touches_.size(); ++i)
        if (!touches_[i].used) {
            touches_[i] = {touch, finger, true};
            return static_cast<int>(i);
        }
    touches_.push_back({touch, finger, true});
    return static_cast<int>(touches_.size()) - 1;
}

// Can be called after any event, as it returns early when nothing changed. Fingers are cancelled
// before the engine pauses, since their release may happen where this window never hears of it.
void SdlWindow::UpdatePause() {
    bool shouldPause = minimized_ || !focused_ || background_;
    if (shouldPause == paused_) return;
    paused_ = shouldPause;
    if (paused_) CancelAllFingers();
    // The sound card stops with the app, and source clocks hold while it is away.
    if (auto* audio = AudioSystem::current()) audio->SetSuspended(paused_);
    Engine::SetPaused(paused_);
}

void SdlWindow::PollEvents() {
    SDL_Event e;
    // Drains the whole queue, so several moves or resizes in one frame are all handled before the
    // frame goes on.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Platform::RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                background_ = true;
                UpdatePause();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                UpdatePause();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateLayout();
                        RememberPlacement();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        RememberPlacement();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        Platform::RequestQuit();
                        break;
                    default:
                        break;
                }
                UpdatePause();
                break;
            case SDL_KEYDOWN:
                OnKeyDown(e.key);
                break;
            case SDL_MOUSEBUTTONDOWN: {
                // A second guard besides the hint in Create: a mouse event made from a touch would
                // otherwise press a finger twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                Vector2 p;
                // A press in the letterbox bars is not a touch of the picture.
                if (!ToPicture(static_cast<float>(e.button.x), static_cast<float>(e.button.y), p, false) && !finger0_)
                    break;
                mousePos_ = p;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    left_ = true;
                    // Ctrl is read only when the first finger goes down, so pressing or releasing
                    // it during a drag does not add or drop the second finger.
                    if (!finger0_) ctrlAtPress_ = (SDL_GetModState() & KMOD_CTRL) != 0;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    right_ = true;
                }
                SyncMouseFingers(p);
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                Vector2 p;
                // Clamped, and the result ignored: a button released over the bars must still lift
                // its finger.
                ToPicture(static_cast<float>(e.button.x), static_cast<float>(e.button.y), p, true);
                if (e.button.button == SDL_BUTTON_LEFT) left_ = false;
                if (e.button.button == SDL_BUTTON_RIGHT) right_ = false;
                if (!left_) ctrlAtPress_ = false;
                SyncMouseFingers(p);
                break;
            }
            case SDL_MOUSEMOTION: {
                // Moves without a pressed finger are dropped; there is no hover.
                if (e.motion.which == SDL_TOUCH_MOUSEID || (!finger0_ && !finger1_)) break;
                Vector2 p;
                ToPicture(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), p, true);
                mousePos_ = p;
                if (finger0_) Input::FingerMove(0, p);
                if (finger1_) Input::FingerMove(1, Mirrored(p));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                Vector2 p;
                // SDL gives touches as fractions of the window, from 0 to 1, while ToPicture
                // expects window units.
                bool inside = ToPicture(e.tfinger.x * ww, e.tfinger.y * wh, p, true);
                if (e.type == SDL_FINGERDOWN) {
                    // A touch that starts in the bars gets no slot, so its later motion and
                    // release are dropped below as unknown.
                    if (!inside) break;
                    int slot = TouchSlot(e.tfinger.touchId, e.tfinger.fingerId, true);
                    Input::FingerDown(slot + 1, p);
                } else {
                    int slot = TouchSlot(e.tfinger.touchId, e.tfinger.fingerId, false);
                    if (slot < 0) break;
                    if (e.type == SDL_FINGERMOTION) {
                        Input::FingerMove(slot + 1, p);
                    } else {
                        Input::FingerUp(slot + 1, p);
                        // Freed only after FingerUp; from here the next new touch may take over
                        // this slot.
                        touches_[slot].used = false;
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}

// Swaps, then waits out the rest of the frame and reports its timing to the renderer. The total
// runs from the end of the previous wait to the end of this one, and the work part stops before
// the sleep.
void SdlWindow::Present() {
    // A software rasteriser finishes the picture inside the swap: the work ends after it.
    SDL_GL_SwapWindow(window_);
    int fps = Screen::targetFrameRate();
    auto now = std::chrono::steady_clock::now();
    const auto started = woke_;
    if (fps <= 0) {
        deadline_ = now;
    } else {
        auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / fps));
        // Paced by deadline, not by a sleep after the work: a frame that fits starts one period
        // after the last. Vsync already waited, or we fell behind by more than a frame: count
        // from now instead of racing to catch up.
        deadline_ += period;
        // At 60 fps with a deadline of 16.7 ms, a frame done at 10 ms sleeps 6.7 ms. One done at
        // 20 ms does not sleep but keeps the deadline, so the next is due at 33.3 ms; one done at
        // 40 ms is over a period late and restarts the count from 40.
        if (deadline_ < now - period) deadline_ = now;
        if (deadline_ > now) std::this_thread::sleep_until(deadline_);
    }
    woke_ = std::chrono::steady_clock::now();
    if (RenderSystem* renderer = Renderer::system()) {
        using Seconds = std::chrono::duration<double>;
        // A negative value stands for work that could not be measured. Without a target rate, the
        // period reported below is that of 60 fps.
        double work = vsync_ ? -1.0 : Seconds(now - started).count();
        renderer->AddFrameTiming(Seconds(woke_ - started).count(), work, 1.0 / (fps > 0 ? fps : 60));
    }
}

WindowSystem::WindowSystem(std::shared_ptr<SdlWindow> window) : window_(std::move(window)) {}
WindowSystem::~WindowSystem() = default;

void WindowSystem::PollEvents() {
    // Polled here once a frame, so a failed link is reported soon after its opener exits and
    // without blocking.
    ReapChildProcesses();
    window_->PollEvents();
}

void WindowSystem::EndFrame() { window_->Present(); }

// Returns false only when a picture was wanted and could not be had; the engine still gets a null
// renderer then, so callers can carry on. The platform hooks and the window system are installed
// only on the path with a real window.
bool InstallWindowAndRenderer(const EngineConfig& config) {
    if (config.headless) {
        InstallRenderer(CreateNullRenderBackend());
        return true;
    }
    std::shared_ptr<SdlWindow> window = SdlWindow::Create(config.width, config.height);
    // The backend receives its own share of the window, which keeps the context alive for its GL
    // objects.
    std::unique_ptr<RenderBackend> gl = window ? CreateGlRenderBackend(window) : nullptr;
    if (!gl) {
        Log::Error("The window or OpenGL did not start; running without a picture.");
        window.reset();
        InstallRenderer(CreateNullRenderBackend());
        return false;
    }
    InstallPlatformHooks();
    Engine::AddSystem(std::make_unique<WindowSystem>(window));
    InstallRenderer(std::move(gl));
    return true;
}

double FrameClock::Tick() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        // There is no earlier tick to measure from, so the first frame counts as one sixtieth of a
        // second rather than zero.
        return 1.0 / 60.0;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // A long stall is cut short: after three seconds away the step is 0.1 s. Because last_ already
    // holds the real time, the remaining 2.9 s are dropped and not made up later.
    return std::clamp(dt, 0.0, 0.1);
}

}  // namespace fb
