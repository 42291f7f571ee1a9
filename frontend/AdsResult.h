#pragma once
// How a shown advert ended, as its caller hears it.

#include "platform/core/EnumNames.h"

#include <functional>

enum class AdsResult : int { Failed = 0, Skipped = 1, Finished = 2 };

template <> struct sky::EnumMembers<AdsResult> {
    using E = AdsResult;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Failed, "Failed"},
        {E::Skipped, "Skipped"},
        {E::Finished, "Finished"},
    };
};

using AdsCallback = std::function<void(AdsResult)>;
