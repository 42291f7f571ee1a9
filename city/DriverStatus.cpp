#include "city/DriverStatus.h"

#include "character/Player.h"
#include "city/DummyDriver.h"

void DriverStatus::Init(sky::SceneObject* driver, bool vulnerable) {
    Initialization(true, true);
    inArmoredVehicle = !vulnerable;
    Dead = false;
    dummyDriver = driver ? driver->GetComponent<DummyDriver>() : nullptr;
    playerScript = driver && !dummyDriver ? driver->GetComponent<Player>() : nullptr;
    isPlayer = static_cast<bool>(playerScript);
}
