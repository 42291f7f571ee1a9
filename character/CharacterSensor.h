#pragma once
// The hero's reach that notices what is around him: vehicles he could get into (or, while he walks to
// a car, vehicles in his way), the metro station he stands in, and CharacterSource, the marker on the
// hero's colliders that quest vehicle points look for while he drives.

#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace sky {
class Collider;
}

class CharacterSensor : public sky::Component {
public:
    // The reach is a sphere around the sensor's object, asked every physics step. It is a query, not a
    // trigger, so it touches nobody else's volume: zones, water and pick-ups only see the hero's body.
    float Radius = 2.5f;
    int LayerMask = sky::Physics::kAllLayers;

    void FixedUpdate() override;
    // A collider within reach.
    void OnTriggerStay(sky::Collider* other) override;

private:
    void CheckMetro(sky::Collider* other);
};

class CharacterSource : public sky::Component {};
