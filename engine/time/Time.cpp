#include "engine/time/Time.h"

namespace fb {

void Time::Advance(double unscaledDt) {
    if (unscaledDt < 0) unscaledDt = 0;
    // A stall (debugger, window drag) must not become one giant step for physics and tweens.
    if (unscaledDt > 0.1) unscaledDt = 0.1;
    ++frame_;
    unscaledDelta_ = unscaledDt;
    unscaledTime_ += unscaledDt;
    delta_ = unscaledDt * timeScale_;
    time_ += delta_;
}

void Time::Reset() {
    time_ = delta_ = unscaledTime_ = unscaledDelta_ = 0;
    timeScale_ = 1.0f;
    frame_ = 0;
}

}  // namespace fb
