#pragma once
// A place and facing authored for a mission: its start, the arena, the boss's spawn and level points.

#include "platform/core/Math.h"

struct MissionPoint {
    sky::Vector3 position{0.0f};
    sky::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
