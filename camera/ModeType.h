/*
 * Gives each camera mode a fixed number and a text name, the names being a compile-time table for
 * the platform's enum helpers.
 */
#pragma once
// The kinds of camera mode; the key of the director's mode registry.

#include "platform/core/EnumNames.h"

namespace Modes {

// None is 9, in the middle of the range, so it serves neither as zero nor as a count.
enum class Type {
    ThirdPerson = 0,
    ThirdPersonVehicle = 1,
    RTS = 2,
    RPG = 3,
    LookAt = 4,
    Orbit = 5,
    Dead = 6,
    FPS = 7,
    Debug = 8,
    None = 9,
    Shop = 10,
    Fly = 11,
    ThirdPersonBig = 12,
};

} // namespace Modes

// Lists each enumerator once, under its own spelling; a new one needs an entry here too.
template <> struct sky::EnumMembers<Modes::Type> {
    static constexpr std::pair<Modes::Type, std::string_view> list[] = {
        {Modes::Type::ThirdPerson, "ThirdPerson"},
        {Modes::Type::ThirdPersonVehicle, "ThirdPersonVehicle"},
        {Modes::Type::RTS, "RTS"},
        {Modes::Type::RPG, "RPG"},
        {Modes::Type::LookAt, "LookAt"},
        {Modes::Type::Orbit, "Orbit"},
        {Modes::Type::Dead, "Dead"},
        {Modes::Type::FPS, "FPS"},
        {Modes::Type::Debug, "Debug"},
        {Modes::Type::None, "None"},
        {Modes::Type::Shop, "Shop"},
        {Modes::Type::Fly, "Fly"},
        {Modes::Type::ThirdPersonBig, "ThirdPersonBig"},
    };
};
