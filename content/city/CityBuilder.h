#pragma once
// The first city, made by code: a 1 km x 1 km ground centred on the origin, a grid of streets between
// blocks of buildings, props, a lake, and respawners spread over the sectors, with the managers that
// stream it around the camera. Later layers (lanes, sidewalks, garages, metro stations) hang off the
// same plan.

#include "city/Faction.h"
#include "combat/WeaponTypes.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavigationWorld.h"

#include <memory>
#include <string>

namespace sky {
class SceneObject;
}
class CollectionPickUpsManager;
class PickUpManager;
class RoadMap;
class TrafficManager;

namespace content {

struct CityPlan {
    static constexpr float Size = 1000.0f;      // along x and z, centred on the origin
    static constexpr int BlocksPerSide = 10;    // one block per sector
    static constexpr float BlockPitch = 100.0f; // block plus street, equal to a sector
    static constexpr float StreetWidth = 20.0f; // streets run along the sector borders
    static constexpr int LakeBlockX = 1, LakeBlockZ = 1;
    static constexpr float WaterSurface = -0.5f;

    // Metro stations: a sunken entrance in the courtyard of these blocks, a ramp down to a landing.
    static constexpr int MetroStations = 3;
    static constexpr int MetroCells[MetroStations][2] = {{4, 5}, {7, 2}, {2, 7}};
    // Along the courtyard's +z arm: the ramp runs from RampTop to RampBottom, the landing to PitEnd.
    static constexpr float MetroRampTop = 18.0f, MetroRampBottom = 25.0f, MetroPitEnd = 28.0f;
    static constexpr float MetroPitHalfWidth = 2.0f, MetroPitDepth = 3.0f;

