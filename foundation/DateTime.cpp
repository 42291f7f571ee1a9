/*
 * Converts between time spans, calendar instants, Unix time and a packed 64-bit form, all in
 * integer ticks. A DateTime holds UTC ticks; ToBinary tags them with a kind bit and FromBinary
 * undoes that, also accepting the UTC and unspecified kinds. Parsing and range failures return an
 * empty optional, so callers must check before use.
 */
#include "foundation/DateTime.h"

#include "platform/core/WallClock.h"

#include <cctype>
#include <cmath>

namespace {

// The top two bits of a packed value carry the kind and the lower 62 carry the ticks, so ticks
// must be masked out before any arithmetic.
constexpr uint64_t LocalMask = 0x8000'0000'0000'0000ull;
constexpr uint64_t UtcMask = 0x4000'0000'0000'0000ull;
constexpr int64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFll;
constexpr int64_t TicksCeiling = 0x4000'0000'0000'0000ll;

bool InRange(int64_t ticks) {
    return ticks >= 0 && ticks <= DateTime::MaxTicks;
}

int64_t LocalOffsetTicks(int64_t utcTicks) {
    int64_t unixSeconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    return sky::WallClock::ToLocal(unixSeconds).utcOffsetSeconds * TimeSpan::TicksPerSecond;
}

// Reads up to `maxDigits` decimal digits; false when there are none or the value is above `max`.
bool ReadNumber(const std::string& s, size_t& i, int64_t max, int64_t& out, size_t maxDigits = 8) {
    // The digit limit keeps the accumulation far from overflow. Surplus digits stay unread, so the
    // caller's next separator or end check rejects them.
    size_t start = i;
    out = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < maxDigits)
        out = out * 10 + (s[i++] - '0');
    return i > start && out <= max;
}

} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return {static_cast<int64_t>(std::llround(seconds * TicksPerSecond))};
}

std::optional<TimeSpan> TimeSpan::Parse(const std::string& text) {
    size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    const std::string s = text.substr(i, end - i);
    i = 0;
    bool negative = i < s.size() && s[i] == '-';
    if (negative) ++i;

    constexpr int64_t maxDays = 10'675'199;
    int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!ReadNumber(s, i, maxDays, first)) return std::nullopt;
    // A number alone means days: "5" is five days, whereas "5:00" is five hours.
    if (i == s.size()) {
        days = first;
    } else {
        if (s[i] == '.') {
            days = first;
            ++i;
            if (!ReadNumber(s, i, 23, hours, 2)) return std::nullopt;
        } else {
            // Without a day part the first number is hours, so "24:00" is refused; a full day is
            // written "1.00:00".
            if (first > 23) return std::nullopt;
            hours = first;
        }
        if (i >= s.size() || s[i++] != ':' || !ReadNumber(s, i, 59, minutes, 2)) return std::nullopt;
        if (i < s.size()) {
            if (s[i++] != ':' || !ReadNumber(s, i, 59, seconds, 2)) return std::nullopt;
            if (i < s.size()) {
                if (s[i++] != '.') return std::nullopt;
                // The digit count gives the fraction its scale: ".5" reads as 5 and is padded to
                // 5,000,000 ticks, half a second.
                size_t start = i;
                if (!ReadNumber(s, i, 9'999'999, fraction, 7)) return std::nullopt;
                for (size_t n = i - start; n < 7; ++n)
                    fraction *= 10;
            }
        }
        if (i != s.size()) return std::nullopt;
    }
    // The sum needs 128 bits because the largest accepted day count fits in 64 bits only up to a
    // time of about 02:48:05; "10675199.03:00" is caught by the check below.
    __int128 ticks = static_cast<__int128>(days) * TicksPerDay + hours * TicksPerHour +
                     minutes * TicksPerMinute + seconds * TicksPerSecond + fraction;
    if (ticks > INT64_MAX) return std::nullopt;
    auto t = static_cast<int64_t>(ticks);
    return TimeSpan{negative ? -t : t};
}

std::optional<DateTime> DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    constexpr int64_t maxMs = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    constexpr int64_t minMs = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    // Checking before the multiplication keeps the tick conversion from overflowing.
    if (milliseconds < minMs || milliseconds > maxMs) return std::nullopt;
    return DateTime{UnixEpochTicks + milliseconds * TimeSpan::TicksPerMillisecond};
}

int64_t DateTime::ToBinary() const {
    int64_t ticks = utcTicks;
    // Negative ticks would disturb the kind bits, so they wrap below the ceiling: -1 becomes
    // 0x3FFFFFFFFFFFFFFF, which FromBinary maps back to -1.
    if (ticks < 0) ticks += TicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | LocalMask);
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
    auto bits = static_cast<uint64_t>(data);
    int64_t ticks = data & TicksMask;
    // Values with the local bit already hold UTC ticks, so no offset is applied to them; nor is
    // one applied to the UTC kind.
    if (bits & LocalMask) {
        // Instants just after the earliest date wrapped around when they were packed.
        if (ticks > TicksCeiling - TimeSpan::TicksPerDay) ticks -= TicksCeiling;
    } else if (!(bits & UtcMask)) {
        // The range is checked before the ticks are used to look up a local offset.
        if (!InRange(ticks)) return std::nullopt;
        ticks -= LocalOffsetTicks(ticks); // an unspecified kind holds a local wall time
    }
    // A day of slack on both sides admits instants that a time zone offset moves just past the
    // calendar's ends.
    if (ticks < -TimeSpan::TicksPerDay || ticks > MaxTicks + TimeSpan::TicksPerDay) return std::nullopt;
    return DateTime{ticks};
}

int64_t DateTime::UnixSeconds() const {
    int64_t t = utcTicks - UnixEpochTicks;
    int64_t s = t / TimeSpan::TicksPerSecond;
    // Division truncates toward zero, so a negative remainder needs one less to round down: 1.5
    // seconds before the epoch gives -2, not -1.
    return t % TimeSpan::TicksPerSecond < 0 ? s - 1 : s;
}
