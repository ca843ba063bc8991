/*
 * Applies new surface sizes and passes resolution requests to the hook, if one is set.
 */
#include "engine/platform/Screen.h"

namespace fb {

void Screen::SetSize(int w, int h) {
    // Tested before the size changes: a safe area covering the old surface grows with it, a custom
    // one stays.
    bool wholeSafe = safeArea_ == Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    width_ = w < 1 ? 1 : w;
    height_ = h < 1 ? 1 : h;
    if (wholeSafe) safeArea_ = Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
}

void Screen::SetResolution(int w, int h, bool fullScreen) {
    if (hook_)
        hook_(w, h, fullScreen);
    else
        SetSize(w, h);
}

}  // namespace fb
