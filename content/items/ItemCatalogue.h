#pragma once
// The item catalogue of the game scene and the shop's economy managers: the registry object "ItemsManager"
// with one header item per shop category and its wares below it, the daily sales, the equipping and the
// shop manager, which reads the owned amounts as it wakes. Built after the combat content: the ammunition
// items make their reserves in its ammunition manager.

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
    static constexpr const char* SuperHero = "SuperHero";
};

// Stable IDs of the authored items: a hundred per shop category, its header first.
namespace ItemIds {
inline constexpr int Weapons = 100;
inline constexpr int Glock = 101;
inline constexpr int Ak74 = 102;
inline constexpr int Shotgun = 103;
inline constexpr int Minigun = 104;
inline constexpr int Blaster = 105;
inline constexpr int RocketLauncher = 106;
inline constexpr int Ammunition = 200;
inline constexpr int Ammo9mm = 201;
inline constexpr int Ammo762 = 202;
inline constexpr int Ammo12 = 203;
inline constexpr int Ammo556 = 204;
inline constexpr int Rockets = 205;
inline constexpr int Bonuses = 300;
inline constexpr int UniversalSlot = 301; // unlocks the hero's universal weapon slot
inline constexpr int Vip1 = 302;          // to Vip5 = 306
inline constexpr int CashPile = 307;
inline constexpr int CashCase = 308;
inline constexpr int ExpBoost = 309;
inline constexpr int Superpowers = 400;
inline constexpr int SuperFly = 401;
inline constexpr int BlastShield = 402;
inline constexpr int ImpactShield = 403;
inline constexpr int Rope = 404;
inline constexpr int SkyRope = 405;
inline constexpr int SuperKick = 406;
inline constexpr int HeroLanding = 407;
inline constexpr int LandingBlast = 408;
inline constexpr int WallClimb = 409;
inline constexpr int PowerUps = 500;
inline constexpr int RobotSuit = 501;
inline constexpr int SuperSuit = 502;
inline constexpr int Packs = 600;
inline constexpr int StarterPack = 601;
inline constexpr int HeroPack = 602;
inline constexpr int Garage = 700; // vehicles 701..706
inline constexpr int Properties = 800;
inline constexpr int Diner = 801;
inline constexpr int Workshop = 802;
inline constexpr int OfficeTower = 803;
inline constexpr int Clothes = 900;
inline constexpr int LeatherJacket = 901;
inline constexpr int ArmouredSuit = 902;
inline constexpr int TrenchCoat = 903;
inline constexpr int CargoPants = 904;
inline constexpr int CombatBoots = 905;
inline constexpr int ClimbingGloves = 906; // worn with wall climbing
inline constexpr int Accessories = 1000;
inline constexpr int Cap = 1001;
inline constexpr int Fedora = 1002; // comes with the trench coat
inline constexpr int Sunglasses = 1003;
inline constexpr int GoldBracelet = 1004;
inline constexpr int HeroMask = 1005;
} // namespace ItemIds

// Builds them in a root of their own; the ability items take their buttons from the on-screen controls
// under `gameCanvas` (built before).
sky::SceneObject* BuildShop(sky::SceneObject* gameCanvas);

} // namespace content
