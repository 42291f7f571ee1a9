#pragma once
// The hero's trigger that notices what is around him: vehicles he could get into (or, while he walks to
// a car, vehicles in his way), and CharacterSource, the marker on the hero's colliders that quest vehicle
// points look for while he drives.

#include "platform/core/Component.h"

namespace sky {
class Collider;
}

class CharacterSensor : public sky::Component {
public:
    void OnTriggerStay(sky::Collider* other) override;
};

class CharacterSource : public sky::Component {};
