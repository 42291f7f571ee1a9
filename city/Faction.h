/*
 * Defines the sides an entity can be on and the three stances between two sides, with tables that
 * pair each value with its name for generic enumeration code.
 */
#pragma once
// Allegiances of every damageable thing and how two of them stand towards each other.

#include "platform/core/EnumNames.h"

template <class E> struct EnumDescription; // the serializer's type names of enumerations

// FactionsManager saves the player's standings beside an int array of factions, so renumbering a
// member would tie stored values to another faction.
enum class Faction : int {
    NoneFaction = 0,
    Player = 1,
    Civilian = 2,
    Gang = 3,
    Police = 4,
    Military = 5,
    Rednecks = 6,
    Mafia = 7,
    Yakuza = 8,
    Transformer = 9,
    BossMafia = 10,
};

enum class Relations : int { Friendly = 0, Neutral = 1, Hostile = 2 };

template <> struct sky::EnumMembers<Faction> {
    using E = Faction;
    // Filled by hand: a new member of the enumeration needs its own row here.
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::NoneFaction, "NoneFaction"}, {E::Player, "Player"},
        {E::Civilian, "Civilian"},       {E::Gang, "Gang"},
        {E::Police, "Police"},           {E::Military, "Military"},
        {E::Rednecks, "Rednecks"},       {E::Mafia, "Mafia"},
        {E::Yakuza, "Yakuza"},           {E::Transformer, "Transformer"},
        {E::BossMafia, "BossMafia"},
    };
};

template <> struct sky::EnumMembers<Relations> {
    using E = Relations;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Friendly, "Friendly"}, {E::Neutral, "Neutral"}, {E::Hostile, "Hostile"}};
};

template <> struct EnumDescription<Faction> { static constexpr const char* Name = "Game.Character.Faction"; };
