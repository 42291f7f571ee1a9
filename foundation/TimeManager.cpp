#include "foundation/TimeManager.h"

#include <limits>
#include <tuple>

namespace {

using Wide = __int128;

// Stamps come from the profile, so the sums are done wide and saturated rather than overflowing.
Wide CooldownEnd(int64_t cdStartTime, int64_t cooldown) {
    return static_cast<Wide>(cdStartTime) + static_cast<Wide>(cooldown) * TimeManager::TicksPerSecond;
}

int64_t Saturate(Wide v) {
    constexpr Wide lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(v < lo ? lo : v > hi ? hi : v);
}

// Whole seconds since 1970, rounded down (so a stamp a tick before midnight stays on its day).
int64_t UnixSeconds(int64_t fileTime) {
    Wide t = static_cast<Wide>(fileTime) - TimeManager::UnixEpochFileTime;
    Wide s = t / TimeManager::TicksPerSecond;
    if (t % TimeManager::TicksPerSecond < 0) --s;
    return static_cast<int64_t>(s);
}

} // namespace

int64_t TimeManager::ToFileTime(sky::WallClock::TimePoint t) {
    using namespace std::chrono;
    auto ticks = duration_cast<duration<int64_t, std::ratio<1, TicksPerSecond>>>(t.time_since_epoch());
    return ticks.count() + UnixEpochFileTime;
}

int64_t TimeManager::Now() {
    return ToFileTime(sky::WallClock::Now());
}

bool TimeManager::OnCoolDown(int64_t cdStartTime, int64_t cooldown) {
    return Now() < CooldownEnd(cdStartTime, cooldown);
}

int64_t TimeManager::RemainingCooldawn(int64_t cdStartTime, int64_t cooldown) {
    // Integer division truncates toward zero, as the whole-second count wants.
    return Saturate((CooldownEnd(cdStartTime, cooldown) - Now()) / TicksPerSecond);
}

bool TimeManager::AnotherDay(int64_t cdStartTime) {
    auto today = sky::WallClock::ToLocal(sky::WallClock::Now());
    auto then = sky::WallClock::ToLocal(UnixSeconds(cdStartTime));
    return std::tie(today.year, today.month, today.day) > std::tie(then.year, then.month, then.day);
}

int64_t TimeManager::TodayLocalMidnight() {
    auto today = sky::WallClock::ToLocal(sky::WallClock::Now());
    return ToFileTime(sky::WallClock::FromLocal(today.year, today.month, today.day, 0, 0, 0));
}
