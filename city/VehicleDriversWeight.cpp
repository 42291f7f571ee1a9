#include "city/VehicleDriversWeight.h"

#include "city/DummyDriver.h"
#include "foundation/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

bool CarriesDummyDriver(const std::string& templateName) {
    sky::Template* t = sky::Engine::Get().FindTemplate(templateName);
    sky::SceneObject* prototype = t ? t->Prototype() : nullptr;
    return prototype && prototype->GetComponent<DummyDriver>();
}

} // namespace

const std::string& VehicleDriversWeight::GetVehicleDriver(const std::string& vehicle) const {
    for (const VehicleDistribution& entry : VehicleDistributions) {
        if (entry.Vehicle != vehicle) continue;
        const std::string* driver = entry.Distribution.GetRandomPrefab();
        if (driver && CarriesDummyDriver(*driver)) return *driver;
        break;
    }
    if (GameManager::ShowDebugs) sky::Log::Info("Driver for '" + vehicle + "' not find");
    return DefaultDriver;
}
