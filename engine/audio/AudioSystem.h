#pragma once
#include <memory>

#include "engine/Engine.h"

namespace fb {

class AudioDevice;
class AudioMixer;

/// Runs the audio of the frame loop: advances every AudioSource's clock at the start of a frame
/// and hands the frame's changes to the mixer at its end. The output is chosen once:
///  - Null: no mixer at all; sources keep their state machine and trace (headless, tests).
///  - Device: the sound device pulls from the mixer on its own thread.
///  - Offline: a mixer nobody pulls from but the owner (tests, rendering to a file).
class AudioSystem : public EngineSystem {
public:
    enum class Output { Null, Device, Offline };

    ~AudioSystem() override;
    void PollEvents() override;
    void EndFrame() override;

    /// Holds all sound while the app is in the background: the device stops pulling and source
    /// clocks stand still, so everything continues where it was on resume.
    void SetSuspended(bool suspended);
    bool suspended() const { return suspended_; }

    Output output() const { return output_; }
    /// None with the null output.
    AudioMixer* mixer() const { return mixer_.get(); }
    /// The installed system, if any.
    static AudioSystem* current() { return current_; }

private:
    friend AudioSystem& InstallAudio(bool headless);
    friend AudioSystem& InstallAudioOffline(int sampleRate);
    AudioSystem(Output output, std::unique_ptr<AudioMixer> mixer, std::unique_ptr<AudioDevice> device);
    static AudioSystem& Add(std::unique_ptr<AudioSystem> system);

    Output output_;
    std::unique_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    float sentMaster_ = -1.0f;
    bool suspended_ = false;
    static inline AudioSystem* current_ = nullptr;
};

/// Adds the audio system to the engine: the null output when headless, else the sound device at
/// 48 kHz stereo; when no device opens (no sound card, SDL_AUDIODRIVER=dummy) one warning and the
/// null output. A second call returns the system already installed.
AudioSystem& InstallAudio(bool headless);
/// Adds an audio system with a mixer that only the caller pulls from (AudioMixer::Mix).
AudioSystem& InstallAudioOffline(int sampleRate = 48000);

}  // namespace fb
