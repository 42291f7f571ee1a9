/*
 * Checks the simulated device and application state, and the pool that runs tasks on worker
 * threads. Device overrides and application events are static and outlive a single test, so the
 * fixture resets them on both sides of each device test. The pool test needs none of that state
 * and stands alone, waiting for the pool to go idle before it reads its counters.
 */
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/tasks/TaskPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace sky;

namespace {

struct DeviceFixture : ::testing::Test {
    void SetUp() override { Device::Reset(); }
    // The handlers added in the tests capture local variables by reference, so they must be
    // removed before a later test can raise the same events.
    void TearDown() override {
        Device::Reset();
        Application::focusChanged().Clear();
        Application::pauseChanged().Clear();
        Application::quitting().Clear();
    }
};

TEST_F(DeviceFixture, MachineValuesAndOverrides) {
    EXPECT_GT(DeviceInfo::systemMemorySize(), 0);
    EXPECT_GE(DeviceInfo::processorCount(), 1);
    EXPECT_FALSE(Application::isMobilePlatform());

    struct Case {
        const char* name;
        const char* value;
        bool accepted;
    };
    // Order matters: the bad values for memory and platform come after good ones, so the checks
    // below also show that a refused override leaves the earlier value alone. Memory stays 1024
    // after "lots" and "-5".
    const Case cases[] = {
        {"memory", "1024", true},       {"memory", "lots", false},         {"memory", "-5", false},
        {"processors", "8", true},      {"api-level", "26", true},         {"platform", "android", true},
        {"platform", "toaster", false}, {"network", "none", true},         {"development", "yes", true},
        {"image-effects", "0", true},   {"background-ok", "maybe", false}, {"data-path", "/tmp/sky", true},
        {"unknown", "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::Override(c.name, c.value), c.accepted) << c.name << "=" << c.value;
    EXPECT_EQ(DeviceInfo::systemMemorySize(), 1024);
    EXPECT_EQ(DeviceInfo::processorCount(), 8);
    EXPECT_EQ(DeviceInfo::operatingSystemApiLevel(), 26);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Application::isDevelopmentBuild());
    EXPECT_FALSE(DeviceInfo::supportsImageEffects());
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/sky");

    Device::Reset();
    EXPECT_NE(DeviceInfo::systemMemorySize(), 1024);
    EXPECT_NE(Application::persistentDataPath(), "/tmp/sky");
}

TEST_F(DeviceFixture, BackgroundFocusAndQuitEvents) {
    // Collects the events in the order they arrive. Going to the background gives blur then pause,
    // and coming back undoes them in reverse: resume, then focus.
    std::vector<std::string> events;
    Application::focusChanged().Add([&](bool f) { events.push_back(f ? "focus" : "blur"); });
    Application::pauseChanged().Add([&](bool p) { events.push_back(p ? "pause" : "resume"); });
    Application::quitting().Add([&] { events.push_back("quit"); });

    EXPECT_TRUE(Application::SendToBackground());
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(Application::isFocused());
    Application::ReturnToForeground();
    // With this switched off the request fails, focus stays and no event is raised, so the list
    // gains nothing here.
    Device::profile().sendToBackgroundSucceeds = false;
    EXPECT_FALSE(Application::SendToBackground());
    EXPECT_TRUE(Application::isFocused());
    Application::Quit();
    // A second request adds no second "quit" to the list.
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(events, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST_F(DeviceFixture, LinksAreRecordedNotOpened) {
    LogCapture log;
    Application::OpenURL("https://example.invalid/privacy");
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs()[0], "https://example.invalid/privacy");
}

TEST(TaskPoolTest, RunsOnWorkerThreadsAndSurvivesAThrowingTask) {
    LogCapture log;
    EXPECT_GE(TaskPool::workerCount(), 2);
    std::atomic<int> done{0};
    // Starts true and can only be cleared, so the order in which the tasks finish doesn't matter.
    std::atomic<bool> offMainThread{true};
    auto main = std::this_thread::get_id();
    // True means the task was accepted. The exception comes up later on a worker, ends up in the
    // log and doesn't stop the 20 tasks that follow.
    EXPECT_TRUE(TaskPool::Run([] { throw std::runtime_error("task failed"); }));
    for (int i = 0; i < 20; ++i)
        TaskPool::Run([&] {
            if (std::this_thread::get_id() == main) offMainThread = false;
            ++done;
        });
    EXPECT_FALSE(TaskPool::Run(nullptr));
    // Must come before the counters are read, and before this function returns, because the tasks
    // hold references to its locals.
    TaskPool::WaitIdle();
    EXPECT_EQ(done.load(), 20);
    EXPECT_TRUE(offMainThread.load());
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "task failed"));
}

} // namespace
