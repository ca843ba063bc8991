/*
 * Turns a ClipDef into an AudioClip: the name is hashed into a seed, the recipe fills a buffer
 * from that generator, and the buffer is normalised, interleaved and wrapped. Generate runs this
 * whole path on each call, while Make keeps the results in one shared cache that ClearCache
 * empties.
 */
#include "engine/audio/Synth.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthKit.h"
#include "engine/log/Log.h"

namespace fb {

namespace {

using SynthKit::Buf;

static_assert(Synth::kSampleRate == SynthKit::SR);

// Mixes in one byte at a time, wrapping modulo 2^64. Changing either constant reseeds the
// generator and so alters the noise of existing clips.
uint64_t Hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Consumes b: it is rescaled in place and a mono channel is moved out. Stereo frame 3 lands in
// data[6] and data[7].
std::shared_ptr<AudioClip> ToClip(const std::string& name, Buf& b) {
    SynthKit::Normalise(b, Synth::kPeak);
    std::vector<float> data;
    if (b.stereo) {
        data.resize(b.l.size() * 2);
        for (size_t i = 0; i < b.l.size(); ++i) {
            data[2 * i] = b.l[i];
            data[2 * i + 1] = b.r[i];
        }
    } else {
        data = std::move(b.l);
    }
    return AudioClip::Create(name, SynthKit::SR, b.stereo ? 2 : 1, std::move(data));
}

// Keyed by the definition itself: each constant is made once, whoever asks for it.
std::map<const ClipDef*, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<const ClipDef*, std::shared_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AudioClip> Synth::Generate(const ClipDef& def) {
    const std::string name = def.name ? def.name : "";
    if (name.empty() || !def.recipe) {
        Log::Warning("Synth: clip \"" + name + "\" needs a name and a recipe; declare it as a ClipDef constant.");
        return nullptr;
    }
    SynthKit::Rng rng(Hash(name));
    Buf b = def.recipe(rng);
    return ToClip(name, b);
}

std::shared_ptr<AudioClip> Synth::Make(const ClipDef& def) {
    auto& cache = Cache();
    if (auto it = cache.find(&def); it != cache.end()) return it->second;
    auto clip = Generate(def);
    // A null result is not cached, so the next request tries again.
    if (clip) cache.emplace(&def, clip);
    return clip;
}

void Synth::ClearCache() { Cache().clear(); }

}  // namespace fb
