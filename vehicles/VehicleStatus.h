#pragma once
// The damageable entity of a vehicle body. So far its health and the repair; smoke, fire and the wreck
// join with the vehicle's health.

#include "character/HitEntity.h"

class VehicleStatus : public HitEntity {
public:
    bool burned = false;

    // Health changes by `amount`, kept within 0..max.
    void Repair(float amount);
};
