#pragma once
// The damageable state of a vehicle; a shot into it may go on to the people inside. So far its health
// and the repair; smoke, fire and the wreck join with the vehicle's health.

#include "character/HitEntity.h"
#include "platform/core/Object.h"

class DrivableVehicle;

class VehicleStatus : public HitEntity {
public:
    sky::Ref<DrivableVehicle> rootDrivableVehicle;
    bool burned = false;

    // Health changes by `amount`, kept within 0..max.
    void Repair(float amount);
};
