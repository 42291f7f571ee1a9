#pragma once
// Kinds of weapons and ammunition, shared by the attack record, the motor, the weapon code and the shop.

#include "platform/core/EnumNames.h"

enum class WeaponArchetype : int { Ranged = 0, Grenade = 1, Melee = 2 };

// The slot class a weapon is equipped into.
enum class WeaponTypes : int { None = -1, Melee = 0, Pistol = 1, Rifle = 2, Heavy = 3, Shotgun = 4, SMG = 5 };

enum class AmmoTypes : int {
    None = -1,
    mm9 = 0,
    Magnum357 = 1,
    NATO556mm = 2,
    mm762 = 3,
    cal12 = 4,
    Rocket = 5,
    HomingRocket = 6,
    Grenade = 7,
    Battery = 8,
    HVBattery = 9,
};

enum class RangedWeaponType : int {
    None = -1,
    Pistol = 0,
    Revolver = 1,
    Shotgun = 2,
    SemiRiffle = 3,
    AssaultRifle = 4,
    Launcher = 5,
    Lasergun = 6,
    RocketLauncher = 7,
    Minigun = 8,
    FireEyes = 9,
};

// Which muzzle flash a gun shows.
enum class ShotSFXType : int { None = -1, Gun = 0, Laser = 1, AlternativeLaser = 2 };

// The melee weapon's own kind (declared at namespace scope so the attack record can carry it).
enum class MeleeWeaponType : int { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };

template <> struct sky::EnumMembers<AmmoTypes> {
    using E = AmmoTypes;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},           {E::mm9, "mm9"},
        {E::Magnum357, "Magnum357"}, {E::NATO556mm, "NATO556mm"},
        {E::mm762, "mm762"},         {E::cal12, "cal12"},
        {E::Rocket, "Rocket"},       {E::HomingRocket, "HomingRocket"},
        {E::Grenade, "Grenade"},     {E::Battery, "Battery"},
        {E::HVBattery, "HVBattery"},
    };
};
