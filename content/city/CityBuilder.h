#pragma once
// The first city, made by code: a 1 km x 1 km ground centred on the origin, a grid of streets between
// blocks of buildings, props, a lake, and respawners spread over the sectors, with the managers that
// stream it around the camera. Later layers (lanes, sidewalks, garages, metro stations) hang off the
// same plan.

#include "platform/core/Math.h"
#include "platform/navigation/NavigationWorld.h"

namespace sky {
class SceneObject;
}

namespace content {

struct CityPlan {
    static constexpr float Size = 1000.0f;      // along x and z, centred on the origin
    static constexpr int BlocksPerSide = 10;    // one block per sector
    static constexpr float BlockPitch = 100.0f; // block plus street, equal to a sector
    static constexpr float StreetWidth = 20.0f; // streets run along the sector borders
    static constexpr int LakeBlockX = 1, LakeBlockZ = 1;
    static constexpr float WaterSurface = -0.5f;

    // Centre of the block at grid cell (ix, iz), on the ground.
    static sky::Vector3 BlockCenter(int ix, int iz) {
        return {-Size / 2 + (static_cast<float>(ix) + 0.5f) * BlockPitch, 0.0f,
                -Size / 2 + (static_cast<float>(iz) + 0.5f) * BlockPitch};
    }
};

// Template names of what the city's respawners place.
namespace CityTemplates {
inline constexpr const char* Pickup = "City.Pickup";
inline constexpr const char* Guard = "City.Guard";
inline constexpr const char* SimpleController = "City.SimpleController";
inline constexpr const char* SmartController = "City.SmartController";
inline constexpr const char* Collectible[3] = {"City.Collectible.Velmora", "City.Collectible.Tendrel",
                                               "City.Collectible.Quorlet"};
} // namespace CityTemplates

// Builds the city under `root` (a new root object when null) and returns the city's root. Makes the
// sector grid, the stash, the pick-up and collectible managers, and a pool manager unless one is
// registered. The main camera may come before or after; the sectors follow it from their first update.
sky::SceneObject* BuildCity(sky::SceneObject* root = nullptr);

// How the game scene bakes the city's navigation mesh (a walker of the city's people, cells coarse enough
// for a bake of the whole city in a few seconds).
sky::NavigationBakeSettings CityNavigationSettings();

// What `skyline run` reports about the streamed city; zeros while no city is loaded.
struct CityCounts {
    int activeSectors = 0;      // active block(s) plus the viewer's sector, as the sector grid lists them
    int stashedObjects = 0;     // city objects the stash manages
    int liveStashedObjects = 0; // of those, switched on now
};
CityCounts CountCity();

} // namespace content
