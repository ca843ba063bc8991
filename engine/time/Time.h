#pragma once
#include <cstdint>

namespace fb {

/// Frame time. Game time is scaled by timeScale; unscaled time is not. Time is an input of the
/// frame loop (Advance), never read from the wall clock here, so headless runs repeat exactly.
class Time {
public:
    /// Seconds of game time since start.
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    /// Game seconds of the current frame (0 while the time scale is 0).
    static float deltaTime() { return static_cast<float>(delta_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDelta_); }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    /// Frames begun since start; the first frame is 1.
    static uint64_t frameCount() { return frame_; }
    /// The physics step, 1/50 s.
    static float fixedDeltaTime() { return 0.02f; }

    /// Begins a frame that lasted unscaledDt seconds.
    static void Advance(double unscaledDt);
    static void Reset();

private:
    static inline double time_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0;
    static inline float timeScale_ = 1.0f;
    static inline uint64_t frame_ = 0;
};

}  // namespace fb
