#pragma once
// The navigation obstacle a vehicle carves out of the walkers' mesh. The vehicle code reaches it only
// through this header, so it stays the same whichever navigation layer backs it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// A box cut out of the navigation mesh around its object; with `carveOnlyStationary` off the cut follows
// the object while it moves.
class VehicleCarvingObstacle : public sky::Component {
public:
    sky::Vector3 center{0.0f}; // local to the object
    sky::Vector3 size{1.0f};   // local
    bool carveOnlyStationary = true;
};

// Adds a carving box of that centre and size to `owner`, carving while it moves too.
VehicleCarvingObstacle* AddCarvingObstacle(sky::SceneObject& owner, const sky::Vector3& center,
                                           const sky::Vector3& size);
