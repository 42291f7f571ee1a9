/*
 * Records the chosen vehicle's ID in the profile and hands its template to the garage's respawner,
 * whose current template then tells whether a vehicle is already the main one.
 */
#include "items/GarageManager.h"

#include "foundation/BaseProfile.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/SceneLookup.h"
#include "items/GameItem.h"

#include <cstdint>

GarageManager* GarageManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

bool GarageManager::IsMainVehicle(const GameItemVehicle* vehicle) const {
    const ControlableObjectRespawner* respawner = MainRespawner.Get();
    // An empty template never matches, so two unset templates don't count as the same vehicle.
    return vehicle && respawner && !vehicle->VehiclePrefab.empty() &&
           respawner->ObjectPrefab == vehicle->VehiclePrefab;
}

void GarageManager::SetVehicle(const GameItemVehicle* vehicle) {
    if (!vehicle || IsMainVehicle(vehicle)) return;
    // Stored even when there is no respawner, since IsMainVehicle is false then.
    BaseProfile::StoreValue(int32_t{vehicle->ID}, VehicleKey);
    // Without a spawn gate the respawner takes the new vehicle at once.
    if (ControlableObjectRespawner* respawner = MainRespawner.Get())
        respawner->SetNewObject(vehicle->VehiclePrefab, -1, true);
}

void GarageManager::ClearGarageInfo() {
    BaseProfile::ClearValue(MainVehicleKey);
}
