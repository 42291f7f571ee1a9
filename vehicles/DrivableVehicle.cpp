#include "vehicles/DrivableVehicle.h"

#include "foundation/TemplatePrototype.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

const VehicleSpecific* DrivableVehicle::VehicleSpecificModel() const {
    if (VehicleSpecificPrefab.empty()) return nullptr;
    return TemplateComponent<VehicleSpecific>(VehicleSpecificPrefab);
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
    if (!vehicleStatus) vehicleStatus = GetComponentInChildren<VehicleStatus>(true);
    return vehicleStatus.Get();
}
