#pragma once
// Which driver model sits in a traffic car: a weighted list of driver templates per vehicle template,
// with a default driver for everything else.

#include "city/PrefabDistribution.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

class VehicleDriversWeight : public sky::Component {
public:
    struct VehicleDistribution {
        std::string Vehicle;             // a vehicle template
        PrefabDistribution Distribution; // of templates carrying a DummyDriver
    };

    std::string DefaultDriver; // a template carrying a DummyDriver
    std::vector<VehicleDistribution> VehicleDistributions;

    // A driver template for the vehicle template: a draw from its first entry, or the default driver when
    // it has none or the draw gives a template without a DummyDriver.
    const std::string& GetVehicleDriver(const std::string& vehicle) const;
};
