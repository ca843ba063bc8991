// The sound device over SDL2: the audio thread pulls from the mixer.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace fb {

namespace {
// 512 frames at 48 kHz is about 11 ms: short enough that a tap and its pop feel simultaneous.
constexpr int kDeviceFrames = 512;

void DeviceCallback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * AudioMixer::kChannels));
}

// ALSA writes its own lines to standard error while SDL probes a machine without a sound card;
// our one warning says it better. The library is looked up at run time, as SDL does, so a system
// without it loses nothing.
void HushAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaProbe() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&HushAlsa);
    // Left open: the handler must stay installed for as long as SDL uses the library.
}

class SdlAudioDevice : public AudioDevice {
public:
    ~SdlAudioDevice() override {
        if (id_) SDL_CloseAudioDevice(id_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetPaused(bool paused) override {
        if (id_) SDL_PauseAudioDevice(id_, paused ? 1 : 0);
    }
    SDL_AudioDeviceID id_ = 0;
};
}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioMixer& mixer, std::string& why) {
    QuietAlsaProbe();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    auto dev = std::make_unique<SdlAudioDevice>();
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
    dev->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->id_ == 0) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(dev->id_, 0);
    return dev;
}

}  // namespace fb
