#pragma once
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace fb {

/// The one seedable generator of the app (--seed), so a replay reproduces a run.
class Random {
public:
    static void InitState(uint64_t seed);
    /// Integer in [a, b): b is excluded; a when b <= a.
    static int Range(int a, int b);
    /// Float in [a, b]: both ends included.
    static float Range(float a, float b);
    /// Float in [0, 1].
    static float value();
    /// A point on the unit sphere, uniformly distributed.
    static Vector3 onUnitSphere();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static uint64_t NextBits();
};

}  // namespace fb
