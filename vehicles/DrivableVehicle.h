#pragma once
// The body of every drivable vehicle. So far only the link to its model data; driving, seats and damage
// join with the vehicles.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "vehicles/VehicleType.h"

#include <string>

class VehicleSpecific;
class VehicleStatus;

class DrivableVehicle : public sky::Component {
public:
    std::string VehicleSpecificPrefab; // template name of the model data; empty for none
    float Acceleration = 1.0f;
    float MaxSpeed = 100.0f; // km/h

    // The model data as its template's prototype holds it; none without a (known) template.
    const VehicleSpecific* VehicleSpecificModel() const;
    // The vehicle's kind; each vehicle class gives its own.
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
    // The vehicle's damageable entity, found among the children when not known yet; none without one.
    VehicleStatus* GetVehicleStatus();

private:
    sky::Ref<VehicleStatus> vehicleStatus;
};
