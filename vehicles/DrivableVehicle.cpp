#include "vehicles/DrivableVehicle.h"

#include "foundation/TemplatePrototype.h"
#include "vehicles/VehicleSpecific.h"

const VehicleSpecific* DrivableVehicle::VehicleSpecificModel() const {
    if (VehicleSpecificPrefab.empty()) return nullptr;
    return TemplateComponent<VehicleSpecific>(VehicleSpecificPrefab);
}
