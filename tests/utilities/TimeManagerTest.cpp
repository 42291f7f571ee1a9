/*
 * Checks TimeManager's clock, cooldown and calendar-day functions on file times, which are 64-bit
 * tick counts starting in 1601. The fixture fixes the wall clock at noon on 15 March 2024 in a
 * zone 5:30 ahead of UTC, so each expected value can be stated exactly and local dates differ from
 * UTC dates for part of the day. Zone and clock are process-wide and are restored after each test.
 */
#include "foundation/TimeManager.h"

#include "platform/core/WallClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

constexpr int64_t Second = TimeManager::TicksPerSecond;

// Fixes "now" and runs in a zone well away from UTC, so local dates differ from UTC ones.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the setenv below may invalidate the pointer. An unset
        // variable stays empty in the optional, so TearDown can tell it from one set to an empty
        // text.
        if (const char* tz = std::getenv("TZ")) savedTz = tz;
        // POSIX zones count westward, so the minus sign means ahead of UTC. The change takes
        // effect with tzset, which therefore has to come before FromLocal.
        setenv("TZ", "XST-5:30", 1);
        tzset();
        now = TimeManager::ToFileTime(sky::WallClock::FromLocal(2024, 3, 15, 12, 0, 0));
        // The source reads the member at each call and holds a pointer to this fixture, so
        // TearDown must remove it.
        sky::WallClock::SetSource([this] { return At(now); });
    }
    void TearDown() override {
        sky::WallClock::SetSource({});
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Turns a file time back into a clock value: subtract the Unix epoch's file time, then convert
    // ticks to the clock's own unit.
    static sky::WallClock::TimePoint At(int64_t fileTime) {
        using namespace std::chrono;
        return sky::WallClock::TimePoint(duration_cast<system_clock::duration>(
            duration<int64_t, std::ratio<1, TimeManager::TicksPerSecond>>(fileTime -
                                                                          TimeManager::UnixEpochFileTime)));
    }
    static int64_t Local(int day, int hour, int minute) {
        return TimeManager::ToFileTime(sky::WallClock::FromLocal(2024, 3, day, hour, minute, 0));
    }

    int64_t now = 0;
    std::optional<std::string> savedTz;
};

TEST_F(TimeManagerTest, NowFollowsTheInjectedClock) {
    EXPECT_EQ(TimeManager::Now(), now);
    // 2024-03-15 12:00 at UTC+5:30 is 06:30 UTC.
    EXPECT_EQ(TimeManager::Now(), TimeManager::UnixEpochFileTime + int64_t{1710484200} * Second);
}

// The start is chosen so that the cooldown ends at the given distance from now. Fractions are cut
// off: 1.5 seconds left gives 1, half a second past the end gives 0, and 1.5 seconds past gives
// -1.
TEST_F(TimeManagerTest, RemainingCooldownCountsWholeSecondsTowardZero) {
    const int64_t cooldown = 60;
    struct Case {
        int64_t endFromNow; // ticks from now to the cooldown's end
        int64_t expected;
    } cases[] = {
        {Second * 3 / 2, 1},
        {-Second / 2, 0},
        {-Second * 3 / 2, -1},
        {cooldown * Second, 60},
    };
    for (auto& c : cases) {
        int64_t start = now + c.endFromNow - cooldown * Second;
        EXPECT_EQ(TimeManager::RemainingCooldawn(start, cooldown), c.expected) << c.endFromNow;
    }
}

// A cooldown that ends exactly now is over, and one tick later it is still running. A start 30
// seconds ago with a length of 60 has 30 seconds left.
TEST_F(TimeManagerTest, OnCoolDownUntilTheEndInstant) {
    EXPECT_FALSE(TimeManager::OnCoolDown(now, 0));
    EXPECT_FALSE(TimeManager::OnCoolDown(now - Second, 0));
    EXPECT_TRUE(TimeManager::OnCoolDown(now + 1, 0));
    EXPECT_TRUE(TimeManager::OnCoolDown(now - 30 * Second, 60));
    EXPECT_FALSE(TimeManager::OnCoolDown(now - 60 * Second, 60));
}

TEST_F(TimeManagerTest, AnotherDayComparesLocalCalendarDates) {
    EXPECT_TRUE(TimeManager::AnotherDay(Local(14, 23, 59)));
    EXPECT_TRUE(TimeManager::AnotherDay(Local(15, 0, 0) - 1)); // a tick before local midnight
    EXPECT_FALSE(TimeManager::AnotherDay(Local(15, 0, 1)));
    // Later than the fixed noon but on the same date: only the calendar day counts, not whether
    // the stamp lies in the past.
    EXPECT_FALSE(TimeManager::AnotherDay(Local(15, 23, 59)));
    // Local midnight is 18:30 UTC of the day before: still yesterday for a UTC reading, not here.
    EXPECT_FALSE(TimeManager::AnotherDay(Local(15, 0, 0)));
}

// Start plus cooldown in ticks does not fit in 64 bits here, so the results have to stop at the
// limits; a wrapped sum would change sign and turn a running cooldown into a finished one.
TEST_F(TimeManagerTest, ExtremeStampsNeitherOverflowNorWrap) {
    EXPECT_EQ(TimeManager::RemainingCooldawn(INT64_MAX, INT64_MAX), INT64_MAX);
    EXPECT_LT(TimeManager::RemainingCooldawn(INT64_MIN, 0), 0);
    EXPECT_TRUE(TimeManager::AnotherDay(0)); // 1601
    EXPECT_FALSE(TimeManager::OnCoolDown(INT64_MIN, INT64_MIN));
}

} // namespace
