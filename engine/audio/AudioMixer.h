#pragma once
// The software mixer behind the audio device. The main thread queues commands; the audio thread
// applies them at the start of each Mix call. Both directions go through fixed-size lock-free
// rings, and Mix never allocates, locks or frees, so the device callback cannot stall.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace fb {

class AudioClip;

/// One playing sound of the mixer: a slot and the slot's generation; {0, 0} is none.
struct VoiceId {
    uint16_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

/// What the main thread can change on a playing voice.
struct VoiceParams {
    /// Linear gain, 0..1 (source volume × one-shot scale; 0 when muted).
    float gain = 1.0f;
    /// Playback rate, 0..3; 1 plays at the clip's own speed.
    float pitch = 1.0f;
    bool loop = false;
};

class AudioMixer {
public:
    /// Output is interleaved stereo float at sampleRate Hz.
    static constexpr int kChannels = 2;

    explicit AudioMixer(int sampleRate = 48000, int maxVoices = 64);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    int maxVoices() const { return static_cast<int>(main_.size()) - 1; }

    // ---- main thread; commands reach the audio thread at the next Flush ----
    /// Starts a clip `offset` seconds in. None (and one warning per mixer) when every voice is busy.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double offset = 0.0);
    void SetParams(VoiceId voice, const VoiceParams& params);
    /// Pauses or resumes with a few milliseconds of fade so the cut does not click.
    void SetPaused(VoiceId voice, bool paused);
    /// Fades the voice out and frees it.
    void Stop(VoiceId voice);
    /// Lets a non-looping voice play to its end and frees it then (the caller is done with it).
    void Finish(VoiceId voice);
    /// Gain applied to the whole mix, 0..1, ramped to avoid zipper noise.
    void SetMasterVolume(float volume);
    /// Hands queued commands to the audio thread and drops clips it has let go of.
    void Flush();
    /// Voices held on the main thread's side (playing, paused, or finishing).
    int busyVoices() const;

    // ---- audio thread ----
    /// Overwrites out with `frames` stereo frames of the mix (pending commands applied first).
    void Mix(float* out, int frames);

    /// The output stage: linear up to 0.8, then a smooth knee that never exceeds 1.
    static float SoftClip(float x);

private:
    enum class CmdType : uint8_t { Start, Params, Pause, Resume, Stop, Finish, Master };
    struct Cmd {
        CmdType type = CmdType::Params;
        uint16_t slot = 0;
        uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        float gain = 1, pitch = 1;
        bool loop = false;
        double position = 0;  // start frame
    };
    struct Retired {
        uint16_t slot = 0;
        uint32_t generation = 0;
    };
    // Single-producer single-consumer ring of fixed capacity (a power of two).
    template <class T>
    struct Ring {
        std::vector<T> items;
        std::atomic<size_t> head{0}, tail{0};  // head: next write (producer), tail: next read
        explicit Ring(size_t capacity) : items(capacity) {}
        bool Push(const T& v);
        bool Pop(T& v);
    };
    enum class MainState : uint8_t { Free, Busy, Releasing };
    struct MainSlot {
        uint32_t generation = 0;
        MainState state = MainState::Free;
        bool audioDone = false;  // the audio thread retired this generation already
        std::shared_ptr<const AudioClip> clip;
    };
    enum class VoiceState : uint8_t { Off, Playing, Pausing, Paused, Stopping };
    struct Voice {
        uint32_t generation = 0;
        const AudioClip* clip = nullptr;
        VoiceState state = VoiceState::Off;
        double position = 0;  // frames into the clip
        float gain = 1, targetGain = 1, pitch = 1;
        float fade = 1, fadeTarget = 1;
        bool loop = false;
        bool retirePending = false;
    };

    MainSlot* Held(VoiceId v);
    void Queue(const Cmd& c);
    void Release(VoiceId voice, CmdType how);
    void Apply(const Cmd& c);
    void Retire(uint16_t slot, Voice& v);
    void MixVoice(uint16_t slot, Voice& v, float* out, int frames);

    int sampleRate_;
    float gainStep_, fadeStep_;
    // Main thread.
    std::vector<MainSlot> main_;  // index 0 unused so a zero slot is never a voice
    std::vector<Cmd> backlog_;    // commands that did not fit in the ring yet
    bool warnedFull_ = false;
    // Audio thread.
    std::vector<Voice> voices_;
    float master_ = 1, masterTarget_ = 1;
    // Between them.
    Ring<Cmd> commands_;
    Ring<Retired> retired_;
};

}  // namespace fb
