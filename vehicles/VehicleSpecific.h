#pragma once
// Per-model data of a vehicle, on a pooled template: taken beside the driving controller while the hero
// drives, and read from the template by traffic, autopilots and the seating code.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "vehicles/VehicleList.h"

class VehicleSpecific : public sky::Component {
public:
    VehicleList Name = VehicleList::None;
    // Seat skeletons of an AI driver, alive and dead.
    sky::Ref<sky::SceneObject> Skeleton;
    sky::Ref<sky::SceneObject> SkeletonDead;
    sky::Vector3 DriverStatusPosition{0.0f};
    sky::Vector3 DriverStatusRotation{0.0f};
    // The hero's own seat skeletons; the AI driver's serve when unset.
    sky::Ref<sky::SceneObject> PlayerOnlySkeleton;
    sky::Ref<sky::SceneObject> PlayerOnlyDeadSkeleton;
    sky::Vector3 PlayerDriverStatusPosition{0.0f};
    sky::Vector3 PlayerDriverStatusRotation{0.0f};
    bool ShowDriverStatusesPoint = false; // authoring aid only
    // Body extents for traffic spawning, autopilot sensors and the door test.
    float MaxLength = 3.0f;
    float MaxHeight = 2.0f;
    float MaxWidth = 2.5f;
    bool HasRadio = true;                    // the model plays the radio while the hero drives it
    float forceGetOutAnimationLength = 3.0f; // seconds, read by AI drivers
    // Driving tuning copied by traffic drivers.
    float PullForce = 300000.0f;
    float EngineTorque = 10000.0f;
    float RotateForce = 10000.0f;
    float BrakeTorque = 50.0f;
    float SteerMaxAngle = 60.0f;

    sky::SceneObject* PlayerSkeleton() const {
        return PlayerOnlySkeleton ? PlayerOnlySkeleton.Get() : Skeleton.Get();
    }
    sky::SceneObject* PlayerDeadSkeleton() const {
        return PlayerOnlyDeadSkeleton ? PlayerOnlyDeadSkeleton.Get() : SkeletonDead.Get();
    }
};
