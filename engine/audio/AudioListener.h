#pragma once

namespace fb {

/// The ear of the scene: the master volume every sound is scaled by.
class AudioListener {
public:
    /// Master volume, 0..1 (values outside are clamped). Every call writes a "master_volume"
    /// trace event with the value, even when it does not change the volume.
    static void SetVolume(float volume);
    static float volume() { return volume_; }
    /// Back to 1 without a trace event (engine shutdown, tests).
    static void Reset() { volume_ = 1.0f; }

private:
    static inline float volume_ = 1.0f;
};

}  // namespace fb
