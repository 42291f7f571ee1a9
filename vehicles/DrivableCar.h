#pragma once
// The car body: its wheels and steering wheels, ground contact, roll stabilisation, and the door
// animation shown on a car nobody drives (police leaving their car), which blocks entering while the door
// swings open.

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "vehicles/DrivableVehicle.h"

#include <vector>

namespace sky {
class WheelCollider;
}
class SteeringWheels;

class DrivableCar : public DrivableVehicle {
public:
    bool HasEnterAnim = true;
    bool HasExitAnim = true;

    void Awake() override;
    void DeInit() override;
    VehicleType GetVehicleType() const override { return VehicleType::Car; }
    bool HasExitAnimation() const override { return HasExitAnim; }
    bool HasEnterAnimation() const override { return HasEnterAnim; }
    void ApplyStabilization(float force) override;
    void CheckLocationOnGround() override;
    bool IsAbleToEnter() const override;
    void Drive(HitEntity* driver) override;
    void OpenVehicleDoor(VehicleDoor door, bool isGettingIn) override;

    ::SteeringWheels* SteeringWheels() const { return steeringWheels.Get(); }
    const std::vector<sky::Ref<sky::WheelCollider>>& WheelColliders() const { return wheels; }
    // The copy of the model data out for a door animation; none otherwise.
    ::VehicleSpecific* DoorCopy() const { return vehicleSpecific.Get(); }
    bool WhileDoorOpenLock() const { return whileDoorOpenLock; }

protected:
    sky::Ref<::SteeringWheels> steeringWheels;
    sky::Ref<::VehicleSpecific> vehicleSpecific;
    bool whileDoorOpenLock = false;
    std::vector<sky::Ref<sky::WheelCollider>> wheels;

private:
    void ReturnDoorCopy();
    sky::Routine DoorAnimation(float time, unsigned serial);
    // Tells one door copy from the next, so a routine only ends its own copy.
    unsigned doorSerial = 0;
};
