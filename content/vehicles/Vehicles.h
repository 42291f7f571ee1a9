#pragma once
// The city's vehicles: the parked car with its controller, model data, sounds, smoke, wreck and the
// vehicle explosion, and the spots where parked cars stand.

namespace sky {
class SceneObject;
}

namespace content {

namespace VehicleTemplates {
inline constexpr const char* Sedan = "Vehicle.Sedan";
inline constexpr const char* SedanController = "Vehicle.Sedan.Controller";
inline constexpr const char* SedanModel = "Vehicle.Sedan.Model";
inline constexpr const char* SedanSounds = "Vehicle.Sedan.Sounds";
inline constexpr const char* SedanWreck = "Vehicle.Sedan.Wreck";
inline constexpr const char* Explosion = "Effects.Explosion.Vehicle";
inline constexpr const char* Smoke[3] = {"Effects.VehicleSmoke.Low", "Effects.VehicleSmoke.Medium",
                                         "Effects.VehicleSmoke.Critical"};
} // namespace VehicleTemplates

// Spots along the streets where parked cars stand (switched on with their sectors).
void AddParkedVehicles(sky::SceneObject* city);
// How many parked-car spots the city has.
int ParkedVehicleSpots();

} // namespace content
