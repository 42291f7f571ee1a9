#pragma once
// The damageable state of a vehicle; a shot into it may go on to the people inside.

#include "character/HitEntity.h"
#include "platform/core/Object.h"

class DrivableVehicle;

class VehicleStatus : public HitEntity {
public:
    sky::Ref<DrivableVehicle> rootDrivableVehicle;
};
