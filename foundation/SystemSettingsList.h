#pragma once
// The system settings; their member names are their profile keys, and the new-game reset keeps them.

#include "platform/core/EnumNames.h"

enum class SystemSettingsList : int {
    QualityLevel = 0,
    FarClipPlane = 1,
    SoundVolume = 2,
    MusicVolume = 3,
    PerformanceDetected = 4,
};

template <> struct sky::EnumMembers<SystemSettingsList> {
    using E = SystemSettingsList;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::QualityLevel, "QualityLevel"},
        {E::FarClipPlane, "FarClipPlane"},
        {E::SoundVolume, "SoundVolume"},
        {E::MusicVolume, "MusicVolume"},
        {E::PerformanceDetected, "PerformanceDetected"},
    };
};
