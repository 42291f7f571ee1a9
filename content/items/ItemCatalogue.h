#pragma once
// The item catalogue of the game scene and the shop's economy managers: the registry object "ItemsManager"
// with one header item per shop category and its wares below it, the daily sales, the equipping and the
// shop manager, which reads the owned amounts as it wakes.

#include "platform/core/SceneObject.h"

namespace content {

// Templates the catalogue's items name; the content that builds each one uses these names.
struct ItemTemplates {
    static constexpr const char* SportCar = "SportCar";
    static constexpr const char* Motorcycle = "Motorcycle";
    static constexpr const char* Bicycle = "Bicycle";
    static constexpr const char* Helicopter = "Helicopter";
    static constexpr const char* Tank = "Tank";
    static constexpr const char* Mech = "MechBigfoot";
    static constexpr const char* RobotHero = "RobotHero";
};

// Stable IDs of the wares other content refers to.
struct ItemIDs {
    static constexpr int SuperFly = 101;
    static constexpr int Rope = 104;
    static constexpr int SuperKick = 106;
    static constexpr int WallClimb = 109;
    static constexpr int WeaponSlot1 = 309;
    static constexpr int WeaponSlot2 = 310;
};

// Builds them in a root of their own; the ability items take their buttons from the on-screen controls
// under `gameCanvas` (built before).
sky::SceneObject* BuildShop(sky::SceneObject* gameCanvas);

} // namespace content
