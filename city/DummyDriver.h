#pragma once
// The NPC seated in an AI vehicle, seen through the windows, with the hit box it can be shot through. Its
// seating, getting out and throw-out join with the NPC drivers.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class DriverStatus;
class HitEntity;

class DummyDriver : public sky::Component {
public:
    // The hit box's status while the driver sits.
    sky::Ref<::DriverStatus> DriverStatus;

    // Throws the seated driver out as a ragdoll.
    virtual void DropRagdoll(HitEntity* disturber, const sky::Vector3& direction, bool canWakeUp,
                             bool isOnWater, float waterHeight);
};
