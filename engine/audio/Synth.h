#pragma once
#include <memory>
#include <string_view>

namespace fb {

class AudioClip;
namespace SynthKit {
struct Buf;
struct Rng;
}  // namespace SynthKit

/// A sound made by code: its name and the recipe that makes it. Toys declare theirs as constants
/// in their Art headers and hand them to Synth::Make, so a misspelt sound does not compile.
struct ClipDef {
    /// The clip's name. It also seeds the recipe's noise, so it is unique across the app; a name
    /// ending in "_loop" marks a clip made to repeat seamlessly.
    const char* name;
    /// How the clip sounds, in one line (for menus and debugging).
    const char* description;
    /// Fills a buffer using the generator it is given (see engine/audio/SynthKit.h).
    SynthKit::Buf (*recipe)(SynthKit::Rng& rng);

    bool IsLoop() const { return name && std::string_view(name).ends_with("_loop"); }
};

/// Makes the clips of ClipDef recipes. Every clip is deterministic (its noise is seeded from its
/// name), peak-normalised to about -3 dBFS, mono or stereo at 48 kHz.
class Synth {
public:
    static constexpr int kSampleRate = 48000;
    /// -3 dBFS.
    static constexpr float kPeak = 0.7079458f;

    /// The clip, made on first use and shared after that; null (one warning) for a definition
    /// without a recipe.
    static std::shared_ptr<AudioClip> Make(const ClipDef& def);
    /// Makes the clip afresh, bypassing the cache; the data is the same on every call.
    static std::shared_ptr<AudioClip> Generate(const ClipDef& def);
    /// Drops the cached clips (sources that hold one keep it).
    static void ClearCache();
};

}  // namespace fb
