#pragma once
// Kind of vehicle: picks the control panel, the exit logic and the animator's vehicle value.

#include "platform/core/EnumNames.h"

enum class VehicleType {
    None = -1,
    Car = 0,
    Any = 1,
    Motorbike = 2,
    Bicycle = 3,
    Tank = 4,
    Copter = 5,
    Boat = 6,
    Plane = 7,
    Mech = 8
};

// Which door a door animation opens.
enum class VehicleDoor { LeftDoor = 0, RightDoor = 1 };

template <> struct sky::EnumMembers<VehicleType> {
    using E = VehicleType;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"},       {E::Car, "Car"},   {E::Any, "Any"},       {E::Motorbike, "Motorbike"},
        {E::Bicycle, "Bicycle"}, {E::Tank, "Tank"}, {E::Copter, "Copter"}, {E::Boat, "Boat"},
        {E::Plane, "Plane"},     {E::Mech, "Mech"}};
};
