/*
 * Feeds a combat controller from trigger volumes. The sight volume resolves a collider to the hit
 * entity or vehicle above it and adds or removes targets, ignoring events until the controller is
 * inited; the side volumes report themselves occupied for as long as something stays inside.
 */
#include "city/NPCSensor.h"

#include "character/HitEntity.h"
#include "city/DriverStatus.h"
#include "city/SmartHumanoidController.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

void NPCSensor::OnTriggerEnter(sky::Collider* other) {
    SmartHumanoidController* smart = SmartNpcController.Get();
    if (!smart || !smart->IsInited() || !other) return;
    // There is no return after this: the same collider may also belong to a vehicle, whose driver
    // is judged separately below.
    if (auto* entity = other->sceneObject()->GetComponentInParent<HitEntity>()) smart->AddTarget(entity);
    auto* vehicle = other->sceneObject()->GetComponentInParent<DrivableVehicle>();
    if (!vehicle) return;
    VehicleStatus* car = vehicle->GetVehicleStatus();
    if (DriverStatus* driver = vehicle->CurrentDriver.Get()) {
        // Whoever drives is fought through the window, unless the car is armoured.
        if (vehicle->DriverIsVulnerable())
            smart->AddTarget(driver, true);
        else if (car)
            smart->AddTarget(car);
    }
    // Independent of the driver check, so an empty car can be a target too.
    if (smart->VehiclesAsTargets && car) smart->AddTarget(car, true);
}

void NPCSensor::OnTriggerExit(sky::Collider* other) {
    SmartHumanoidController* smart = SmartNpcController.Get();
    if (!smart || !smart->IsInited() || !other) return;
    if (auto* entity = other->sceneObject()->GetComponentInParent<HitEntity>())
        smart->RemoveTarget(entity, true);
}

void SmartHumanoidCollisionTrigger::OnTriggerStay(sky::Collider* other) {
    if (other && HumanoidController) HumanoidController->UpdateSensorInfo(SensorType);
}
