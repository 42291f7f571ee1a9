#include "city/DummyDriver.h"

void DummyDriver::DropRagdoll(HitEntity*, const sky::Vector3&, bool, bool, float) {
    // The driver's model and its ragdoll come with the NPC drivers; until then nobody is seated to drop.
}