    // Centre of the block at grid cell (ix, iz), on the ground.
    static sky::Vector3 BlockCenter(int ix, int iz) {
        return {-Size / 2 + (static_cast<float>(ix) + 0.5f) * BlockPitch, 0.0f,
                -Size / 2 + (static_cast<float>(iz) + 0.5f) * BlockPitch};
    }
    // A station's origin: on the ground, over the middle of its landing.
    static sky::Vector3 MetroStation(int i) {
        return BlockCenter(MetroCells[i][0], MetroCells[i][1]) +
               sky::Vector3(0.0f, 0.0f, (MetroRampBottom + MetroPitEnd) / 2);
    }
    static bool HasMetro(int ix, int iz) {
        for (const auto& cell : MetroCells)
            if (cell[0] == ix && cell[1] == iz) return true;
        return false;
    }
};

// Template names of what the city's respawners place.
namespace CityTemplates {
inline constexpr const char* Pickup = "City.Pickup";
inline constexpr const char* Guard = "City.Guard"; // a gang member with a pistol
namespace Gang {
inline constexpr const char* Rifle = "City.Gang.Rifle";
inline constexpr const char* Bat = "City.Gang.Bat";
} // namespace Gang
inline constexpr const char* Police = "City.Police";
// The weapon cases the armed people take into a fight.
namespace WeaponCase {
inline constexpr const char* Pistol = "City.WeaponCase.Pistol";
inline constexpr const char* Rifle = "City.WeaponCase.Rifle";
inline constexpr const char* Bat = "City.WeaponCase.Bat";
} // namespace WeaponCase
namespace Civilian {
inline constexpr const char* Office = "City.Civilian.Office";
inline constexpr const char* Tourist = "City.Civilian.Tourist";
inline constexpr const char* Jogger = "City.Civilian.Jogger";
inline constexpr const char* Elder = "City.Civilian.Elder";
inline constexpr const char* All[4] = {Office, Tourist, Jogger, Elder};
} // namespace Civilian
inline constexpr const char* Driver = "City.Driver";
inline constexpr const char* PoliceDriver = "City.PoliceDriver";
inline constexpr const char* DriverModel = "City.DriverModel"; // the seated driver seen through the windows
inline constexpr const char* DriverSeat = "City.DriverSeat";   // his hit box
inline constexpr const char* TrafficDriver = "City.TrafficDriver";
inline constexpr const char* SimpleController = "City.SimpleController";
inline constexpr const char* PedestrianController = "City.PedestrianController";
inline constexpr const char* SmartController = "City.SmartController";
inline constexpr const char* NpcRagdoll = "City.NpcRagdoll";
inline constexpr const char* NpcWakeUper = "City.NpcWakeUper";
// What dead people drop.
inline constexpr const char* MoneyDrop = "City.Drop.Money";
inline constexpr const char* EnergyDrop = "City.Drop.Energy";
inline constexpr const char* HealthDrop[3] = {"City.Drop.Health.Small", "City.Drop.Health.Medium",
                                              "City.Drop.Health.Large"};
inline constexpr const char* Collectible[3] = {"City.Collectible.Velmora", "City.Collectible.Tendrel",
                                               "City.Collectible.Quorlet"};
// One stack of ammunition of a kind: "City.Drop.Bullets." + the kind's name.
std::string BulletsDrop(AmmoTypes type);
// Weapons lying in the streets, by item ID.
inline constexpr const char* WeaponPickup[2] = {"City.Pickup.Weapon.Ak74", "City.Pickup.Weapon.Shotgun"};
} // namespace CityTemplates

// How one of the city's people looks and behaves.
struct CityPerson {
    Faction faction = Faction::Civilian;
    float height = 1.0f; // scale of the model (and so of its ragdoll)
    float health = 100.0f;
    int temperament = 1;         // ActionType of its combat controller: Coward 0, Neutral 1, Agressive 2
    float sprintTime = 2.0f;     // seconds it sprints in a fight
    bool walksSidewalks = true;  // has the Pedestrian controller
    const char* voice = "Voice"; // stem of its phrase clips
    const char* weapons = "";    // template of its weapon case; empty for the unarmed
};
// Fills a city NPC template: the humanoid body with its model, rig, sensors, voice and ragdoll, and the NPC
// shell with its quiet, sidewalk and combat controllers.
void BuildCityNpc(sky::SceneObject& o, const CityPerson& person);

// The city's lane graphs: the authored node containers and the road map assets the build bakes from them.
namespace CityRoadMaps {
inline constexpr const char* VehicleNodes = "VehicleNodes";
inline constexpr const char* PedestrianNodes = "PedestrianNodes";
inline constexpr const char* Vehicles = "RoadMap/Vehicles";
inline constexpr const char* Pedestrians = "RoadMap/Pedestrians";
} // namespace CityRoadMaps

// Authors the node graphs of the roads and sidewalks under `parent`, one container each; the road baker
// program turns them into the two road maps.
void BuildRoadNodes(sky::SceneObject* parent);
// A baked road map of the city (the sidewalks' or the roads'), loaded once; null (logged) when missing.
std::shared_ptr<const RoadMap> CityRoadMap(bool pedestrian);
// The city's traffic manager under `city`: the two maps, the lane settings, the pedestrian weight markers
// and the traffic cars' drivers.
TrafficManager* AddTraffic(sky::SceneObject* city);
// A pair of traffic lights at every crossroad of `traffic`'s road map (one for each street, out of step),
// with the lamps and the red blockers across the lanes that come in; under "TrafficLights" in `city`.
sky::SceneObject* AddTrafficLights(sky::SceneObject* city, const TrafficManager& traffic);

// The pick-up manager with the drop templates of the city's people and the pick-up sounds.
PickUpManager* AddPickUpManager(sky::SceneObject* parent);
// The collectibles' manager over the respawners under `container`.
CollectionPickUpsManager* AddCollectionManager(sky::SceneObject* parent, sky::SceneObject* container);

// Builds the city under `root` (a new root object when null) and returns the city's root. Makes the
// sector grid, the stash, the pick-up and collectible managers, and a pool manager unless one is
// registered, and the traffic manager. The main camera may come before or after; the sectors follow it from
// their first update.
sky::SceneObject* BuildCity(sky::SceneObject* root = nullptr);

// How the game scene bakes the city's navigation mesh (a walker of the city's people, cells coarse enough
// for a bake of the whole city in a few seconds).
sky::NavigationBakeSettings CityNavigationSettings();

// What `skyline run` reports about the streamed city; zeros while no city is loaded.
struct CityCounts {
    int activeSectors = 0;      // active block(s) plus the viewer's sector, as the sector grid lists them
    int stashedObjects = 0;     // city objects the stash manages
    int liveStashedObjects = 0; // of those, switched on now
    int people = 0;             // NPCs out in the city now (standing, walking or fighting)
    int fighting = 0;           // of those, running their combat controller
    int roadPoints = 0;         // points of the road and sidewalk maps the traffic manager has indexed
    int sidewalkPoints = 0;
    int pedestrianMixSectors = 0; // sectors with a pedestrian mix
    int vehicles = 0;             // vehicle bodies out in the city now
};
CityCounts CountCity();

} // namespace content
