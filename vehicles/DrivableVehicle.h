#pragma once
// The body of every drivable vehicle. So far only the link to its model data; driving, seats and damage
// join with the vehicles.

#include "platform/core/Component.h"
#include "vehicles/VehicleType.h"

#include <string>

class VehicleSpecific;

class DrivableVehicle : public sky::Component {
public:
    std::string VehicleSpecificPrefab; // template name of the model data; empty for none

    // The model data as its template's prototype holds it; none without a (known) template.
    const VehicleSpecific* VehicleSpecificModel() const;
    // The vehicle's kind; each vehicle class gives its own.
    virtual VehicleType GetVehicleType() const { return VehicleType::Car; }
};
