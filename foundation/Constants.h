#pragma once
// Scene names and what the menu opens on. A scene is always loaded by its member's name.

#include "platform/core/EnumNames.h"

class Constants {
public:
    enum class Scenes : int { Menu = 0, Game = 1, PerformanceDetecting = 2 };
    enum class MenuState : int { None = 0, Levels = 1 };
};

template <> struct sky::EnumMembers<Constants::Scenes> {
    using E = Constants::Scenes;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Menu, "Menu"}, {E::Game, "Game"}, {E::PerformanceDetecting, "PerformanceDetecting"}};
};

template <> struct sky::EnumMembers<Constants::MenuState> {
    using E = Constants::MenuState;
    static constexpr std::pair<E, std::string_view> list[] = {{E::None, "None"}, {E::Levels, "Levels"}};
};
