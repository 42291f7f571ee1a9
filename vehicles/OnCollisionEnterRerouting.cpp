/*
 * Forwards contacts to the vehicle in Reciever; with none set they are dropped.
 */
#include "vehicles/OnCollisionEnterRerouting.h"

#include "vehicles/DrivableVehicle.h"

void OnCollisionEnterRerouting::OnCollisionEnter(const sky::Collision& collision) {
    if (DrivableVehicle* vehicle = Reciever.Get()) vehicle->OnCollisionEnter(collision);
}
