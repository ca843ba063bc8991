/*
 * Builds sound clips from raw samples, checking the layout and every sample first so that a clip
 * that exists can be read without further checks. A failed check logs one error and returns null.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/log/Log.h"

namespace fb {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip " + name + ": " + std::to_string(channels) +
                   " channels; only mono and stereo clips are supported.");
        return nullptr;
    }
    if (frequency < 1000 || frequency > 384000) {
        Log::Error("AudioClip " + name + ": sample rate " + std::to_string(frequency) + " Hz is out of range.");
        return nullptr;
    }
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip " + name + ": the sample count is not a multiple of the channel count.");
        return nullptr;
    }
    for (float v : samples)
        if (!std::isfinite(v)) {
            Log::Error("AudioClip " + name + ": the data holds a sample that is not a finite number.");
            return nullptr;
        }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->frequency_ = frequency;
    clip->channels_ = channels;
    // Has to be computed before the move below empties samples. Six stereo samples make three
    // frames.
    clip->frames_ = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->data_ = std::move(samples);
    return clip;
}

}  // namespace fb
