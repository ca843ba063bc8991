#pragma once

namespace fb {

/// A brief, subtle shake of the picture: how a vibration feels on a device with no rumble motor.
/// The vibration code kicks it; the renderer offsets the camera by Offset() while it decays.
class ScreenShake {
public:
    /// Starts a shake of the given strength (fraction of the screen height) and length in seconds.
    static void Kick(float strength = 0.004f, float seconds = 0.12f) {
        if (!enabled_) return;
        strength_ = strength;
        remaining_ = seconds;
        length_ = seconds;
    }
    /// Advances by dt unscaled seconds.
    static void Advance(float dt) {
        remaining_ = remaining_ > dt ? remaining_ - dt : 0.0f;
        phase_ += dt * 90.0f;
    }
    /// Current offset in fractions of the screen height (x, y through the out parameters).
    static void Offset(float& x, float& y);
    static bool active() { return remaining_ > 0.0f; }
    static void SetEnabled(bool on) { enabled_ = on; if (!on) remaining_ = 0.0f; }
    static bool enabled() { return enabled_; }

private:
    static inline float strength_ = 0, remaining_ = 0, length_ = 1, phase_ = 0;
    static inline bool enabled_ = true;
};

}  // namespace fb
