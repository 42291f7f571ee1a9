#pragma once
// The helicopter's body. Here what the hero's exit needs of it: whether it stands on the ground; flying
// and its guns join with the helicopter, whose controller reports when it is airborne.

#include "vehicles/DrivableVehicle.h"

class DrivableHelicopter : public DrivableVehicle {
public:
    VehicleType GetVehicleType() const override { return VehicleType::Copter; }
    virtual bool IsGrounded() const { return true; }
};
