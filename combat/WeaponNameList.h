/*
 * Gives each weapon identity a fixed number and a text name. The enum is the value used in code,
 * and the EnumMembers specialisation below pairs each member with its name, so the two must be
 * changed together.
 */
#pragma once
// Identity of a weapon for the shop, quests, kill combos and kill marks; member names are profile keys.

#include "platform/core/EnumNames.h"

// Every value is written out, so inserting or reordering members does not shift the others.
// Members from Fists upward run from 0 to 25 without gaps; the negative ones stand apart from
// them.
enum class WeaponNameList : int {
    SuperKick = -11,
    Ability = -10,
    Any = -2,
    None = -1,
    Fists = 0,
    Baton = 1,
    Bat = 2,
    SmallKnife = 3,
    Crowbar = 4,
    GolfClub = 5,
    Knife = 6,
    Axe = 7,
    Glock = 8,
    Magnum = 9,
    DesertEagle = 10,
    Ak74 = 11,
    M4A1 = 12,
    PKM = 13,
    Shotgun = 14,
    ShortShotgun = 15,
    SPAS = 16,
    Uzi = 17,
    Launcher = 18,
    Blaster = 19,
    Lasergun = 20,
    Railgun = 21,
    FLASH = 22,
    RPG = 23,
    Minigun = 24,
    PlasmaBlades = 25,
};

template <>
struct sky::EnumMembers<WeaponNameList> {
    using E = WeaponNameList;
    // One row for each member, 30 in all. A new member needs its own row, and since the strings
    // serve as profile keys, changing one breaks the match with data stored under the old name.
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::SuperKick, "SuperKick"}, {E::Ability, "Ability"},         {E::Any, "Any"},
        {E::None, "None"},           {E::Fists, "Fists"},             {E::Baton, "Baton"},
        {E::Bat, "Bat"},             {E::SmallKnife, "SmallKnife"},   {E::Crowbar, "Crowbar"},
        {E::GolfClub, "GolfClub"},   {E::Knife, "Knife"},             {E::Axe, "Axe"},
        {E::Glock, "Glock"},         {E::Magnum, "Magnum"},           {E::DesertEagle, "DesertEagle"},
        {E::Ak74, "Ak74"},           {E::M4A1, "M4A1"},               {E::PKM, "PKM"},
        {E::Shotgun, "Shotgun"},     {E::ShortShotgun, "ShortShotgun"}, {E::SPAS, "SPAS"},
        {E::Uzi, "Uzi"},             {E::Launcher, "Launcher"},       {E::Blaster, "Blaster"},
        {E::Lasergun, "Lasergun"},   {E::Railgun, "Railgun"},         {E::FLASH, "FLASH"},
        {E::RPG, "RPG"},             {E::Minigun, "Minigun"},         {E::PlasmaBlades, "PlasmaBlades"},
    };
};
