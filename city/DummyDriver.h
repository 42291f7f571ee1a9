#pragma once
// The NPC seated in an AI vehicle, seen through the windows, with the hit box it can be shot through: the
// NPC it stands for, its death in the seat and its throw-out. Seating, getting out and what the throw-out
// and the death do to the body join with the NPC drivers.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

class DriverStatus;
class HitEntity;

class DummyDriver : public sky::Component {
public:
    std::string DriverNPC; // template of the pedestrian NPC that replaces the driver outside the vehicle
    bool DriverDead = false;
    // The hit box's status while the driver sits.
    sky::Ref<::DriverStatus> DriverStatus;
    sky::Ref<sky::SceneObject> initedDriverModel;

    // A driver model sits in the vehicle.
    bool HaveDriver() const { return static_cast<bool>(initedDriverModel); }
    // The seated driver gets out (thrown out when forced) and becomes a pedestrian or a ragdoll.
    void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll);

    // The seated driver was killed in the seat.
    void DriverDie();
    // Throws the seated driver out as a ragdoll.
    virtual void DropRagdoll(HitEntity* disturber, const sky::Vector3& direction, bool canWakeUp,
                             bool isOnWater, float waterHeight);
};
