#pragma once
// The game's door to the on-screen input: reads the named virtual axes and buttons that the touch
// widgets and interface buttons set, and switches the control panel to the player's situation.

#include "controls/ControlsType.h"
#include "vehicles/VehicleType.h"

#include <string>

class Controls {
public:
    // Unknown names read 0 and false.
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    static void SetControlsByType(ControlsType type);
    // Car, Motorbike, Bicycle, Tank, Copter and Mech have panels; any other kind changes nothing.
    static void SetControlsByVehicle(VehicleType type);
    static void SetControlsSubPanel(ControlsType type, int index);
};
