#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace fb {

namespace {
constexpr int kSampleRate = 48000;
// 512 frames at 48 kHz is about 11 ms: short enough that a tap and its pop feel simultaneous.
constexpr int kDeviceFrames = 512;

void DeviceCallback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * AudioMixer::kChannels));
}
}  // namespace

struct AudioSystem::Device {
    SDL_AudioDeviceID id = 0;
    ~Device() {
        if (id) SDL_CloseAudioDevice(id);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the default device pulling from mixer; null with the reason in `why` when it cannot.
    static std::unique_ptr<Device> Open(AudioMixer& mixer, std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return nullptr;
        }
        auto dev = std::make_unique<Device>();
        const char* driver = SDL_GetCurrentAudioDriver();
        // The dummy driver accepts any stream and nobody hears it: treat it as no card. (The disk
        // driver, asked for by name, records the mix to a file and stays.)
        if (!driver || std::strcmp(driver, "dummy") == 0) {
            why = std::string("the audio driver is \"") + (driver ? driver : "none") + "\"";
            return nullptr;
        }
        SDL_AudioSpec want{};
        SDL_AudioSpec have{};
        want.freq = mixer.sampleRate();
        want.format = AUDIO_F32SYS;
        want.channels = AudioMixer::kChannels;
        want.samples = kDeviceFrames;
        want.callback = &DeviceCallback;
        want.userdata = &mixer;
        // No allowed changes: SDL converts to whatever the hardware wants, the mixer stays 48 kHz stereo float.
        dev->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (dev->id == 0) {
            why = SDL_GetError();
            return nullptr;
        }
        SDL_PauseAudioDevice(dev->id, 0);
        return dev;
    }
};

AudioSystem::AudioSystem(Output output, std::unique_ptr<AudioMixer> mixer, std::unique_ptr<Device> device)
    : output_(output), mixer_(std::move(mixer)), device_(std::move(device)) {
    current_ = this;
    AudioSource::mixer_ = mixer_.get();
}

AudioSystem::~AudioSystem() {
    device_.reset();  // the device thread must stop before the mixer it reads goes away
    for (AudioSource* s : AudioSource::Registry()) s->ForgetVoices();
    AudioSource::mixer_ = nullptr;
    if (current_ == this) current_ = nullptr;
    AudioListener::Reset();
}

AudioSystem& AudioSystem::Add(std::unique_ptr<AudioSystem> system) {
    return static_cast<AudioSystem&>(Engine::AddSystem(std::move(system)));
}

void AudioSystem::SetSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (device_) SDL_PauseAudioDevice(device_->id, suspended ? 1 : 0);
}

void AudioSystem::PollEvents() {
    if (suspended_) return;
    // The device played the previous frame's state for this frame's duration: advance by it
    // before any code of this frame looks at isPlaying or time.
    const double dt = Time::unscaledDeltaTime();
    for (AudioSource* s : AudioSource::Registry()) s->Advance(dt);
}

void AudioSystem::EndFrame() {
    for (AudioSource* s : AudioSource::Registry()) s->Sync();
    if (!mixer_) return;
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
    auto device = AudioSystem::Device::Open(*mixer, why);
    if (!device) {
        Log::Warning("No sound device could be opened (" + why + "); sounds are tracked but not heard.");
        return AudioSystem::Add(
            std::unique_ptr<AudioSystem>(new AudioSystem(AudioSystem::Output::Null, nullptr, nullptr)));
    }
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
