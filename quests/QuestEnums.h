/*
 * Gives generic code compile-time text for enumerations, looked up by type through template
 * specializations. EnumDescription holds the name of the enumeration itself, EnumMembers the names
 * of its values.
 */
#pragma once
// Serializer names of the enumerations quest tasks and achievements store, and the member names of the
// death kinds.

#include "combat/WeaponNameList.h"
#include "foundation/OrvaneSerializier.h"
#include "items/PickUpKinds.h"
#include "quests/IEvent.h"
#include "vehicles/VehicleList.h"
#include "vehicles/VehicleType.h"

// Pairs each listed death kind with its text. The text repeats the enumerator's spelling,
// "Drowing" included, and a kind added to the enumeration needs its own row here to get a name.
template <> struct sky::EnumMembers<DethType> {
    using E = DethType;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},           {E::Drowing, "Drowing"},         {E::Falling, "Falling"},
        {E::Explosion, "Explosion"}, {E::CarAccident, "CarAccident"}, {E::Shooting, "Shooting"}};
};

template <> struct EnumDescription<VehicleList> {
    static constexpr const char* Name = "Game.Vehicle.VehicleList";
};
template <> struct EnumDescription<VehicleType> {
    static constexpr const char* Name = "Game.Vehicle.VehicleType";
};
template <> struct EnumDescription<WeaponNameList> {
    static constexpr const char* Name = "Game.Weapons.WeaponNameList";
};
template <> struct EnumDescription<QwestPickupType> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.QwestPickupType";
};
// The plus sign is the .NET notation for a type nested in a class.
template <> struct EnumDescription<DethType> {
    static constexpr const char* Name = "Game.GameAchievements.SuicideAchievment+DethType";
};
