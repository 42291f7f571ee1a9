/*
 * Attaches a carving box to an object and turns off the component's default of cutting only while
 * stationary.
 */
#include "vehicles/CarvingObstacle.h"

VehicleCarvingObstacle* AddCarvingObstacle(sky::SceneObject& owner, const sky::Vector3& center,
                                           const sky::Vector3& size) {
    auto* obstacle = owner.AddComponent<VehicleCarvingObstacle>();
    obstacle->center = center;
    obstacle->size = size;
    obstacle->carveOnlyStationary = false;
    return obstacle;
}
