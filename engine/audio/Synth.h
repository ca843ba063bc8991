#pragma once
#include <memory>
#include <string>
#include <vector>

namespace fb {

class AudioClip;

/// The sounds of the toys, made by code: struck resonances, filtered noise, pitch sweeps and a
/// few detuned partials, shaped with envelopes. Every clip is deterministic (its noise is seeded
/// from its name), peak-normalised to about -3 dBFS, mono or stereo at 48 kHz. Clips whose name
/// ends in "_loop" repeat seamlessly.
class Synth {
public:
    static constexpr int kSampleRate = 48000;
    /// -3 dBFS.
    static constexpr float kPeak = 0.7079458f;

    /// The named clip, made on first use and shared after that; null (one warning) for a name
    /// that is not in Names().
    static std::shared_ptr<AudioClip> Make(const std::string& name);
    /// Makes the clip afresh, bypassing the cache; the data is the same on every call.
    static std::shared_ptr<AudioClip> Generate(const std::string& name);
    /// Every name Make knows, in a stable order.
    static const std::vector<std::string>& Names();
    /// True for clips made to repeat seamlessly.
    static bool IsLoop(const std::string& name);
    /// A one-line description of how the clip sounds (for menus and debugging).
    static std::string Describe(const std::string& name);
    /// Drops the cached clips (sources that hold one keep it).
    static void ClearCache();
};

}  // namespace fb
