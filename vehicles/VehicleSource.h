#pragma once
// Marks the box collider by which sensors recognise a vehicle, and leads back to its body.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sky {
class BoxCollider;
}
class DrivableVehicle;

class VehicleSource : public sky::Component {
public:
    // The box collider on this object, looked up on first use.
    sky::BoxCollider* SourceCollider();
    // The vehicle that set itself as owner, else the body among the parents (looked up once).
    DrivableVehicle* RootVehicle();
    void SetOwner(DrivableVehicle* vehicle);

private:
    sky::Ref<sky::BoxCollider> sourceCollider;
    sky::Ref<DrivableVehicle> owner;
};
