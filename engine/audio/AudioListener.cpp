/*
 * Sets the master volume, limited to 0..1, and traces each accepted call.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace fb {

void AudioListener::SetVolume(float volume) {
    // Has to come before the clamp, because a NaN compares false with both bounds and would pass
    // through.
    if (!std::isfinite(volume)) {
        Log::Warning("AudioListener::SetVolume got a value that is not a number; the master volume stays " +
                     std::to_string(volume_) + ".");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Rounded so the trace reads 0.3, not the float's 0.30000001192.
    Trace::Emit("master_volume", {{"value", std::round(static_cast<double>(volume_) * 1000.0) / 1000.0}});
}

}  // namespace fb
