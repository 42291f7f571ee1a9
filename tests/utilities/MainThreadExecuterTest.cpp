/*
 * Checks that jobs queued with MainThreadExecuter::Run, from whatever thread, are carried out on
 * the main thread during Engine::Frame. The queue is static and outlives engines, while the
 * executer that drains it is a component in a scene, so jobs can wait for an executer to appear.
 * The fixture therefore empties the queue around each test. The tests then cover the limit per
 * frame, order, concurrent queueing, throwing jobs and the rule that a single executer survives.
 */
#include "foundation/MainThreadExecuter.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class MainThreadExecuterTest : public ::testing::Test {
protected:
    void SetUp() override { DrainLeftovers(); }
    void TearDown() override { DrainLeftovers(); }

    // The queue belongs to the process; leave it empty for the next test.
    static void DrainLeftovers() {
        // A throwaway engine whose executer may run 1 << 20 (1,048,576) jobs a frame, so one frame
        // is enough for the leftovers. Both are gone when the function returns, and the test
        // starts without an instance.
        sky::Engine engine;
        sky::SceneObject::Create("drain")->AddComponent<MainThreadExecuter>()->RunsPerFrame = 1 << 20;
        engine.Frame(0.02f);
    }

    MainThreadExecuter* MakeExecuter(const std::string& name = "executer") {
        return sky::SceneObject::Create(name)->AddComponent<MainThreadExecuter>();
    }
};

TEST_F(MainThreadExecuterTest, RunsAtMostFiveJobsPerFrameInQueueOrder) {
    sky::Engine engine;
    MakeExecuter();
    std::vector<int> order;
    for (int i = 0; i < 12; ++i)
        MainThreadExecuter::Run([&order, i] { order.push_back(i); });

    // Holds how much the order list grew in each frame: 12 jobs at the default limit of 5 give 5,
    // 5, 2 and then 0.
    std::vector<size_t> perFrame;
    for (int f = 0; f < 4; ++f) {
        size_t before = order.size();
        engine.Frame(0.02f);
        perFrame.push_back(order.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{5, 5, 2, 0}));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(MainThreadExecuterTest, JobsFromFourThreadsRunOnceEachOnTheMainThread) {
    sky::Engine engine;
    MakeExecuter()->RunsPerFrame = 1000;
    constexpr int perThread = 250;
    // One counter per job. Thread t fills slots t * 250 to t * 250 + 249, so job 3 of thread 2 has
    // slot 503; a lost job leaves a 0 and a repeated one a 2.
    std::vector<std::atomic<int>> runs(4 * perThread);
    std::atomic<int> offMain{0};
    const auto mainId = std::this_thread::get_id();

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                MainThreadExecuter::Run([&, slot = t * perThread + i] {
                    ++runs[slot];
                    if (std::this_thread::get_id() != mainId) ++offMain;
                });
        });
    // Drain while the threads are still queueing.
    while (MainThreadExecuter::Pending() == 0)
        std::this_thread::yield();
    // This frame may overlap with threads that are still queueing. The one after the joins picks
    // up the rest, and the limit of 1000 covers all 4 * 250 jobs even if none ran before.
    engine.Frame(0.02f);
    for (auto& th : threads)
        th.join();
    engine.Frame(0.02f);

    for (auto& r : runs)
        EXPECT_EQ(r.load(), 1);
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(MainThreadExecuter::Pending(), 0);
}

TEST_F(MainThreadExecuterTest, JobQueuedBeforeAnyExecuterExistsWaitsForTheFirstOne) {
    EXPECT_EQ(MainThreadExecuter::Instance(), nullptr);
    std::atomic<int> ran{0};
    // Joining at once guarantees that the job is in the queue before the engine below is created.
    std::thread([&] { MainThreadExecuter::Run([&] { ++ran; }); }).join();

    sky::Engine engine;
    engine.Frame(0.02f);
    EXPECT_EQ(ran.load(), 0);
    auto* executer = MakeExecuter();
    EXPECT_EQ(MainThreadExecuter::Instance(), executer);
    engine.Frame(0.02f);
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(MainThreadExecuterTest, FailingJobEndsThisFramesDrainingAndTheRestRunLater) {
    sky::Engine engine;
    MakeExecuter();
    std::vector<int> order;
    MainThreadExecuter::Run([&] { order.push_back(0); });
    MainThreadExecuter::Run([] { throw std::runtime_error("boom"); });
    MainThreadExecuter::Run([&] { order.push_back(2); });

    // The first frame runs job 0, logs the exception of the second job and stops, although the
    // limit of 5 is not used up. The failed job is not tried again: the next frame goes straight
    // on to the third.
    sky::LogCapture log;
    engine.Frame(0.02f);
    EXPECT_EQ(order, (std::vector<int>{0}));
    EXPECT_EQ(log.Count(sky::LogLevel::Exception), 1);
    engine.Frame(0.02f);
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
}

TEST_F(MainThreadExecuterTest, SecondExecuterDestroysItselfAndTheFirstSurvivesSceneLoads) {
    sky::Engine::RegisterScene("ExecuterTestEmpty", [] {});
    sky::Engine engine;
    auto* first = MakeExecuter("first");
    // A Ref tests false once its object is destroyed, so it can be checked after the frame where a
    // raw pointer would dangle.
    sky::Ref<sky::SceneObject> second = MakeExecuter("second")->sceneObject();
    engine.Frame(0.02f);
    EXPECT_FALSE(second);
    engine.LoadScene("ExecuterTestEmpty");
    engine.Frame(0.02f);
    EXPECT_EQ(MainThreadExecuter::Instance(), first);

    int ran = 0;
    MainThreadExecuter::Run([&] { ++ran; });
    engine.Frame(0.02f);
    EXPECT_EQ(ran, 1);
}

} // namespace
