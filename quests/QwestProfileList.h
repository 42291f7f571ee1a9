#pragma once
// Profile keys of the quest state; the member names are the keys.

#include "platform/core/EnumNames.h"

enum class QwestProfileList : int { QwestStatus = 0, QwestArrow = 1 };

template <> struct sky::EnumMembers<QwestProfileList> {
    using E = QwestProfileList;
    static constexpr std::pair<E, std::string_view> list[] = {{E::QwestStatus, "QwestStatus"},
                                                              {E::QwestArrow, "QwestArrow"}};
};
