#pragma once
// The driver of a traffic or police vehicle: a light model posed from the vehicle's seat skeleton, with the
// hit box he can be shot through on his hips. When he has to leave (pulled out, getting out to fight, dead
// in the seat) the model is swapped for a full pedestrian NPC that plays the get-out at a door and then
// walks, fights or falls; thrown out, the NPC goes straight to a ragdoll.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>

class BaseNPC;
class DrivableVehicle;
class DriverStatus;
class HitEntity;
class HumanoidStatusNPC;

class DummyDriver : public sky::Component {
public:
    static constexpr float CorpseFallAnimationLength = 1.7f; // seconds a dead driver takes to fall out
    static constexpr float DropForce = 20000.0f;             // push on a thrown-out body
    // Door points of the get-out: normal, forced and dead.
    static constexpr int NormalExitDoor = 0, ForcedExitDoor = 2, DeadExitDoor = 4;

    std::string DriverModel;           // template of the seated model ("metarig/hips" skeleton)
    std::string DriverNPC;             // template of the pedestrian NPC that replaces the driver outside
    std::string DriverVehStatusPrefab; // template of the in-vehicle hit box with its DriverStatus
    float getOutAnimationLength = 2.8f;
    bool DriverDead = false;
    // The hit box's status while the driver sits.
    sky::Ref<::DriverStatus> DriverStatus;
    sky::Ref<sky::SceneObject> driverIdeal;
    sky::Ref<sky::SceneObject> initedDriverModel;
    sky::Ref<sky::SceneObject> driverStatusGO;
    sky::Ref<DrivableVehicle> localDrivableVehicle;
    sky::Ref<HumanoidStatusNPC> initedStatusNpc;
    bool driverOnVehicle = false;
    // Run once when a get-out has finished, then cleared.
    sky::Event<> DummyExitEvent;

    // A driver model sits in the vehicle.
    bool HaveDriver() const { return static_cast<bool>(initedDriverModel); }
    HumanoidStatusNPC* InitedStatusNPC() const { return initedStatusNpc.Get(); }

    // Seats the driver in `vehicle` (he is already parented into it).
    void InitDriver(DrivableVehicle* vehicle);
    // The seated driver gets out (pulled out when forced) and becomes a pedestrian or a ragdoll.
    void InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll);
    // Throws the seated driver out as a ragdoll pushed along `direction`.
    virtual void DropRagdoll(HitEntity* disturber, const sky::Vector3& direction, bool canWakeUp,
                             bool isOnWater, float waterHeight);
    // The seated driver was killed in the seat.
    void DriverDie();
    // The model and the hit box go back to the pool.
    void DeInitDriver();
    // The vehicle's traffic driver, when it has one, goes back to the pool.
    void DeInitTrafficDriver();

private:
    sky::Routine GetOutRoutine(bool force, sky::Ref<HitEntity> disturber, bool isReplaceOnRagdoll);
    // A pooled NPC of `DriverNPC` at the seated model's place, with the hit box's health; null without one.
    BaseNPC* TakeNpc();
    // A living driver counts as one of the spawner's pedestrians until his NPC goes back.
    void TakePedestrianSlot(BaseNPC* npc);
    void Leave();
};
