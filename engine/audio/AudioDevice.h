#pragma once
#include <memory>
#include <string>

namespace fb {

class AudioMixer;

/// A sound output that pulls from a mixer on its own thread. The window build's implementation
/// lives with the other platform backends; closing it waits for a running pull to return.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Stops (true) or resumes (false) pulling; the mixer keeps its state meanwhile.
    virtual void SetPaused(bool paused) = 0;
};

/// Opens the default output at the mixer's rate, stereo float, pulling from mixer. Null, with the
/// reason in `why`, when no real device is there (no sound card, the dummy driver).
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string& why);

}  // namespace fb
