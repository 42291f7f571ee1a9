#pragma once
// The city's vehicles: the car models with their driving controller, model data, sounds, wrecks and the
// shared vehicle explosion, smoke and scratch sparks; the spots where parked cars stand; the hero's garage.

#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace sky {
class AudioClip;
class SceneObject;
} // namespace sky
class VehicleStatus;

namespace content {

namespace VehicleTemplates {
inline constexpr const char* Sedan = "Vehicle.Sedan";
inline constexpr const char* SedanModel = "Vehicle.Sedan.Model";
inline constexpr const char* SedanSounds = "Vehicle.Sedan.Sounds";
inline constexpr const char* SedanWreck = "Vehicle.Sedan.Wreck";
inline constexpr const char* Compact = "Vehicle.Compact";
inline constexpr const char* CompactModel = "Vehicle.Compact.Model";
inline constexpr const char* CompactSounds = "Vehicle.Compact.Sounds";
inline constexpr const char* CompactWreck = "Vehicle.Compact.Wreck";
inline constexpr const char* SportsCar = "Vehicle.SportsCar";
inline constexpr const char* SportsCarModel = "Vehicle.SportsCar.Model";
inline constexpr const char* SportsCarSounds = "Vehicle.SportsCar.Sounds";
inline constexpr const char* SportsCarWreck = "Vehicle.SportsCar.Wreck";
inline constexpr const char* PoliceCar = "Vehicle.PoliceCar";
inline constexpr const char* PoliceCarModel = "Vehicle.PoliceCar.Model";
inline constexpr const char* PoliceCarSounds = "Vehicle.PoliceCar.Sounds";
inline constexpr const char* PoliceCarWreck = "Vehicle.PoliceCar.Wreck";
// The driving controller every car takes while the hero drives it.
inline constexpr const char* CarController = "Vehicle.Car.Controller";
inline constexpr const char* ScratchSparks = "Effects.Vehicle.Scratch";
inline constexpr const char* Explosion = "Effects.Explosion.Vehicle";
inline constexpr const char* Smoke[3] = {"Effects.VehicleSmoke.Low", "Effects.VehicleSmoke.Medium",
                                         "Effects.VehicleSmoke.Critical"};
// The helicopter (the shop's garage item names it too), its flight and gun controllers, guns and wreck.
inline constexpr const char* Helicopter = "Helicopter";
inline constexpr const char* HelicopterModel = "Vehicle.Helicopter.Model";
inline constexpr const char* HelicopterController = "Vehicle.Helicopter.Controller";
inline constexpr const char* HelicopterGuns = "Vehicle.Helicopter.Guns";
inline constexpr const char* HelicopterMinigun = "Vehicle.Helicopter.Minigun";
inline constexpr const char* HelicopterLauncher = "Vehicle.Helicopter.Launcher";
inline constexpr const char* HelicopterWreck = "Vehicle.Helicopter.Wreck";
} // namespace VehicleTemplates

// What sets one vehicle body's shared parts apart.
struct VehicleHull {
    sky::Vector3 boxSize, boxCenter; // the hull box, on the "Body" child
    float mass, angularDrag, health;
    std::string wreck; // template left when it blows up
    sky::Vector3 smokeAt, waterSensorAt;
};
// The parts every vehicle body shares: the rigid body, the hull box with its source and status (sparks on
// hits, the three smokes, the vehicle explosion and the wreck) and the water sensor. Returns the status.
VehicleStatus* BuildVehicleHull(sky::SceneObject& o, const VehicleHull& hull);

// One clip object per name, shared by every vehicle template that plays it.
std::shared_ptr<sky::AudioClip> VehicleClip(const std::string& name, float length);
// The seated pose under a vehicle model that the hero's rig is blended onto ("metarig" with "hips").
sky::SceneObject* AddSeatSkeleton(sky::SceneObject* model);

// Spots along the streets where parked cars stand (switched on with their sectors).
void AddParkedVehicles(sky::SceneObject* city);
// How many parked-car spots the city has.
int ParkedVehicleSpots();

// The hero's garage in a courtyard near the first crossing: its walls, the trigger that gates new garage
// vehicles and the respawner that keeps the garage vehicle (the compact at first).
void AddGarage(sky::SceneObject* city);
struct GaragePlan {
    static constexpr float X = 20.0f, Z = -50.0f; // the garage vehicle's spot
    static constexpr float Heading = 270.0f;      // facing the street it leaves by
};

// The helipad on a low roof near the first crossing, with the respawner that keeps the helicopter there.
void AddHelipad(sky::SceneObject* city);
struct HelipadPlan {
    static constexpr const char* Building = "Building_4_4_3"; // the 12 m tower south-west of the crossing
    static constexpr float Heading = 90.0f;                   // the helicopter faces the crossing's street
};

} // namespace content
