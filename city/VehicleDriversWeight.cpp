/*
 * Finds the vehicle's entry, draws one driver from its weights and checks the template, falling
 * back to the default driver, which is returned without that check.
 */
#include "city/VehicleDriversWeight.h"

#include "city/DummyDriver.h"
#include "foundation/GameManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/Log.h"

const std::string& VehicleDriversWeight::GetVehicleDriver(const std::string& vehicle) const {
    for (const VehicleDistribution& entry : VehicleDistributions) {
        if (entry.Vehicle != vehicle) continue;
        const std::string* driver = entry.Distribution.GetRandomPrefab();
        if (driver && TemplateComponent<DummyDriver>(*driver)) return *driver;
        // The first matching entry decides: after a failed draw, later entries for the same
        // vehicle are not tried.
        break;
    }
    if (GameManager::ShowDebugs) sky::Log::Info("Driver for '" + vehicle + "' not find");
    return DefaultDriver;
}
