#pragma once
// On a separate collider object of a vehicle: hands every contact it gets to the vehicle's own contact
// handling, so damage and impact sounds don't depend on which of the vehicle's colliders was touched.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class DrivableVehicle;

class OnCollisionEnterRerouting : public sky::Component {
public:
    sky::Ref<DrivableVehicle> Reciever;
    void OnCollisionEnter(const sky::Collision& collision) override;
};
