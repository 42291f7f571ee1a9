#pragma once
// Kinds of ranged and melee weapons, shared by the attack record, the motor and the weapon code.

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

// The melee weapon's own kind (declared at namespace scope so the attack record can carry it).
enum class MeleeWeaponType : int { Hand = 0, Knife = 1, DoubleHand = 2, BattleAxe = 3 };
