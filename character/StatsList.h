/*
 * Pairs each upgradable stat with a fixed number and a spelled-out name. StatsManager turns a
 * member into its name to read or store the spent points, and finds its row in the upgrade table
 * by comparing the member itself, so the order of that table is free.
 */
#pragma once
// The upgradable stats; member names are the profile keys of spent upgrade points.

#include "platform/core/EnumNames.h"

enum class StatsList : int {
    // The default of a stat field that has not been assigned; it lies outside the run from 0 to
    // 20.
    none = -1,
    Health = 0,
    HealthRegeneration = 1,
    Stamina = 2,
    StaminaRegeneration = 3,
    DrivingMaxSpeed = 4,
    CarAcceleration = 5,
    MeleeWeaponDamage = 6,
    MeleeWeaponAttackSpeed = 7,
    ScatterBullets = 8,
    SpecialWeaponDamage = 9,
    SpecialWeaponStaminaCost = 10,
    SuperFlySpeedMult = 11,
    SuperFlySprintStaminaCost = 12,
    ExplosionDamageMult = 13,
    ExplosionForceMult = 14,
    BulletsDefence = 15,
    EnergyDefence = 16,
    ExplosionsDefence = 17,
    SpecialStat1 = 18,
    SpecialStat2 = 19,
    SpecialStat3 = 20,
};

// This specialization has to be visible before anything uses EnumMembers for StatsList, which is
// why it sits beside the enum.
template <> struct sky::EnumMembers<StatsList> {
    using E = StatsList;
    // A new member needs a pair here as well, since nothing derives the text. Changing a string
    // makes points saved under the old one unreachable.
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::none, "none"},
        {E::Health, "Health"},
        {E::HealthRegeneration, "HealthRegeneration"},
        {E::Stamina, "Stamina"},
        {E::StaminaRegeneration, "StaminaRegeneration"},
        {E::DrivingMaxSpeed, "DrivingMaxSpeed"},
        {E::CarAcceleration, "CarAcceleration"},
        {E::MeleeWeaponDamage, "MeleeWeaponDamage"},
        {E::MeleeWeaponAttackSpeed, "MeleeWeaponAttackSpeed"},
        {E::ScatterBullets, "ScatterBullets"},
        {E::SpecialWeaponDamage, "SpecialWeaponDamage"},
        {E::SpecialWeaponStaminaCost, "SpecialWeaponStaminaCost"},
        {E::SuperFlySpeedMult, "SuperFlySpeedMult"},
        {E::SuperFlySprintStaminaCost, "SuperFlySprintStaminaCost"},
        {E::ExplosionDamageMult, "ExplosionDamageMult"},
        {E::ExplosionForceMult, "ExplosionForceMult"},
        {E::BulletsDefence, "BulletsDefence"},
        {E::EnergyDefence, "EnergyDefence"},
        {E::ExplosionsDefence, "ExplosionsDefence"},
        {E::SpecialStat1, "SpecialStat1"},
        {E::SpecialStat2, "SpecialStat2"},
        {E::SpecialStat3, "SpecialStat3"},
    };
};
