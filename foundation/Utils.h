#pragma once
// Speed-unit constants and the pose copy used when a car turns into a robot and back.

#include "platform/core/Transform.h"

class Utils {
public:
    static constexpr float MsecToKmh = 3.6f;
    static constexpr float KmhToMsec = 0.2777778f;

    // Copies local position, rotation and scale, then recurses into children paired by index when the
    // names agree and otherwise by name; a child of `ethalon` with no partner is skipped.
    static void CopyTransforms(const sky::Transform& ethalon, sky::Transform& subject);
};
