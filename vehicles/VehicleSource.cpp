/*
 * Looks up the collider and the owning body on demand and keeps what it finds; a failed search is
 * repeated on the next call.
 */
#include "vehicles/VehicleSource.h"

#include "platform/physics/Collider.h"
#include "vehicles/DrivableVehicle.h"

sky::BoxCollider* VehicleSource::SourceCollider() {
    if (!sourceCollider) sourceCollider = GetComponent<sky::BoxCollider>();
    return sourceCollider.Get();
}

DrivableVehicle* VehicleSource::RootVehicle() {
    if (!owner) owner = GetComponentInParent<DrivableVehicle>();
    return owner.Get();
}

// A given owner takes precedence over the parent search; null brings that search back.
void VehicleSource::SetOwner(DrivableVehicle* vehicle) {
    owner = vehicle;
}
