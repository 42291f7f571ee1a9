/*
 * Gives each one-shot sound category a fixed number and a text name, kept in an enum and in a name
 * table that lists the same members.
 */
#pragma once
// Category of a one-shot played by the point-sound manager; a category may have several sounds.

#include "platform/core/EnumNames.h"

// The numbers are written out, so adding a member in the middle doesn't shift the others. `None`
// is -1, outside the run from 0 to 17.
enum class TypeOfSound : int {
    None = -1,
    Explosion = 0,
    hit = 1,
    CarHit = 2,
    CarHitHuman = 3,
    CarHitCar = 4,
    Klaxon = 5,
    StrongCarHit = 6,
    KickHumen = 7,
    KickCar = 8,
    KickObj = 9,
    NormalLanding = 10,
    HardLanding = 11,
    RopeShoot = 12,
    Mech = 13,
    TransformationMain = 14,
    GetAchievment = 15,
    GetCollectionItem = 16,
    Fail = 17,
};

template <> struct sky::EnumMembers<TypeOfSound> {
    using E = TypeOfSound;
    // A new member needs its own row here, since the language does not derive the list. The texts
    // match the members letter for letter, lower-case "hit" included.
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},
        {E::Explosion, "Explosion"},
        {E::hit, "hit"},
        {E::CarHit, "CarHit"},
        {E::CarHitHuman, "CarHitHuman"},
        {E::CarHitCar, "CarHitCar"},
        {E::Klaxon, "Klaxon"},
        {E::StrongCarHit, "StrongCarHit"},
        {E::KickHumen, "KickHumen"},
        {E::KickCar, "KickCar"},
        {E::KickObj, "KickObj"},
        {E::NormalLanding, "NormalLanding"},
        {E::HardLanding, "HardLanding"},
        {E::RopeShoot, "RopeShoot"},
        {E::Mech, "Mech"},
        {E::TransformationMain, "TransformationMain"},
        {E::GetAchievment, "GetAchievment"},
        {E::GetCollectionItem, "GetCollectionItem"},
        {E::Fail, "Fail"},
    };
};
