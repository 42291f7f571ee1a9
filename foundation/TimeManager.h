#pragma once
// Cooldown arithmetic on file-time stamps: signed 64-bit counts of 100 ns since 1601-01-01 00:00 UTC.
// Cooldowns are whole seconds. "Now" comes from the device clock (sky::WallClock).

#include "platform/core/WallClock.h"

#include <cstdint>

class TimeManager {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    // File time of 1970-01-01 00:00 UTC.
    static constexpr int64_t UnixEpochFileTime = 116'444'736'000'000'000;

    static int64_t Now();
    static int64_t ToFileTime(sky::WallClock::TimePoint t);

    // True while now is before the end of the cooldown.
    static bool OnCoolDown(int64_t cdStartTime, int64_t cooldown);
    // Whole seconds to the end of the cooldown, the fraction dropped toward zero; negative after it.
    static int64_t RemainingCooldawn(int64_t cdStartTime, int64_t cooldown);
    // True when today's local date is later than the local date of the stamp.
    static bool AnotherDay(int64_t cdStartTime);
    // File time of the local midnight that began today.
    static int64_t TodayLocalMidnight();
};
