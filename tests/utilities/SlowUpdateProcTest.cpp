/*
 * Checks SlowUpdateProc, which is fed time on every physics tick but runs its callback only about
 * once per period. Each tick lowers a countdown; when it drops below zero the callback runs once
 * and one period is added. The tests feed hand-picked steps and compare the ticks on which the
 * callback ran, then cover direct calls, a period changed from within the callback, and a
 * component driven by the engine.
 */
#include "foundation/SlowUpdateProc.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ticks (1-based) on which the callback ran.
std::vector<int> RunTicks(float period, const std::vector<float>& ticks) {
    std::vector<int> ran;
    int tick = 0;
    // The callback reads the tick number by reference, so the loop has to raise it before each
    // call.
    SlowUpdateProc proc([&] { ran.push_back(tick); }, period);
    for (float dt : ticks) {
        ++tick;
        proc.ProceedOnFixedUpdate(dt);
    }
    return ran;
}

// The first tick takes the countdown to -0.25, runs, and leaves 0.75. Tick 4 reaches exactly 0,
// which does not run yet; tick 5 goes below and does.
TEST(SlowUpdateProcTest, RunsOnFirstTickThenOncePerUsedUpPeriod) {
    EXPECT_EQ(RunTicks(1.0f, std::vector<float>(10, 0.25f)), (std::vector<int>{1, 5, 9}));
}

TEST(SlowUpdateProcTest, LongTickIsPaidOffOnConsecutiveTicksNeverTwiceInOne) {
    std::vector<float> ticks{2.0f};
    ticks.resize(8, 0.02f);
    // Countdown after each tick: -1.5, -1.02, -0.54, -0.06, 0.42, 0.40, ...
    EXPECT_EQ(RunTicks(0.5f, ticks), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(SlowUpdateProcTest, CallTickRunsAtOnceAndResetsOnlyWhenAsked) {
    int runs = 0;
    SlowUpdateProc proc([&] { ++runs; }, 1.0f);
    proc.ProceedOnFixedUpdate(0.25f); // runs; countdown 0.75
    proc.CallTick(false);
    EXPECT_EQ(runs, 2);
    EXPECT_FLOAT_EQ(proc.DeltaTime(), 0.25f);
    proc.CallTick(true);
    EXPECT_EQ(runs, 3);
    EXPECT_FLOAT_EQ(proc.DeltaTime(), 0.0f);
    // The reset dropped the remaining 0.75. Without it the countdown would go below zero within
    // the next ticks sooner than a full period allows.
    for (int i = 0; i < 3; ++i)
        proc.ProceedOnFixedUpdate(0.25f);
    EXPECT_EQ(runs, 3); // a full period has to pass again
    proc.ProceedOnFixedUpdate(0.25f);
    proc.ProceedOnFixedUpdate(0.25f);
    EXPECT_EQ(runs, 4);
}

TEST(SlowUpdateProcTest, CallbackSeesElapsedTimeAndCanChangeItsPeriod) {
    std::vector<float> deltas;
    SlowUpdateProc* self = nullptr;
    SlowUpdateProc proc(
        [&] {
            deltas.push_back(self->DeltaTime());
            self->SetUpdateTime(0.5f);
        },
        1.0f);
    // The callback needs the object that is being constructed with it, so it goes through this
    // pointer, which must be set before the first tick.
    self = &proc;
    std::vector<int> ranOn;
    for (int i = 1; i <= 6; ++i) {
        size_t before = deltas.size();
        proc.ProceedOnFixedUpdate(0.25f);
        if (deltas.size() > before) ranOn.push_back(i);
    }
    // The new period applies right after the first run.
    EXPECT_EQ(ranOn, (std::vector<int>{1, 3, 5}));
    ASSERT_EQ(deltas.size(), 3u);
    // Two ticks of 0.25 passed between the first and the second run.
    EXPECT_FLOAT_EQ(deltas[1], 0.5f);
}

// Calls the overload without an argument, which takes the physics step as its time.
struct ThrottledStepper : sky::Component {
    SlowUpdateProc proc{[this] { ++runs; }, 1.0f};
    int runs = 0;
    void FixedUpdate() override { proc.ProceedOnFixedUpdate(); }
};

TEST(SlowUpdateProcTest, TickWithoutTimeUsesThePhysicsStepAndStandsStillWhilePaused) {
    sky::EngineSettings settings;
    settings.fixedDeltaTime = 0.25f; // exact in binary, so the count below is too
    sky::Engine engine(settings);
    auto* c = sky::SceneObject::Create("throttled")->AddComponent<ThrottledStepper>();
    engine.Run(3.0f, 0.25f); // 12 steps: runs on steps 1, 5 and 9
    EXPECT_EQ(c->runs, 3);
    sky::Time::SetTimeScale(0.0f);
    // At time scale 0 the engine makes no physics steps, so the countdown is not touched and the
    // count stays at 3.
    engine.Run(3.0f, 0.25f);
    EXPECT_EQ(c->runs, 3);
}

} // namespace
