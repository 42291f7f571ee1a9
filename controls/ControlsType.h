/*
 * The panel kinds serve as keys of the panel map, and the table after them gives each kind its
 * text, which the panel manager's log messages print.
 */
#pragma once
// Kind of on-screen control panel.

#include "platform/core/EnumNames.h"

enum class ControlsType {
    None,
    Any,
    Character,
    OnFoot,
    OnFly,
    Car,
    Tank,
    Moto,
    Bike,
    Boat,
    Copter,
    Plane,
    Mech
};

// The table is written by hand, one entry per enumerator, so a new kind needs a line here as well.
template <> struct sky::EnumMembers<ControlsType> {
    static constexpr std::pair<ControlsType, std::string_view> list[] = {
        {ControlsType::None, "None"},
        {ControlsType::Any, "Any"},
        {ControlsType::Character, "Character"},
        {ControlsType::OnFoot, "OnFoot"},
        {ControlsType::OnFly, "OnFly"},
        {ControlsType::Car, "Car"},
        {ControlsType::Tank, "Tank"},
        {ControlsType::Moto, "Moto"},
        {ControlsType::Bike, "Bike"},
        {ControlsType::Boat, "Boat"},
        {ControlsType::Copter, "Copter"},
        {ControlsType::Plane, "Plane"},
        {ControlsType::Mech, "Mech"}};
};
