/*
 * Drives the static profiler with a hand-moved clock, so the reported durations are exact.
 */
#include "camera/Profiler.h"

#include <gtest/gtest.h>

using CharacterUtils::Profiler;
using namespace std::chrono;

TEST(ProfilerTest, ReportsEachSegmentInMillisecondsAndMicroseconds) {
    Profiler::Clock::time_point now{};
    Profiler::SetClockSource([&] { return now; });
    Profiler::Reset();

    Profiler::Start("ai");
    now += microseconds(2500);
    Profiler::Start("draw");
    now += microseconds(300);
    Profiler::Stop("ai");
    now += milliseconds(5);
    Profiler::Start("ai"); // resumes: the pause is not counted
    now += microseconds(200);
    Profiler::Stop("ai");
    Profiler::Stop("draw");
    Profiler::Stop("never started");

    // "ai" runs 2500 + 300 + 200 = 3000 us; "draw" runs 300 + 5000 + 200 = 5500 us, cut to 5 whole
    // ms.
    EXPECT_EQ(Profiler::GetResults(), "ai 3 [ms] | 3000 [us]\ndraw 5 [ms] | 5500 [us]");
    Profiler::Reset();
    EXPECT_EQ(Profiler::GetResults(), "");
    // The clock source refers to the local now, so it is replaced before the test returns.
    Profiler::SetClockSource({});
}
