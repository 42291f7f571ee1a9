/*
 * Gives vehicle models fixed numbers and, through a specialisation of the shared name table, a
 * text spelled exactly like the member.
 */
#pragma once
// Identity of a vehicle model. Its member name is what the message log shows when the hero sits in, and
// quests ask for vehicles by it.

#include "platform/core/EnumNames.h"

// The numbers are written out, so a stored value keeps its meaning only while they stay as they
// are; add new models after 29. None is zero and is what VehicleSpecific::Name holds until a model
// is set.
enum class VehicleList {
    None = 0,
    F80Guard = 1,
    Pregunta = 2,
    Alpine = 3,
    SteelSnake = 4,
    ZBird = 5,
    Arancione = 6,
    SkyRay = 7,
    Cervo = 8,
    Bike = 9,
    MamasCar = 10,
    Jeep = 11,
    Van = 12,
    Universal = 13,
    Ambulance = 14,
    Police = 15,
    Helicopter = 16,
    MotoCrosser = 17,
    ShadowFighter = 18,
    RateSpacer = 19,
    Avalanche = 20,
    Longcarr = 21,
    Hammster = 22,
    Taxi = 23,
    Bigfoot = 24,
    Spider = 25,
    Steam = 26,
    Skull = 27,
    NimbusOver9K = 28,
    HoneyBadger = 29,
};

template <> struct sky::EnumMembers<VehicleList> {
    using E = VehicleList;
    // Holds one row per member, 30 with None, in the order of the enum. Nothing here ties the two
    // lists together, so a new model needs its row added by hand.
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},
        {E::F80Guard, "F80Guard"},
        {E::Pregunta, "Pregunta"},
        {E::Alpine, "Alpine"},
        {E::SteelSnake, "SteelSnake"},
        {E::ZBird, "ZBird"},
        {E::Arancione, "Arancione"},
        {E::SkyRay, "SkyRay"},
        {E::Cervo, "Cervo"},
        {E::Bike, "Bike"},
        {E::MamasCar, "MamasCar"},
        {E::Jeep, "Jeep"},
        {E::Van, "Van"},
        {E::Universal, "Universal"},
        {E::Ambulance, "Ambulance"},
        {E::Police, "Police"},
        {E::Helicopter, "Helicopter"},
        {E::MotoCrosser, "MotoCrosser"},
        {E::ShadowFighter, "ShadowFighter"},
        {E::RateSpacer, "RateSpacer"},
        {E::Avalanche, "Avalanche"},
        {E::Longcarr, "Longcarr"},
        {E::Hammster, "Hammster"},
        {E::Taxi, "Taxi"},
        {E::Bigfoot, "Bigfoot"},
        {E::Spider, "Spider"},
        {E::Steam, "Steam"},
        {E::Skull, "Skull"},
        {E::NimbusOver9K, "NimbusOver9K"},
        {E::HoneyBadger, "HoneyBadger"},
    };
};
