#include "items/GarageManager.h"

#include "foundation/BaseProfile.h"

void GarageManager::ClearGarageInfo() {
    BaseProfile::ClearValue(MainVehicleKey);
}
