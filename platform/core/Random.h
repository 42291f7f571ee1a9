#pragma once
// Seeded random numbers; one seed makes a run repeatable.

#include "platform/core/Math.h"

#include <cstdint>

namespace sky {

class Random {
public:
    static void InitState(uint32_t seed);
    // Float in [min, max] inclusive.
    static float Range(float min, float max);
    // Integer in [min, max) (min when max <= min).
    static int Range(int min, int max);
    static float value(); // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static Quaternion rotation();
};

} // namespace sky
