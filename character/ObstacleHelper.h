#pragma once
// Probes what stands in front of a body that wants to jump: a steep face within reach, the top of it, and
// whether there is room to stand up there. The motor vaults low and medium obstacles; the rest is jumped.

#include "platform/core/Math.h"

enum class ObstacleType : int { None = 0, ObstacleLow = 1, ObstacleMedium = 2, ObstacleHigh = 3 };

struct Obstacle {
    ObstacleType Type = ObstacleType::None;
    sky::Vector3 WallPoint{0.0f};  // where the downward probe met the top
    sky::Vector3 WallNormal{0.0f}; // of the face
    float Height = 0.0f;           // length of the downward probe to the top
    float Distance = 0.0f;         // from the probe's origin to the face
};

class ObstacleHelper {
public:
    static constexpr float HeightObstacleLow = 1.0f;
    static constexpr float HeightObstacleMid = 1.5f;
    static constexpr float HeightObstacleHigh = 3.0f;
    static constexpr float HeightCharacter = 2.0f;

    static Obstacle FindObstacle(const sky::Vector3& pos, const sky::Vector3& dir, float maxDistance,
                                 float maxHeight, int layerMask);
    // The class of an obstacle whose top is `wall`, for a body standing at `ground`.
    static ObstacleType GetType(const sky::Vector3& ground, const sky::Vector3& wall);
};
