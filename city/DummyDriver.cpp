#include "city/DummyDriver.h"

void DummyDriver::DriverDie() {
    // The dead pose, the body falling out and the car stopping join with the NPC drivers.
    DriverDead = true;
}

void DummyDriver::DropRagdoll(HitEntity*, const sky::Vector3&, bool, bool, float) {
    // The driver's model and its ragdoll come with the NPC drivers; until then nobody is seated to drop.
}

void DummyDriver::InitOutOfVehicle(bool, HitEntity*, bool) {
    // The get-out routine and the pedestrian that replaces the model come with the NPC drivers.
}
