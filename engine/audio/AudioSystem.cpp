/*
 * Drives the sources and the mixer from the frame loop and picks the output when installed.
 * PollEvents advances each registered source by unscaled time; EndFrame collects their changes and
 * the master volume, then flushes them to the mixer together. The constructor publishes the mixer
 * through a static pointer in AudioSource, and the destructor takes it back.
 */
#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
constexpr int kSampleRate = 48000;
}  // namespace

AudioSystem::AudioSystem(Output output, std::unique_ptr<AudioMixer> mixer, std::unique_ptr<AudioDevice> device)
    : output_(output), mixer_(std::move(mixer)), device_(std::move(device)) {
    current_ = this;
    AudioSource::mixer_ = mixer_.get();
}

AudioSystem::~AudioSystem() {
    device_.reset();  // the device thread must stop before the mixer it reads goes away
    // Sources can outlive the system, so they drop their voice ids before the mixer is destroyed.
    for (AudioSource* s : AudioSource::Registry()) s->ForgetVoices();
    AudioSource::mixer_ = nullptr;
    if (current_ == this) current_ = nullptr;
    // The volume is static and would otherwise carry over to the next system.
    AudioListener::Reset();
}

AudioSystem& AudioSystem::Add(std::unique_ptr<AudioSystem> system) {
    return static_cast<AudioSystem&>(Engine::AddSystem(std::move(system)));
}

void AudioSystem::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (device_) device_->SetPaused(suspended);
}

void AudioSystem::PollEvents() {
    // EndFrame still runs while suspended, so changes made meanwhile queue up in order.
    if (suspended_) return;
    // The device played the previous frame's state for this frame's duration: advance by it
    // before any code of this frame looks at isPlaying or time.
    const double dt = Time::unscaledDeltaTime();
    for (AudioSource* s : AudioSource::Registry()) s->Advance(dt);
}

void AudioSystem::EndFrame() {
    // Must come before Flush, or this frame's changes would wait until the next one.
    for (AudioSource* s : AudioSource::Registry()) s->Sync();
    if (!mixer_) return;
    // sentMaster_ starts at -1, outside the volume range, so the first frame always sends the
    // volume.
    if (AudioListener::volume() != sentMaster_) {
        sentMaster_ = AudioListener::volume();
        mixer_->SetMasterVolume(sentMaster_);
    }
    mixer_->Flush();
}

AudioSystem& InstallAudio(bool headless) {
    if (AudioSystem* s = AudioSystem::current()) return *s;
    if (headless)
        return AudioSystem::Add(
            std::unique_ptr<AudioSystem>(new AudioSystem(AudioSystem::Output::Null, nullptr, nullptr)));
    auto mixer = std::make_unique<AudioMixer>(kSampleRate);
    std::string why;
    auto device = OpenAudioDevice(*mixer, why);
    if (!device) {
        Log::Warning("No sound device could be opened (" + why + "); sounds are tracked but not heard.");
        return AudioSystem::Add(
            std::unique_ptr<AudioSystem>(new AudioSystem(AudioSystem::Output::Null, nullptr, nullptr)));
    }
    // Moving the unique_ptr does not move the mixer itself, so the reference given to the device
    // stays valid.
    return AudioSystem::Add(std::unique_ptr<AudioSystem>(
        new AudioSystem(AudioSystem::Output::Device, std::move(mixer), std::move(device))));
}

AudioSystem& InstallAudioOffline(int sampleRate) {
    if (AudioSystem* s = AudioSystem::current()) {
        Log::Warning("InstallAudioOffline: an audio system is installed already; using it.");
        return *s;
    }
    return AudioSystem::Add(std::unique_ptr<AudioSystem>(
        new AudioSystem(AudioSystem::Output::Offline, std::make_unique<AudioMixer>(sampleRate), nullptr)));
}

}  // namespace fb
