#pragma once
// The body of every drivable vehicle. So far the link to its model data and what the hero's walk to its
// door asks of it; driving, seats and damage join with the vehicles.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "vehicles/VehicleType.h"

#include <string>

class HitEntity;
class VehicleSpecific;
namespace sky {
class RigidBody;
}
class VehicleStatus;

class DrivableVehicle : public sky::Component {
public:
    static constexpr float MaxSpeedToEnter = 20.0f; // m/s

    std::string VehicleSpecificPrefab; // template name of the model data; empty for none
    float Acceleration = 1.0f;
    float MaxSpeed = 100.0f; // km/h
    float ExitRightMinDistance = 0.0f;
    float ExitLeftMinDistance = 0.0f;
    float ExitUpMinDistance = 3.0f;

    // The model data as its template's prototype holds it; none without a (known) template.
    const VehicleSpecific* VehicleSpecificModel() const;
    // The vehicle's kind; each vehicle class gives its own.
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    virtual bool IsAbleToEnter() const;
    // False with a left offset when the hero can leave on the left; else true with the offset to use.
    virtual bool IsDoorBlockedOffset(int blockedLayerMask, HitEntity* driver, sky::Vector3& offset,
                                     bool horizontalCheckOnly) const;
    // Signed speed along the body's forward axis, km/h.
    float Speed();
    sky::RigidBody* MainRigidbody() const;
    // The vehicle's damageable entity, found among the children when not known yet; none without one.
    VehicleStatus* GetVehicleStatus();

private:
    sky::Ref<VehicleStatus> vehicleStatus;
};
