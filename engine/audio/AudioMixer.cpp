/*
 * Mixes clips into interleaved stereo, with the work split between a main-thread side and an
 * audio-thread side that share only two rings. Calls such as Play and Stop append to backlog_,
 * Flush moves them into commands_, and Mix applies them before it renders. The way back is
 * retired_: the audio thread reports a slot once it no longer reads the clip, and the next Flush
 * frees the slot or marks it done. Without regular Flush calls no command arrives and no voice in
 * use by the audio thread is given back.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace fb {

namespace {
// Ring masks its counters with size - 1, which needs a power of two. With 64 voices main_ has 65
// entries, so 130 is rounded up to 256.
size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}
// Lands exactly on the target instead of stepping past it; MixVoice relies on that when it
// compares the fade with 0.
float Approach(float v, float target, float step) {
    if (v < target) return std::min(target, v + step);
    return std::max(target, v - step);
}
// NaN and both infinities give lo, so an infinite pitch becomes 0 and not 3.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }
// Gains glide over 10 ms and pauses/stops fade over 5 ms: short enough to feel instant,
// long enough that a step in the waveform does not click.
constexpr float kGainRampSeconds = 0.010f;
constexpr float kFadeSeconds = 0.005f;
// Must stay a power of two, since Ring does not round it.
constexpr size_t kCommandCapacity = 1024;
}  // namespace

// head and tail only count up and are masked on access, so h - t is the fill level even after the
// counters overflow. A full ring returns false and leaves the value with the caller.
template <class T>
bool AudioMixer::Ring<T>::Push(const T& v) {
    size_t h = head.load(std::memory_order_relaxed);
    size_t t = tail.load(std::memory_order_acquire);
    if (h - t >= items.size()) return false;
    items[h & (items.size() - 1)] = v;
    // The release store comes after the item is written, so a consumer that sees the new head also
    // sees the whole item.
    head.store(h + 1, std::memory_order_release);
    return true;
}

template <class T>
bool AudioMixer::Ring<T>::Pop(T& v) {
    size_t t = tail.load(std::memory_order_relaxed);
    size_t h = head.load(std::memory_order_acquire);
    if (t == h) return false;
    v = items[t & (items.size() - 1)];
    // Moves on only after the copy, since the producer may overwrite the entry as soon as it sees
    // the new tail.
    tail.store(t + 1, std::memory_order_release);
    return true;
}

// The cap of 1024 keeps slots within uint16_t. sampleRate_ and main_ must stay declared ahead of
// the members computed from them. At 48000 Hz the gain step is 1/480 and the fade step 1/240 per
// frame.
AudioMixer::AudioMixer(int sampleRate, int maxVoices)
    : sampleRate_(std::max(1000, sampleRate)),
      gainStep_(1.0f / (kGainRampSeconds * static_cast<float>(sampleRate_))),
      fadeStep_(1.0f / (kFadeSeconds * static_cast<float>(sampleRate_))),
      main_(static_cast<size_t>(std::clamp(maxVoices, 1, 1024)) + 1),
      voices_(main_.size()),
      commands_(kCommandCapacity),
      // Each generation retires at most once and a slot is reused only after its retirement was
      // read, so this ring can never be full.
      retired_(PowerOfTwoAtLeast(2 * main_.size())) {
    backlog_.reserve(256);
}

AudioMixer::~AudioMixer() = default;

// Returns null for ids from an earlier use of the slot and for voices already released, so a
// second Stop or a late SetParams does nothing.
AudioMixer::MainSlot* AudioMixer::Held(VoiceId v) {
    if (!v || v.slot == 0 || v.slot >= main_.size()) return nullptr;
    MainSlot& s = main_[v.slot];
    if (s.generation != v.generation || s.state != MainState::Busy) return nullptr;
    return &s;
}

void AudioMixer::Queue(const Cmd& c) { backlog_.push_back(c); }

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double offset) {
    if (!clip || clip->samples() == 0) return {};
    for (size_t i = 1; i < main_.size(); ++i) {
        MainSlot& s = main_[i];
        if (s.state != MainState::Free) continue;
        // Skips 0 on wraparound, because generation 0 means no voice.
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.state = MainState::Busy;
        s.audioDone = false;
        Cmd c;
        c.type = CmdType::Start;
        c.slot = static_cast<uint16_t>(i);
        c.generation = s.generation;
        // The command carries a bare pointer; the slot's shared_ptr keeps the clip alive until the
        // retirement has been read.
        c.clip = clip.get();
        c.gain = Clamp(params.gain, 0, 1);
        c.pitch = Clamp(params.pitch, 0, 3);
        c.loop = params.loop;
        double frames = clip->samples();
        double start = std::isfinite(offset) ? std::max(0.0, offset) * clip->frequency() : 0.0;
        // Starting 2.5 s into a 1 s clip at 44100 Hz gives frame 22050 when looping. Without loop
        // it gives the end, frame 44100, and MixVoice retires the voice at once.
        c.position = params.loop ? std::fmod(start, frames) : std::min(start, frames);
        s.clip = std::move(clip);
        Queue(c);
        return {c.slot, c.generation};
    }
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("Audio: all " + std::to_string(maxVoices()) +
                     " voices are busy, so a sound was dropped; play fewer overlapping one-shots.");
    }
    return {};
}

void AudioMixer::SetParams(VoiceId voice, const VoiceParams& params) {
    if (!Held(voice)) return;
    Cmd c;
    c.type = CmdType::Params;
    c.slot = voice.slot;
    c.generation = voice.generation;
    c.gain = Clamp(params.gain, 0, 1);
    c.pitch = Clamp(params.pitch, 0, 3);
    c.loop = params.loop;
    Queue(c);
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
    if (!Held(voice)) return;
    Cmd c;
    c.type = paused ? CmdType::Pause : CmdType::Resume;
    c.slot = voice.slot;
    c.generation = voice.generation;
    Queue(c);
}

void AudioMixer::Stop(VoiceId voice) { Release(voice, CmdType::Stop); }

void AudioMixer::Finish(VoiceId voice) { Release(voice, CmdType::Finish); }

// Stop and Finish differ only in how the audio thread ends the voice; both give the slot back at
// once when the audio thread is already done with it.
void AudioMixer::Release(VoiceId voice, CmdType how) {
    MainSlot* s = Held(voice);
    if (!s) return;
    // This generation has already been retired and will not be reported again, so waiting in
    // Releasing would hold the slot forever.
    if (s->audioDone) {
        s->state = MainState::Free;
        s->clip.reset();
        return;
    }
    // From here Held refuses the id, but the clip stays referenced until Flush reads the
    // retirement.
    s->state = MainState::Releasing;
    Cmd c;
    c.type = how;
    c.slot = voice.slot;
    c.generation = voice.generation;
    Queue(c);
}

void AudioMixer::SetMasterVolume(float volume) {
    Cmd c;
    c.type = CmdType::Master;
    c.gain = Clamp(volume, 0, 1);
    Queue(c);
}

void AudioMixer::Flush() {
    Retired r;
    while (retired_.Pop(r)) {
        if (r.slot == 0 || r.slot >= main_.size()) continue;
        MainSlot& s = main_[r.slot];
        if (s.generation != r.generation) continue;
        if (s.state == MainState::Releasing) {
            s.state = MainState::Free;
            s.clip.reset();
        } else if (s.state == MainState::Busy) {
            // The sound ended while the caller still holds its id. The slot stays taken until Stop
            // or Finish, so the id cannot come to mean another sound.
            s.audioDone = true;
        }
    }
    // Stops at the first command that does not fit and keeps the rest in order for the next Flush;
    // a Params command must not overtake its Start.
    size_t sent = 0;
    while (sent < backlog_.size() && commands_.Push(backlog_[sent])) ++sent;
    backlog_.erase(backlog_.begin(), backlog_.begin() + static_cast<std::ptrdiff_t>(sent));
}

int AudioMixer::busyVoices() const {
    int n = 0;
    for (size_t i = 1; i < main_.size(); ++i)
        if (main_[i].state != MainState::Free) ++n;
    return n;
}

// ---- audio thread ----

void AudioMixer::Retire(uint16_t slot, Voice& v) {
    v.state = VoiceState::Off;
    // Cleared before the push, because after it the main thread may free the clip at any moment.
    v.clip = nullptr;
    v.retirePending = !retired_.Push({slot, v.generation});
}

void AudioMixer::Apply(const Cmd& c) {
    if (c.type == CmdType::Master) {
        masterTarget_ = c.gain;
        return;
    }
    if (c.slot == 0 || c.slot >= voices_.size()) return;
    Voice& v = voices_[c.slot];
    if (c.type == CmdType::Start) {
        v.generation = c.generation;
        v.clip = c.clip;
        v.state = VoiceState::Playing;
        v.position = c.position;
        v.gain = v.targetGain = c.gain;
        v.pitch = c.pitch;
        v.loop = c.loop;
        // Clips start from silence by design; a start in the middle gets a short fade-in.
        v.fade = c.position > 0 ? 0.0f : 1.0f;
        v.fadeTarget = 1.0f;
        v.retirePending = false;
        return;
    }
    // A command can cross with the voice's own end, for example a Stop queued just before the
    // retirement is read. It is dropped here, and that retirement still frees the slot.
    if (v.generation != c.generation || v.state == VoiceState::Off) return;
    switch (c.type) {
        case CmdType::Params:
            v.targetGain = c.gain;
            v.pitch = c.pitch;
            v.loop = c.loop;
            break;
        case CmdType::Pause:
            if (v.state == VoiceState::Playing) {
                v.state = VoiceState::Pausing;
                v.fadeTarget = 0.0f;
            }
            break;
        case CmdType::Resume:
            // Resuming in the middle of a pause fade climbs from the current fade value, so there
            // is no jump.
            if (v.state == VoiceState::Paused || v.state == VoiceState::Pausing) {
                v.state = VoiceState::Playing;
                v.fadeTarget = 1.0f;
            }
            break;
        case CmdType::Stop:
            // Mix skips paused voices, so a fade-out would never run; the voice is already silent
            // and can be retired directly.
            if (v.state == VoiceState::Paused) {
                Retire(c.slot, v);
            } else {
                v.state = VoiceState::Stopping;
                v.fadeTarget = 0.0f;
            }
            break;
        case CmdType::Finish:
            v.loop = false;
            // A paused voice would never reach its end.
            if (v.state == VoiceState::Paused || v.state == VoiceState::Pausing) Retire(c.slot, v);
            break;
        default:
            break;
    }
}

void AudioMixer::MixVoice(uint16_t slot, Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const float* data = clip.data().data();
    const int channels = clip.channels();
    const double length = clip.samples();
    // Clip frames per output frame: a 24000 Hz clip at pitch 1.5 into 48000 Hz advances by 0.75.
    // Pitch 0 holds the position.
    const double step = static_cast<double>(v.pitch) * clip.frequency() / sampleRate_;
    // A start offset at or past the end: nothing left to play.
    if (v.position >= length) {
        if (!v.loop) {
            Retire(slot, v);
            return;
        }
        v.position = std::fmod(v.position, length);
    }
    for (int i = 0; i < frames; ++i) {
        if (v.fade != v.fadeTarget) v.fade = Approach(v.fade, v.fadeTarget, fadeStep_);
        // Also when the fade was at zero already (paused or stopped before a fade-in began).
        if (v.fade == 0.0f && v.fadeTarget == 0.0f) {
            if (v.state == VoiceState::Pausing) {
                v.state = VoiceState::Paused;
                return;
            }
            if (v.state == VoiceState::Stopping) {
                Retire(slot, v);
                return;
            }
        }
        v.gain = Approach(v.gain, v.targetGain, gainStep_);
        const float g = v.gain * v.fade;
        const int idx = static_cast<int>(v.position);
        const float frac = static_cast<float>(v.position - idx);
        // The last frame blends into frame 0 when looping and into silence otherwise, so data is
        // never read past its end.
        const int next = idx + 1 < clip.samples() ? idx + 1 : (v.loop ? 0 : -1);
        float l, r;
        if (channels == 1) {
            float a = data[idx], b = next >= 0 ? data[next] : 0.0f;
            l = r = a + (b - a) * frac;
        } else {
            float al = data[2 * idx], ar = data[2 * idx + 1];
            float bl = next >= 0 ? data[2 * next] : 0.0f, br = next >= 0 ? data[2 * next + 1] : 0.0f;
            l = al + (bl - al) * frac;
            r = ar + (br - ar) * frac;
        }
        out[2 * i] += l * g;
        out[2 * i + 1] += r * g;
        v.position += step;
        if (v.position >= length) {
            if (!v.loop) {
                Retire(slot, v);
                return;
            }
            // Keeps the fraction past the end so the loop stays in time: 1000.5 in a clip of 1000
            // frames becomes 0.5. It also covers a step longer than the clip.
            v.position = std::fmod(v.position, length);
        }
    }
}

// The curve leaves the knee with slope 1, so the join is smooth. An input of 0.9 gives 0.8 + 0.2 *
// tanh(0.5), about 0.892.
float AudioMixer::SoftClip(float x) {
    constexpr float knee = 0.8f, room = 1.0f - knee;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float y = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -y : y;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    Cmd c;
    while (commands_.Pop(c)) Apply(c);
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    for (size_t s = 1; s < voices_.size(); ++s) {
        Voice& v = voices_[s];
        // Repeats a report that did not fit in the ring earlier; until it gets through, the main
        // thread keeps the slot and the clip.
        if (v.retirePending) v.retirePending = !retired_.Push({static_cast<uint16_t>(s), v.generation});
        if (v.state == VoiceState::Off || v.state == VoiceState::Paused) continue;
        MixVoice(static_cast<uint16_t>(s), v, out, frames);
    }
    for (int i = 0; i < frames; ++i) {
        master_ = Approach(master_, masterTarget_, gainStep_);
        out[2 * i] = SoftClip(out[2 * i] * master_);
        out[2 * i + 1] = SoftClip(out[2 * i + 1] * master_);
    }
}

}  // namespace fb
