#include "city/TrafficDriver.h"

#include "foundation/PoolManager.h"
#include "vehicles/DrivableVehicle.h"

void TrafficDriver::DestroyVehicle() {
    auto* vehicle = GetComponentInParent<DrivableVehicle>();
    if (vehicle && PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(vehicle);
}
