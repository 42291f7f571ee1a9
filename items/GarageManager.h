#pragma once
// The garage's stored main vehicle (only what the new-game reset needs so far).

class GarageManager {
public:
    static constexpr const char* MainVehicleKey = "MainVehicle";
    static void ClearGarageInfo();
};
