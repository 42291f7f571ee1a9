#pragma once
// The bicycle's body. Here what the hero's seating needs of it: the rider's seat skeleton and the animator
// that moves it, rebound when the hero's skeleton is swapped in and out; riding joins with the bicycle.

#include "platform/animation/Animator.h"
#include "platform/core/Object.h"
#include "vehicles/DrivableVehicle.h"

class DrivableBike : public DrivableVehicle {
public:
    sky::Ref<sky::SceneObject> metarig; // the rider's seat skeleton
    sky::Ref<sky::Animator> animator;   // the rider's animation

    VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
};
