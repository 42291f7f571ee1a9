#include "vehicles/VehicleStatus.h"

void VehicleStatus::Repair(float amount) {
    Health->Change(amount);
}
