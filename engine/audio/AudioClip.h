#pragma once
#include <memory>
#include <string>
#include <vector>

namespace fb {

/// Immutable PCM sound data: float samples in -1..1, interleaved when stereo. Shared by sources
/// through shared_ptr; the audio thread reads it without locks because it never changes.
class AudioClip {
public:
    /// A clip of `channels` (1 or 2) interleaved channels at `frequency` Hz. Null (and one log
    /// line) when the layout is wrong or a sample is not finite.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    /// Samples per second of one channel.
    int frequency() const { return frequency_; }
    /// 1 (mono) or 2 (stereo, interleaved left-right).
    int channels() const { return channels_; }
    /// Sample frames (one sample of each channel).
    int samples() const { return frames_; }
    /// Seconds.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    double lengthAsDouble() const { return static_cast<double>(frames_) / frequency_; }
    /// Interleaved samples, channels() * samples() of them.
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip() = default;
    std::string name_;
    int frequency_ = 48000;
    int channels_ = 1;
    int frames_ = 0;
    std::vector<float> data_;
};

}  // namespace fb
