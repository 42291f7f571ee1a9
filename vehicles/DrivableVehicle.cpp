#include "vehicles/DrivableVehicle.h"

#include "platform/core/Engine.h"
#include "vehicles/VehicleSpecific.h"

const VehicleSpecific* DrivableVehicle::VehicleSpecificModel() const {
    if (VehicleSpecificPrefab.empty()) return nullptr;
    sky::Template* t = sky::Engine::Get().FindTemplate(VehicleSpecificPrefab);
    sky::SceneObject* prototype = t ? t->Prototype() : nullptr;
    return prototype ? prototype->GetComponent<VehicleSpecific>() : nullptr;
}
