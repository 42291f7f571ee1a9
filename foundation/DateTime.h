#pragma once
// Calendar instants and spans for the server clock: an instant is 100 ns ticks since 0001-01-01 00:00 UTC
// and is shown in local time; the profile keeps it in the 64-bit packed form of a local date and time
// (bit 63 marks local, bits 0-61 the UTC ticks), whose decimal text begins with "-".

#include <cstdint>
#include <optional>
#include <string>

struct TimeSpan {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    static TimeSpan FromSeconds(double seconds);
    // The invariant form [-][d.]hh:mm[:ss[.fffffff]] or a plain day count; nothing when it doesn't parse.
    static std::optional<TimeSpan> Parse(const std::string& text);

    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
    TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
    auto operator<=>(const TimeSpan&) const = default;
};

struct DateTime {
    int64_t utcTicks = 0;

    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    // The earliest representable date.
    static DateTime MinValue() { return {0}; }
    // Nothing when the result falls outside the representable years.
    static std::optional<DateTime> FromUnixMilliseconds(int64_t milliseconds);

    // Packed form of this instant as a local date and time.
    int64_t ToBinary() const;
    // Reads any of the packed kinds (local, UTC, unspecified taken as local); nothing when out of range.
    static std::optional<DateTime> FromBinary(int64_t data);

    int64_t UnixSeconds() const;

    DateTime operator+(TimeSpan s) const { return {utcTicks + s.ticks}; }
    TimeSpan operator-(DateTime o) const { return {utcTicks - o.utcTicks}; }
    auto operator<=>(const DateTime&) const = default;
};
