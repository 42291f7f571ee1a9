/*
 * Static calls that pass reads on to the virtual input and switches on to the panel manager,
 * holding no state of their own. A vehicle kind is first mapped to a panel type and then takes the
 * same path as a direct switch. The manager is looked up again for each switch, so a call made
 * while there is none logs a warning and changes nothing.
 */
#include "controls/Controls.h"

#include "controls/ControlsPanelManager.h"
#include "platform/core/Log.h"
#include "platform/input/VirtualInput.h"

float Controls::GetAxis(const std::string& name) {
    return sky::VirtualInput::GetAxis(name);
}

bool Controls::GetButton(const std::string& name) {
    return sky::VirtualInput::GetButton(name);
}

bool Controls::GetButtonDown(const std::string& name) {
    return sky::VirtualInput::GetButtonDown(name);
}

bool Controls::GetButtonUp(const std::string& name) {
    return sky::VirtualInput::GetButtonUp(name);
}

namespace {
ControlsPanelManager* Panels() {
    auto* manager = ControlsPanelManager::Instance();
    if (!manager) sky::Log::Warning("ControlsPanelManager is not initialized");
    return manager;
}
} // namespace

void Controls::SetControlsByType(ControlsType type) {
    if (auto* manager = Panels()) manager->SwitchPanel(type);
}

void Controls::SetControlsByVehicle(VehicleType type) {
    // Needs no initial value: each case assigns it, and the default returns before it is read.
    ControlsType panel;
    switch (type) {
    case VehicleType::Car:
        panel = ControlsType::Car;
        break;
    case VehicleType::Motorbike:
        panel = ControlsType::Moto;
        break;
    case VehicleType::Bicycle:
        panel = ControlsType::Bike;
        break;
    case VehicleType::Tank:
        panel = ControlsType::Tank;
        break;
    case VehicleType::Copter:
        panel = ControlsType::Copter;
        break;
    case VehicleType::Mech:
        panel = ControlsType::Mech;
        break;
    default:
        return; // None, Any, Boat, Plane and anything else have no panel of their own
    }
    SetControlsByType(panel);
}

void Controls::SetControlsSubPanel(ControlsType type, int index) {
    if (auto* manager = Panels()) manager->SwitchSubPanel(type, index);
}
