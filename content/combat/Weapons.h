#pragma once
// The game's weapons as authored content: the weapon templates, the scene's shot effects and ammunition
// reserves, the weapon read-outs and weapon-choice panel, the crosshair, and the hero's weapon holder with
// its slots. Their shop items are in the item catalogue.

#include "content/items/ItemCatalogue.h"
#include "platform/core/SceneObject.h"

class WeaponController;

namespace content {

namespace WeaponTemplates {
inline constexpr const char* Fists = "Fists";
inline constexpr const char* Glock = "Glock";
inline constexpr const char* Ak74 = "Ak74";
inline constexpr const char* Shotgun = "Shotgun";
inline constexpr const char* Minigun = "Minigun";
inline constexpr const char* Blaster = "Blaster";
inline constexpr const char* RocketLauncher = "RocketLauncher";
inline constexpr const char* Rocket = "Rocket";
inline constexpr const char* RocketSmoke = "RocketSmoke";
inline constexpr const char* BulletTrace = "BulletTrace";
inline constexpr const char* LaserBeam = "LaserBeam";
// What the city's armed people carry.
inline constexpr const char* NpcPistol = "Npc.Pistol";
inline constexpr const char* NpcRifle = "Npc.Rifle";
inline constexpr const char* NpcFists = "Npc.Fists";
inline constexpr const char* NpcBat = "Npc.Bat";
} // namespace WeaponTemplates

// The hero's weapon slots, in the order of the hero's weapon set.
namespace HeroSlots {
inline constexpr int Fists = 0;
inline constexpr int Melee = 1;
inline constexpr int Additional = 2;
inline constexpr int Main = 3;
inline constexpr int Heavy = 4;
inline constexpr int Universal = 5;
inline constexpr int Count = 6;
} // namespace HeroSlots

// Layers every shot ray sees and the auto-aim ray sees.
int ShootingLayers();
int AimingLayers();

// The ammunition manager (before the item catalogue, whose ammunition items make its reserves), the shared
// flashes and trace, the weapon read-outs, the weapon-choice panel and the crosshair (given to the scene's
// aiming service) on the game canvas.
void AddCombat(sky::SceneObject* gameCanvas);

// The hero body's weapon holder: the weapon controller with its slot set (fists and a pistol to start
// with), the loadout holder, the shot sound source and the left hand's aim targets.
void ArmHero(sky::SceneObject& hero);

// Gives a hero body's weapon controller the ammunition read-out and weapon icon of the game canvas.
void BindWeaponReadOuts(WeaponController& controller, sky::SceneObject* gameCanvas);

} // namespace content
