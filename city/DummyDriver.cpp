#include "city/DummyDriver.h"

void DummyDriver::DriverDie() {
    // The dead pose, the body falling out and the car stopping join with the NPC drivers.
    DriverDead = true;
}
