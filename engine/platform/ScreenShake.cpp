/*
 * Computes the shake as two waves of different frequency that fade linearly with the time left.
 */
#include "engine/platform/ScreenShake.h"

#include <cmath>

namespace fb {

void ScreenShake::Offset(float& x, float& y) {
    if (remaining_ <= 0.0f) {
        x = y = 0.0f;
        return;
    }
    float fade = remaining_ / length_;
    x = std::sin(phase_) * strength_ * fade;
    y = std::cos(phase_ * 1.3f) * strength_ * fade;
}

}  // namespace fb
