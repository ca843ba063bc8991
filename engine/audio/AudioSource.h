#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace fb {

class AudioClip;

/// Plays clips from an object. The main clip is started with Play; PlayOneShot layers extra
/// sounds that overlap each other and the main clip.
///
/// Playback runs on unscaled time, as a sound card does: a time scale of 0 does not freeze sounds.
/// The clock advances at the start of each frame by that frame's unscaled delta × pitch, so
/// headless runs and the device agree on when a non-looping clip has ended.
///
/// Disabling the component or its object, or destroying it, stops everything it plays.
/// Every action writes a "sound" trace event with "clip", "action" ("play", "one_shot", "pause",
/// "stop"; resuming a paused source counts as "play") and "volume" (volume × scale, 0 when
/// muted). Clips ending on their own write nothing.
class AudioSource : public Component {
public:
    AudioSource();
    /// Clones copy the saved settings below, not what is playing.
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    // Saved with the object.
    /// The main clip. Assigning another clip while it plays stops it at the next frame's end.
    std::shared_ptr<AudioClip> clip;
    /// 0..1.
    float volume = 1.0f;
    /// Playback rate, 0..3 (also raises or lowers the pitch); applies to one-shots too.
    float pitch = 1.0f;
    /// The main clip starts over when it reaches its end.
    bool loop = false;
    /// Play the main clip whenever the source becomes enabled.
    bool playOnAwake = true;
    /// Keeps playing, silently.
    bool mute = false;

    /// Starts the main clip from time(); restarts it if it is playing; resumes it (and paused
    /// one-shots) if it is paused.
    void Play();
    /// Pauses the main clip and the one-shots, keeping their positions.
    void Pause();
    /// Resumes what Pause paused.
    void UnPause();
    /// Stops the main clip and every one-shot; time() goes back to 0.
    void Stop();
    /// Plays a clip once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// True while the main clip or any one-shot is playing (not while paused).
    bool isPlaying() const;
    /// Seconds into the main clip.
    float time() const { return static_cast<float>(position_); }
    /// Moves the main clip's playhead (clamped to the clip); a playing clip continues from there.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float scale = 1.0f;
        double position = 0;
        bool paused = false;
        VoiceId voice;
        VoiceParams sent;
    };

    bool CanPlay(const char* what) const;
    void Emit(const char* action, const AudioClip* c, float scale) const;
    float Gain(float scale) const;
    float Rate() const;
    void StartMainVoice();
    void StopVoices(bool emit);
    // Frame hooks, called by the audio system.
    void Advance(double dt);
    void Sync();
    void ForgetVoices();
    static std::vector<AudioSource*>& Registry();
    /// The mixer voices go to; none with the null backend or no audio system.
    static inline AudioMixer* mixer_ = nullptr;

    State state_ = State::Stopped;
    double position_ = 0;
    std::shared_ptr<AudioClip> playing_;  // the clip the main voice was started with
    VoiceId voice_;
    VoiceParams sent_;
    std::vector<OneShot> oneShots_;
};

}  // namespace fb
