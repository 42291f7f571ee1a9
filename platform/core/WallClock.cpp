/*
 * Gives the current time from the system clock or from a replaceable source, and converts between
 * instants and local calendar fields through the C library. The source is shared by all threads
 * and guarded by a mutex.
 */
#include "platform/core/WallClock.h"

#include <ctime>
#include <mutex>

namespace sky {

namespace {
std::mutex g_clockMutex;
std::function<WallClock::TimePoint()> g_source;
} // namespace

WallClock::TimePoint WallClock::Now() {
    // The source is copied under the lock but called outside it, so it may itself call SetSource
    // or Now without deadlock.
    std::function<TimePoint()> source;
    {
        std::lock_guard lock(g_clockMutex);
        source = g_source;
    }
    return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(std::function<TimePoint()> source) {
    std::lock_guard lock(g_clockMutex);
    g_source = std::move(source);
}

WallClock::LocalTime WallClock::ToLocal(TimePoint t) {
    // Rounds down rather than toward zero, so half a second before 1970 becomes -1, not 0.
    return ToLocal(static_cast<int64_t>(
        std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count()));
}

WallClock::LocalTime WallClock::ToLocal(int64_t unixSeconds) {
    std::time_t tt = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&tt, &tm);
    LocalTime out;
    // The C library counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    out.utcOffsetSeconds = tm.tm_gmtoff;
    return out;
}

WallClock::TimePoint WallClock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value has mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    std::time_t tt = std::mktime(&tm);
    return std::chrono::system_clock::from_time_t(tt);
}

} // namespace sky
