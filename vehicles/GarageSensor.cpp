/*
 * Clears a garage volume and has a respawner put a requested vehicle into it. Trigger events keep
 * enteredVehicles and garageOccupied up to date, and CheckSpawnAvaible reads both, pooling the
 * parked vehicles to make room. A request that cannot be met stays in newVehicle with spawnRequest
 * set, and SlowUpdate tries it again each second until it succeeds or the sensor is disabled.
 */
#include "vehicles/GarageSensor.h"

#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSource.h"

#include <algorithm>

namespace {
constexpr float kRetryPeriod = 1.0f; // s
} // namespace

void GarageSensor::Awake() {
    s_instance.Reset(this);
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, kRetryPeriod);
    toRemovePredicate = [this](const sky::Ref<VehicleSource>& source) {
        return std::find(toRemove.begin(), toRemove.end(), source) != toRemove.end();
    };
}

void GarageSensor::OnDestroy() {
    // Another sensor may have taken the slot since, and its registration must survive this one's
    // end.
    if (s_instance.Get() == this) s_instance.Reset();
}

void GarageSensor::OnEnable() {
    if (!newVehicle.empty()) SpawnNewVehicle(newVehicle);
}

void GarageSensor::OnDisable() {
    // Stops the retries but keeps newVehicle, so OnEnable can take the request up again.
    spawnRequest = false;
}

void GarageSensor::FixedUpdate() {
    // Runs first, so a retry in the same step does not count vehicles that are destroyed or
    // inactive.
    DropGoneVehicles();
    slowUpdateProc->ProceedOnFixedUpdate();
}

void GarageSensor::SlowUpdate() {
    if (spawnRequest) SpawnNewVehicle(newVehicle);
    // Cleared after the attempt; OnTriggerStay sets it again while something other than a vehicle
    // source is still inside.
    garageOccupied = false;
}

// ---------------------------------------------------------------- the volume

void GarageSensor::OnTriggerEnter(sky::Collider* other) {
    auto* source = other ? other->GetComponent<VehicleSource>() : nullptr;
    if (!source) return;
    // A source already listed is skipped, so it is neither stored nor hooked to the pool twice.
    if (std::find(enteredVehicles.begin(), enteredVehicles.end(), sky::Ref<VehicleSource>(source)) !=
        enteredVehicles.end())
        return;
    enteredVehicles.emplace_back(source);
    DrivableVehicle* vehicle = source->RootVehicle();
    if (vehicle && PoolManager::HasInstance())
        PoolManager::Instance().AddBeforeReturnEvent(
            vehicle->sceneObject(), PoolEventProcessor::PoolEvent::Of(this, &GarageSensor::OnVehiclePooled));
}

void GarageSensor::OnTriggerExit(sky::Collider* other) {
    if (auto* source = other ? other->GetComponent<VehicleSource>() : nullptr) Forget(source);
}

void GarageSensor::OnTriggerStay(sky::Collider* other) {
    if (other && !other->GetComponent<VehicleSource>()) garageOccupied = true;
}

void GarageSensor::Forget(VehicleSource* source) {
    std::erase(enteredVehicles, sky::Ref<VehicleSource>(source));
}

void GarageSensor::OnVehiclePooled(sky::SceneObject* vehicle) {
    std::erase_if(enteredVehicles, [vehicle](const sky::Ref<VehicleSource>& source) {
        // The event names the vehicle object while the list holds sources, so they are matched
        // through the hierarchy.
        return !source || source->transform().IsChildOf(&vehicle->transform());
    });
}

void GarageSensor::DropGoneVehicles() {
    std::erase_if(enteredVehicles, [](const sky::Ref<VehicleSource>& source) {
        return !source || !source->sceneObject()->activeInHierarchy();
    });
}

// ---------------------------------------------------------------- spawning

bool GarageSensor::HoldsHero(const sky::SceneObject* vehicle) const {
    auto* interactions = PlayerInteractionsManager::Find();
    HitEntity* hero = interactions ? interactions->Player() : nullptr;
    return hero && vehicle && hero->transform().IsChildOf(&vehicle->transform());
}

bool GarageSensor::CheckSpawnAvaible() {
    ControlableObjectRespawner* respawner = GarageRespawner.Get();
    if (sky::SceneObject* current = respawner ? respawner->GetControlledObject() : nullptr) {
        // The respawner's current vehicle is not replaced while the hero is inside it.
        if (HoldsHero(current)) return false;
        auto* source = current->GetComponentInChildren<VehicleSource>(true);
        if (std::find(enteredVehicles.begin(), enteredVehicles.end(), sky::Ref<VehicleSource>(source)) ==
            enteredVehicles.end())
            return false; // driven away
    }
    if (garageOccupied) return false;

    if (PoolManager::HasInstance()) {
        PoolManager& pool = PoolManager::Instance();
        // The pool's return runs OnVehiclePooled, which edits the list under us.
        const std::vector<sky::Ref<VehicleSource>> parked = enteredVehicles;
        for (const auto& source : parked) {
            DrivableVehicle* vehicle = source ? source->RootVehicle() : nullptr;
            // A skipped vehicle stays in the list, so the final emptiness test refuses the spawn.
            if (!vehicle || HoldsHero(vehicle->sceneObject())) continue;
            if (pool.ReturnToPool(vehicle->sceneObject())) toRemove.push_back(source);
        }
    }
    std::erase_if(enteredVehicles, toRemovePredicate);
    toRemove.clear();
    return enteredVehicles.empty();
}

void GarageSensor::SpawnNewVehicle(const std::string& vehicle) {
    newVehicle = vehicle;
    ControlableObjectRespawner* respawner = GarageRespawner.Get();
    if (!respawner) {
        sky::Log::Error("GarageSensor has no GarageRespawner");
        return;
    }
    if (CheckSpawnAvaible()) {
        // Read before it is cleared: the last argument is true for a direct request and false for
        // a retry.
        respawner->SetNewObject(newVehicle, -1, !spawnRequest);
        // SlowUpdate and OnEnable pass newVehicle itself, so the parameter is empty too from here
        // on.
        newVehicle.clear();
        spawnRequest = false;
    } else {
        respawner->ObjectPrefab = newVehicle;
        // An inactive sensor sets no retry; the kept name is picked up by OnEnable.
        if (isActiveAndEnabled()) spawnRequest = true;
    }
}
