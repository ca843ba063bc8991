/*
 * Keeps the playback state of each source on the main thread and mirrors it to the mixer when
 * there is one. Play, Pause, Stop and PlayOneShot change the state and queue the matching voice
 * commands, Advance moves the positions and decides when a clip has ended, and Sync passes on
 * changes to the public fields. The mixer reports no position back, so both sides count on their
 * own. With no mixer, or no free voice, state and trace events go on as usual.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/scene/GameObject.h"

namespace fb {

namespace {
constexpr double kEndSlack = 1e-6;  // sums of 1/60 s steps and float times land a hair short of an end
// Exact comparison is enough: equal fields give equal values, and Gain and Rate never return NaN,
// which would differ from itself and resend every frame.
bool Same(const VoiceParams& a, const VoiceParams& b) {
    return a.gain == b.gain && a.pitch == b.pitch && a.loop == b.loop;
}
}  // namespace

std::vector<AudioSource*>& AudioSource::Registry() {
    // Never destroyed: scenes torn down by static destructors at exit still unregister here.
    static auto* all = new std::vector<AudioSource*>();
    return *all;
}

AudioSource::AudioSource() { Registry().push_back(this); }

// The playing state and voice ids keep their defaults, since two sources holding one voice id
// would stop each other's sound. The copy must register itself, or the audio system would never
// advance it.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute) {
    Registry().push_back(this);
}

AudioSource::~AudioSource() {
    StopVoices(false);
    auto& all = Registry();
    // The audio system walks this list every frame, so a destroyed source must not remain in it.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The scale may be above 1, but the product is capped: volume 0.5 with scale 1.5 gives 0.75, with
// scale 3 it gives 1.
float AudioSource::Gain(float scale) const {
    if (mute) return 0.0f;
    float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    float s = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
    return std::min(1.0f, v * s);
}

// A pitch that is not finite plays at normal speed, so the clock in Advance still reaches the
// clip's end.
float AudioSource::Rate() const { return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f; }

void AudioSource::Emit(const char* action, const AudioClip* c, float scale) const {
    if (!Trace::Active()) return;
    Trace::Emit("sound", {{"clip", c ? c->name() : std::string()},
                          {"action", action},
                          {"volume", std::round(static_cast<double>(Gain(scale)) * 1000.0) / 1000.0}});
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled() && !IsDestroying()) return true;
    Log::Warning(std::string("AudioSource.") + what + " on " + name() +
                 " ignored: the source is disabled or its object inactive; enable it before playing.");
    return false;
}

// Starts a fresh voice at position_, after stopping the old one so the two do not both play on.
// sent_ records what the voice started with, for Sync to compare against.
void AudioSource::StartMainVoice() {
    if (mixer_ && voice_) mixer_->Stop(voice_);
    voice_ = {};
    sent_ = {Gain(1.0f), Rate(), loop};
    if (mixer_) voice_ = mixer_->Play(playing_, sent_, position_);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // UnPause writes the "play" event itself, so this path returns before the Emit below.
    if (state_ == State::Paused) {
        UnPause();
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource.Play on " + name() + " ignored: it has no clip; assign clip first.");
        return;
    }
    // Play on a playing source starts over; a stopped one starts from time().
    if (state_ == State::Playing || position_ >= clip->lengthAsDouble()) position_ = 0;
    // Holds the clip that really plays; Sync notices a newly assigned clip by comparing the two.
    playing_ = clip;
    state_ = State::Playing;
    StartMainVoice();
    Emit("play", clip.get(), 1.0f);
}

void AudioSource::Pause() {
    // One event covers everything paused and names the main clip if it was playing, else the first
    // one-shot paused here.
    const AudioClip* named = nullptr;
    bool any = false;
    if (state_ == State::Playing) {
        state_ = State::Paused;
        if (mixer_) mixer_->SetPaused(voice_, true);
        named = playing_.get();
        any = true;
    }
    for (auto& s : oneShots_)
        if (!s.paused) {
            s.paused = true;
            if (mixer_) mixer_->SetPaused(s.voice, true);
            if (!named) named = s.clip.get();
            any = true;
        }
    if (any) Emit("pause", named, 1.0f);
}

void AudioSource::UnPause() {
    if (!isActiveAndEnabled() || IsDestroying()) return;
    const AudioClip* named = nullptr;
    bool any = false;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        if (mixer_) mixer_->SetPaused(voice_, false);
        named = playing_.get();
        any = true;
    }
    for (auto& s : oneShots_)
        if (s.paused) {
            s.paused = false;
            if (mixer_) mixer_->SetPaused(s.voice, false);
            if (!named) named = s.clip.get();
            any = true;
        }
    // Resuming is a play action as far as the trace is concerned.
    if (any) Emit("play", named, 1.0f);
}

void AudioSource::StopVoices(bool emit) {
    // Held, not borrowed: clearing the one-shots below may free the clip the event names.
    std::shared_ptr<AudioClip> named = state_ != State::Stopped ? playing_ : nullptr;
    if (!named && !oneShots_.empty()) named = oneShots_.front().clip;
    bool any = state_ != State::Stopped || !oneShots_.empty();
    if (mixer_) {
        if (voice_) mixer_->Stop(voice_);
        for (auto& s : oneShots_)
            if (s.voice) mixer_->Stop(s.voice);
    }
    voice_ = {};
    // playing_ is left set here; Sync lets go of it at the end of the frame.
    state_ = State::Stopped;
    position_ = 0;
    oneShots_.clear();
    if (emit && any) Emit("stop", named.get(), 1.0f);
}

void AudioSource::Stop() { StopVoices(true); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!oneShot) {
        Log::Warning("AudioSource.PlayOneShot on " + name() + " was given no clip; nothing played.");
        return;
    }
    OneShot s;
    s.scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    s.sent = {Gain(s.scale), Rate(), false};
    if (mixer_) s.voice = mixer_->Play(oneShot, s.sent, 0.0);
    // Moved only after the mixer took its own reference. The one-shot is tracked even if no voice
    // was free, so isPlaying and its end follow the clock alone.
    s.clip = std::move(oneShot);
    Emit("one_shot", s.clip.get(), s.scale);
    oneShots_.push_back(std::move(s));
}

bool AudioSource::isPlaying() const {
    if (state_ == State::Playing) return true;
    for (auto& s : oneShots_)
        if (!s.paused) return true;
    return false;
}

void AudioSource::SetTime(float seconds) {
    // While playing or paused the limit comes from the clip in use, which may differ from a newly
    // assigned one. With no clip the length is 0 and so is the position.
    const AudioClip* c = state_ != State::Stopped ? playing_.get() : clip.get();
    double len = c ? c->lengthAsDouble() : 0.0;
    position_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
    if (state_ == State::Playing) StartMainVoice();
    if (state_ == State::Paused) {
        // There is no seek command, so a new voice is started and paused right after. If one Mix
        // call applies both, a start past frame 0 has a fade of 0 and pauses before any of it is
        // heard.
        StartMainVoice();
        if (mixer_) mixer_->SetPaused(voice_, true);
    }
}

void AudioSource::OnEnable() {
    // Checking the clip here avoids the warning Play would log for a source without one.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { StopVoices(true); }

void AudioSource::Advance(double dt) {
    const double rate = Rate();
    if (state_ == State::Playing && playing_) {
        position_ += dt * rate;
        const double len = playing_->lengthAsDouble();
        if (position_ >= len - kEndSlack) {
            if (loop && len > 0) {
                // Carries the overshoot into the next round: 2.01 s in a 2 s clip becomes 0.01 s.
                position_ = std::fmod(position_, len);
                // A position just short of the end passes through fmod unchanged and would count
                // as another end next frame, so it snaps to 0.
                if (position_ >= len - kEndSlack) position_ = 0;
            } else {
                // Ended on its own: the voice plays out whatever the device still has buffered.
                if (mixer_ && voice_) mixer_->Finish(voice_);
                // Finish has handed the slot over to the mixer, so the id is of no more use here.
                voice_ = {};
                state_ = State::Stopped;
                position_ = 0;
            }
        }
    }
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        if (!it->paused) it->position += dt * rate;
        if (it->position >= it->clip->lengthAsDouble() - kEndSlack) {
            if (mixer_ && it->voice) mixer_->Finish(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSource::Sync() {
    // Assigning another clip stops the one that plays, as the main clip now means something else.
    if (state_ != State::Stopped && clip != playing_) {
        // The bare pointer stays valid for the event because playing_ is reset only further down.
        const AudioClip* old = playing_.get();
        if (mixer_ && voice_) mixer_->Stop(voice_);
        voice_ = {};
        state_ = State::Stopped;
        position_ = 0;
        Emit("stop", old, 1.0f);
    }
    if (state_ == State::Stopped) playing_ = nullptr;
    // Comes after the state changes above, which must also happen without a mixer.
    if (!mixer_) return;
    const float rate = Rate();
    if (voice_) {
        VoiceParams p{Gain(1.0f), rate, loop};
        if (!Same(p, sent_)) {
            mixer_->SetParams(voice_, p);
            sent_ = p;
        }
    }
    for (auto& s : oneShots_) {
        if (!s.voice) continue;
        VoiceParams p{Gain(s.scale), rate, false};
        if (!Same(p, s.sent)) {
            mixer_->SetParams(s.voice, p);
            s.sent = p;
        }
    }
}

// Ids mean something only to the mixer that gave them out. A later mixer counts from the start
// again, so a kept id could match another source's sound.
void AudioSource::ForgetVoices() {
    voice_ = {};
    for (auto& s : oneShots_) s.voice = {};
}

}  // namespace fb
