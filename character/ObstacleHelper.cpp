/*
 * Finds a climbable obstacle with two rays, one forward for a steep face and one down for its top,
 * then classes it by height and headroom.
 */
#include "character/ObstacleHelper.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Vec3 = sky::Vec3;

namespace {

// The headroom ray starts this far above the top, so the top's own surface never counts as a ceiling.
constexpr float HeadroomLift = 0.01f;

// Relies on the hits being sorted. With steepOnly, a 60-degree slope (normal dot up 0.5) is passed
// over and a vertical wall (0) accepted. The result points into the caller's vector, which must
// outlive it.
const sky::RaycastHit* NearestSolid(const std::vector<sky::RaycastHit>& hits, bool steepOnly) {
    for (const sky::RaycastHit& hit : hits) { // nearest first
        if (hit.collider->isTrigger()) continue;
        if (steepOnly && Vec3::Dot(hit.normal, Vec3::up) >= 0.2f) continue;
        return &hit;
    }
    return nullptr;
}

} // namespace

Obstacle ObstacleHelper::FindObstacle(const sky::Vector3& pos, const sky::Vector3& dir, float maxDistance,
                                      float maxHeight, int layerMask) {
    const auto faces = sky::Physics::RaycastAll(pos + Vec3::up * 0.5f, dir, maxDistance, layerMask);
    const sky::RaycastHit* face = NearestSolid(faces, true);
    if (!face) return {};

    // Starts 0.25 beyond the face so the downward ray lands on the top, not along the wall. It
    // reaches down to the height of the face hit.
    const sky::Vector3 above = face->point + dir * 0.25f + Vec3::up * maxHeight;
    const auto tops = sky::Physics::RaycastAll(above, Vec3::down, maxHeight, sky::Physics::kAllLayers);
    const sky::RaycastHit* top = NearestSolid(tops, false);
    if (!top) return {};

    Obstacle obstacle;
    obstacle.Type = GetType(pos, top->point);
    obstacle.WallPoint = top->point;
    obstacle.WallNormal = face->normal;
    obstacle.Height = top->distance;
    obstacle.Distance = face->distance;
    return obstacle;
}

ObstacleType ObstacleHelper::GetType(const sky::Vector3& ground, const sky::Vector3& wall) {
    // No room to stand on the top: a ceiling within a body's height of it.
    if (sky::Physics::Raycast(wall + Vec3::up * HeadroomLift, Vec3::up, HeightCharacter - HeadroomLift,
                              sky::Physics::kAllLayers, sky::QueryTriggerInteraction::Ignore))
        return ObstacleType::None;
    const float h = wall.y - ground.y;
    // Limits belong to the higher class: exactly HeightObstacleLow is already medium.
    if (h < HeightObstacleLow) return ObstacleType::ObstacleLow;
    if (h < HeightObstacleMid) return ObstacleType::ObstacleMedium;
    if (h < HeightObstacleHigh) return ObstacleType::ObstacleHigh;
    return ObstacleType::None;
}
