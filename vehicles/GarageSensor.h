#pragma once
// The trigger volume of the hero's garage. It lets a newly chosen garage vehicle appear only when the
// garage is clear: never on top of the hero or anything else standing there, never while the hero sits in
// the current garage vehicle or that vehicle is away, and only after other parked vehicles were cleared
// away. A spawn that can't happen yet is retried every second.

#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ControlableObjectRespawner;
class VehicleSource;

class GarageSensor : public sky::Component {
public:
    // The last sensor created.
    static GarageSensor* Instance() { return s_instance.Get(); }

    sky::Ref<ControlableObjectRespawner> GarageRespawner; // keeps the garage vehicle

    // Asks for `newVehicle` to become the garage vehicle: at once when the garage is free, else pending.
    void SpawnNewVehicle(const std::string& newVehicle);
    // Whether a new garage vehicle may appear now; parked vehicles without the hero are sent back to the
    // pool on the way.
    bool CheckSpawnAvaible();

    bool GarageOccupied() const { return garageOccupied; }
    bool SpawnRequest() const { return spawnRequest; }
    const std::string& NewVehicle() const { return newVehicle; }
    const std::vector<sky::Ref<VehicleSource>>& EnteredVehicles() const { return enteredVehicles; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(sky::Collider* other) override;
    void OnTriggerStay(sky::Collider* other) override;
    void OnTriggerExit(sky::Collider* other) override;

private:
    void SlowUpdate();
    void Forget(VehicleSource* source);
    // A vehicle that went back to the pool left the garage with no exit from the engine.
    void OnVehiclePooled(sky::SceneObject* vehicle);
    void DropGoneVehicles();
    bool HoldsHero(const sky::SceneObject* vehicle) const;

    static inline sky::Ref<GarageSensor> s_instance;
    std::vector<sky::Ref<VehicleSource>> enteredVehicles;
    std::vector<sky::Ref<VehicleSource>> toRemove;
    std::function<bool(const sky::Ref<VehicleSource>&)> toRemovePredicate;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    bool garageOccupied = false;
    bool spawnRequest = false;
    std::string newVehicle;
};
