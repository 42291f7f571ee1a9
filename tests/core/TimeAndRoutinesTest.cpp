/*
 * Checks the engine's clock, its fixed steps, routines and calls delayed by name, by running
 * frames of known length and comparing counters or logs. Game time is frame time multiplied by the
 * time scale and drives the fixed steps and game-second waits, while unscaled time and real-second
 * waits go on at scale zero. A routine runs up to its first wait inside the call that starts it
 * and is resumed later by the engine's frames. The order of log entries therefore shows in which
 * phase of a frame each wait ended.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {

struct StepCounter : Component {
    int steps = 0, frames = 0;
    // Starts at -1 so that a later reading of 0 can only come from an update that ran with time
    // stopped.
    float lastDelta = -1;
    void FixedUpdate() override { ++steps; }
    void Update() override {
        ++frames;
        lastDelta = Time::deltaTime();
    }
};

TEST(TimeTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Engine engine;
    auto* c = SceneObject::Create("c")->AddComponent<StepCounter>();
    // 100 frames of 0.01 s make 1 s of game time, and at 0.02 s a step that is 50 steps. Two
    // frames share one step, so the remainder has to carry over between frames.
    engine.Run(1.0f, 0.01f);
    EXPECT_EQ(c->steps, 50);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);

    Time::SetTimeScale(0.0f);
    float unscaledBefore = Time::unscaledTime();
    int framesBefore = c->frames;
    engine.Run(1.0f, 0.01f);
    EXPECT_EQ(c->steps, 50);
    // Updates still come once a frame at scale zero; just the delta they see is 0.
    EXPECT_EQ(c->frames - framesBefore, 100);
    EXPECT_EQ(c->lastDelta, 0.0f);
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 1.0f, 1e-3f);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);

    Time::SetTimeScale(2.0f);
    // Half a second at double speed is 1 s of game time, so 50 more steps bring the total to 100.
    engine.Run(0.5f, 0.01f);
    EXPECT_EQ(c->steps, 100);
}

TEST(TimeTest, SlowFrameIsCappedAndNeverSpirals) {
    Engine engine;
    auto* c = SceneObject::Create("c")->AddComponent<StepCounter>();
    engine.Frame(5.0f);
    // The 5 s frame counts as a third of a second of game time, which holds 16 whole steps of 0.02
    // s. The bound of 17 leaves room for rounding, and real time still moves by the full 5 s.
    EXPECT_NEAR(Time::deltaTime(), 0.3333333f, 1e-5f);
    EXPECT_LE(c->steps, 17);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-4f);
}

TEST(TimeTest, DeltaTimeInsideAPhysicsStepIsTheFixedStep) {
    struct Probe : Component {
        float seen = 0;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    Engine engine;
    auto* p = SceneObject::Create("p")->AddComponent<Probe>();
    // The frame is longer than a step, so a reading of 0.02 cannot be the frame's own delta.
    engine.Frame(0.05f);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
}

struct Runner : Component {
    std::vector<std::string> log;
    Routine WaitGame(double s) {
        log.push_back("begin");
        co_await Wait::Seconds(s);
        log.push_back("game");
    }
    Routine WaitReal(double s) {
        co_await Wait::RealSeconds(s);
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await Wait::Frame();
        log.push_back("f1");
        co_await Wait::Frame();
        log.push_back("f2");
    }
    Routine Child() {
        co_await Wait::Seconds(0.1);
        log.push_back("child");
    }
    Routine Parent() {
        // The child runs to its first wait as it is started, and the parent goes on only after the
        // child has finished, so the log reads child, then parent.
        co_await StartRoutine(Child());
        log.push_back("parent");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await Wait::Frame();
        }
    }
};

TEST(RoutineTest, GameSecondsStandStillAtTimeScaleZeroWhileRealSecondsGoOn) {
    Engine engine;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->WaitGame(0.5));
    r->StartRoutine(r->WaitReal(0.5));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"})); // ran up to its first wait at once
    Time::SetTimeScale(0.0f);
    // A whole real second passes but no game time, so only the real wait of 0.5 s ends here; the
    // game wait keeps its full length for the next run.
    engine.Run(1.0f, 0.05f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1.0f);
    engine.Run(0.6f, 0.05f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real", "game"}));
}

TEST(RoutineTest, FrameWaitsResumeOncePerFrameAndNestedRoutinesAreAwaited) {
    Engine engine;
    auto* r = SceneObject::Create("r")->AddComponent<Runner>();
    r->StartRoutine(r->Frames());
    EXPECT_EQ(r->log.size(), 1u);
    engine.Frame(0.01f);
    EXPECT_EQ(r->log.back(), "f1");
    engine.Frame(0.01f);
    EXPECT_EQ(r->log.back(), "f2");

    r->log.clear();
    r->StartRoutine(r->Parent());
    engine.Run(0.2f, 0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent"}));
}

TEST(RoutineTest, StepUntilAndEndOfFrameWaitsResumeInTheirOwnPhase) {
    struct Phases : Component {
        std::vector<std::string> log;
        bool flag = false;
        void FixedUpdate() override { log.push_back("fixed"); }
        void Update() override { log.push_back("update"); }
        void LateUpdate() override { log.push_back("late"); }
        Routine AfterStep() {
            co_await Wait::FixedStep();
            log.push_back("after step");
            co_await Wait::FixedStep(); // asked inside a step: the following one
            log.push_back("after next step");
        }
        Routine UntilFlag() {
            co_await Wait::Until([this] { return flag; });
            log.push_back("until");
        }
        Routine EndOfFrame() {
            co_await Wait::EndOfFrame();
            log.push_back("end of frame");
        }
    };
    Engine engine;
    auto* p = SceneObject::Create("p")->AddComponent<Phases>();
    engine.Frame(0.01f); // Start has run; no physics step yet
    p->log.clear();

    // With time stopped the frame has no physics step, so the step wait must stay pending while
    // the end-of-frame wait is served. The flag is still false, which holds the third routine back
    // too.
    Time::SetTimeScale(0.0f);
    p->StartRoutine(p->AfterStep());
    p->StartRoutine(p->UntilFlag());
    p->StartRoutine(p->EndOfFrame());
    engine.Frame(0.02f);
    EXPECT_EQ(p->log, (std::vector<std::string>{"update", "late", "end of frame"}));

    p->log.clear();
    Time::SetTimeScale(1.0f);
    p->flag = true;
    engine.Frame(0.02f);
    // Step waits resume right after the fixed updates, and the condition is tested between update
    // and late update.
    EXPECT_EQ(p->log, (std::vector<std::string>{"fixed", "after step", "update", "until", "late"}));

    p->log.clear();
    // The first frame left 0.01 s over, and the 0.02 s frame used one step and left 0.01 s again.
    // Adding 0.04 s gives 0.05 s, so two steps run, and the second step wait ends after the first
    // of them.
    engine.Frame(0.04f);
    EXPECT_EQ(p->log, (std::vector<std::string>{"fixed", "after next step", "fixed", "update", "late"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(RoutineTest, RoutinesSurviveDisableButStopOnDeactivationAndByHandle) {
    Engine engine;
    auto* o = SceneObject::Create("r");
    auto* r = o->AddComponent<Runner>();
    auto h = r->StartRoutine(r->Forever());
    r->SetEnabled(false);
    engine.Frame(0.01f);
    // One tick came from the start itself and one from the frame run while the component was
    // disabled.
    EXPECT_EQ(r->log.size(), 2u);
    o->SetActive(false);
    engine.Frame(0.01f);
    // Deactivating the object ends the routine for good, so the count stays at 2 and the handle no
    // longer reads as running.
    EXPECT_EQ(r->log.size(), 2u);
    EXPECT_FALSE(engine.IsRoutineRunning(h));

    o->SetActive(true);
    r->log.clear();
    auto h2 = r->StartRoutine(r->Forever());
    r->StopRoutine(h2);
    engine.Frame(0.01f);
    // The single tick was logged inside the start call, before the handle was used to stop it.
    EXPECT_EQ(r->log.size(), 1u);
    r->StartRoutine(r->Forever());
    r->StartRoutine(r->Forever());
    r->StopAllRoutines();
    engine.Frame(0.01f);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    Engine engine;
    LogCapture log;
    auto* o = SceneObject::Create("sleepy");
    auto* r = o->AddComponent<Runner>();
    o->SetActive(false);
    // The refused start returns a handle that tests as false, so callers can detect it.
    EXPECT_FALSE(r->StartRoutine(r->Frames()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    Engine engine;
    auto* o = SceneObject::Create("r");
    auto* r = o->AddComponent<Runner>();
    r->StartRoutine(r->Forever());
    Destroy(o);
    // The count is read after a frame, which gives the destruction time to take effect.
    engine.Frame(0.01f);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST(InvokeTest, DelayedAndRepeatingCallsByNameCanBeCancelled) {
    struct Caller : Component {
        int once = 0, repeat = 0;
        // Handlers must be registered under their names before a call by name can reach them;
        // waking does this before the test gets the component pointer.
        void Awake() override {
            SetHandler("Once", [this] { ++once; });
            SetHandler("Repeat", [this] { ++repeat; });
        }
    };
    Engine engine;
    auto* c = SceneObject::Create("c")->AddComponent<Caller>();
    c->Invoke("Once", 0.1f);
    c->InvokeRepeating("Repeat", 0.0f, 0.1f);
    EXPECT_TRUE(c->IsInvoking("Once"));
    engine.Run(0.35f, 0.01f);
    EXPECT_EQ(c->once, 1);
    EXPECT_EQ(c->repeat, 4); // at 0, 0.1, 0.2, 0.3
    c->CancelInvoke("Repeat");
    engine.Run(0.5f, 0.01f);
    EXPECT_EQ(c->repeat, 4);
    EXPECT_FALSE(c->IsInvoking("Once"));

    LogCapture log;
    c->Invoke("Missing", 0.0f);
    engine.Frame(0.01f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
