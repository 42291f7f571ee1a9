#pragma once
// The device's calendar clock (UTC instants and their local breakdown). Game code reads the wall clock
// only through here; tests put a fixed source in place.

#include <chrono>
#include <cstdint>
#include <functional>

namespace sky {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct LocalTime {
        int year = 1970, month = 1, day = 1; // month and day from 1
        int hour = 0, minute = 0, second = 0;
        int64_t utcOffsetSeconds = 0; // local minus UTC at that instant
    };

    static TimePoint Now();
    // Replaces the system clock until an empty source is set.
    static void SetSource(std::function<TimePoint()> source);

    static LocalTime ToLocal(TimePoint t);
    // The same for whole seconds since 1970-01-01 00:00 UTC (covers dates a TimePoint can't hold).
    static LocalTime ToLocal(int64_t unixSeconds);
    // The instant of a local calendar time (seconds since 1970 resolve any daylight-saving gap as the
    // C library does).
    static TimePoint FromLocal(int year, int month, int day, int hour, int minute, int second);
};

} // namespace sky
