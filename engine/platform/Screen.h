#pragma once
#include "engine/math/Rect.h"

namespace fb {

/// The drawable surface in pixels. The window backend keeps it current; headless runs keep the
/// size they were given.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    /// The part of the screen free of notches and rounded corners, in pixels.
    static Rect safeArea() { return safeArea_; }
    static float dpi() { return dpi_; }
    /// Asks for a resolution (the window backend resizes; headless takes it as is).
    static void SetResolution(int w, int h, bool fullScreen);
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// Backend side: the surface now has this size (and safe area, all of it by default).
    static void SetSize(int w, int h);
    static void SetSafeArea(Rect r) { safeArea_ = r; }
    static void SetDpi(float d) { dpi_ = d; }
    /// Called when SetResolution asks for a size; the window backend installs one.
    using ResolutionHook = void (*)(int w, int h, bool fullScreen);
    static void SetResolutionHook(ResolutionHook hook) { hook_ = hook; }

private:
    static inline int width_ = 540, height_ = 960;
    static inline Rect safeArea_{0, 0, 540, 960};
    static inline float dpi_ = 160.0f;
    static inline int targetFrameRate_ = 60;
    static inline ResolutionHook hook_ = nullptr;
};

}  // namespace fb
