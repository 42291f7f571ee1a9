/*
 * Checks callbacks that run just before a pooled object goes back, and returns that wait for a
 * delay. Tests take a copy, attach callbacks or schedule its return, then return it or step the
 * engine and look at the result. Callbacks report through the shared g_calls list, so its order is
 * the order they ran in; SetUp empties it because it outlives a single test. Several tests rely on
 * the next take handing out the copy returned last.
 */
#include "PoolTestSupport.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace sky;
using pooltest::Marker;
using pooltest::Steps;

namespace {

const std::string kItem = "PoolTest.CallbackItem";

std::vector<std::string> g_calls;

struct Owner : Component {
    std::string id;
    void OnReturn(SceneObject*) { g_calls.push_back(id); }
    void OnOtherReturn(SceneObject*) { g_calls.push_back(id + ".other"); }
};

class PoolCallbacksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterTemplate(kItem, [](SceneObject& o) { o.AddComponent<Marker>(); });
    }
    void SetUp() override {
        g_calls.clear();
        pooltest::MakePoolManager();
        pool = &PoolManager::Instance();
        Steps(engine, 1);
    }
    Owner* MakeOwner(const std::string& id) {
        auto* o = SceneObject::Create("Owner " + id)->AddComponent<Owner>();
        o->id = id;
        return o;
    }

    Engine engine;
    PoolManager* pool = nullptr;
};

TEST_F(PoolCallbacksTest, CallbacksRunLastAddedFirstOnceAndEqualOnesAreKeptOnce) {
    SceneObject* copy = pool->GetFromPool(kItem);
    Owner* a = MakeOwner("a");
    Owner* b = MakeOwner("b");
    using PE = PoolEventProcessor::PoolEvent;
    PE lambda([](SceneObject* o) { g_calls.push_back("lambda:" + o->name()); });

    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, PE::Of(a, &Owner::OnReturn)));
    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, PE::Of(b, &Owner::OnReturn)));
    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, PE::Of(a, &Owner::OnReturn)));      // equal: kept once
    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, PE::Of(a, &Owner::OnOtherReturn))); // other operation
    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, lambda));
    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, lambda)); // the same callback again
    EXPECT_TRUE(pool->AddBeforeReturnEvent(copy, PE([](SceneObject*) { g_calls.push_back("fresh"); })));
    // Seven calls, two of them repeating an earlier callback, leave five. The repeats still answer
    // true.
    EXPECT_EQ(pool->EventProcessor().EventCount(copy), 5);

    pool->ReturnToPool(copy);
    // They were added as a, b, a.other, lambda, fresh, and run backwards. Adding a again did not
    // move it: it kept its first place and so runs last, after b.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"fresh", "lambda:" + kItem + "(Clone)", "a.other", "b", "a"}));

    // Used for one return only.
    g_calls.clear();
    SceneObject* again = pool->GetFromPool(kItem);
    // Has to be the same object: with another copy, an empty g_calls would not show that the old
    // callbacks are gone.
    ASSERT_EQ(again, copy);
    pool->ReturnToPool(again);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(PoolCallbacksTest, CallbacksSeeTheObjectStillActiveAndInUse) {
    SceneObject* copy = pool->GetFromPool(kItem);
    // Both start false, so a callback that never ran fails the test too.
    bool active = false, inUse = false;
    pool->AddBeforeReturnEvent(copy, PoolEventProcessor::PoolEvent([&](SceneObject* o) {
                                   active = o->activeSelf();
                                   inUse = pool->IsInUse(o);
                               }));
    pool->ReturnToPool(copy);
    EXPECT_TRUE(active);
    EXPECT_TRUE(inUse);
}

TEST_F(PoolCallbacksTest, RegisteringNeedsAnObjectInUse) {
    SceneObject* copy = pool->GetFromPool(kItem);
    pool->ReturnToPool(copy);
    auto noop = PoolEventProcessor::PoolEvent([](SceneObject*) {});
    EXPECT_FALSE(pool->AddBeforeReturnEvent(copy, noop));
    EXPECT_FALSE(pool->AddBeforeReturnEvent(SceneObject::Create("Stranger"), noop));
    EXPECT_FALSE(pool->AddBeforeReturnEvent(static_cast<SceneObject*>(nullptr), noop));
}

TEST_F(PoolCallbacksTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    SceneObject* copy = pool->GetFromPool(kItem);
    using PE = PoolEventProcessor::PoolEvent;
    pool->AddBeforeReturnEvent(copy, PE([](SceneObject*) { g_calls.push_back("first"); }));
    // Added in the middle, so one callback runs before the throw and one after it.
    pool->AddBeforeReturnEvent(copy,
                               PE([](SceneObject*) -> void { throw std::runtime_error("link broke"); }));
    pool->AddBeforeReturnEvent(copy, PE([](SceneObject*) { g_calls.push_back("last"); }));
    LogCapture log;
    EXPECT_TRUE(pool->ReturnToPool(copy));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"last", "first"}));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // rfind from position 0 matches only at the start: the entry must open with the exception's
    // text and a line break.
    EXPECT_EQ(log.entries().front().text.rfind("link broke\n", 0), 0u);
    EXPECT_FALSE(pool->IsInUse(copy));
}

TEST_F(PoolCallbacksTest, ACallbackOfADestroyedOwnerIsSkipped) {
    SceneObject* copy = pool->GetFromPool(kItem);
    Owner* a = MakeOwner("a");
    pool->AddBeforeReturnEvent(copy, PoolEventProcessor::PoolEvent::Of(a, &Owner::OnReturn));
    // Destroys the owner at once, without a step, so the return below meets a callback whose
    // target is gone.
    engine.DestroyImmediate(a->sceneObject());
    pool->ReturnToPool(copy);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(PoolCallbacksTest, AReturnFromInsideItsOwnCallbackIsIgnored) {
    SceneObject* copy = pool->GetFromPool(kItem);
    bool nested = false;
    pool->AddBeforeReturnEvent(
        copy, PoolEventProcessor::PoolEvent([&](SceneObject* o) { nested = pool->ReturnToPool(o); }));
    EXPECT_TRUE(pool->ReturnToPool(copy));
    EXPECT_TRUE(nested);
    EXPECT_EQ(pool->ItemInUseCount, 0);
    // The first take made two copies, so the spare and this one give 2. If the nested return had
    // been carried out as well, the copy would be listed twice and the count would be 3.
    EXPECT_EQ(pool->VacantCount(kItem), 2);
    // Two takes hand out two different copies: the returned one sits in the vacant list once.
    SceneObject* first = pool->GetFromPool(kItem);
    SceneObject* second = pool->GetFromPool(kItem);
    EXPECT_NE(first, second);
}

TEST_F(PoolCallbacksTest, DelayedReturnHappensAfterTheDelayOfGameTime) {
    SceneObject* copy = pool->GetFromPool(kItem);
    EXPECT_TRUE(pool->ReturnToPoolWithDelay(copy, 1.0f));
    // A step is 0.02 s: 45 make 0.9 s, short of the 1 s delay, and 10 more bring it to 1.1 s.
    Steps(engine, 45);
    EXPECT_TRUE(pool->IsInUse(copy));
    Steps(engine, 10);
    EXPECT_FALSE(pool->IsInUse(copy));
    EXPECT_EQ(pool->ItemInUseCount, 0);
}

TEST_F(PoolCallbacksTest, DelayedReturnOfAnObjectNotInUseSchedulesNothing) {
    SceneObject* copy = pool->GetFromPool(kItem);
    pool->ReturnToPool(copy);
    // A pending delayed return would add a routine, so an unchanged count shows that refused calls
    // leave nothing waiting.
    const size_t routines = engine.routineCount();
    EXPECT_FALSE(pool->ReturnToPoolWithDelay(copy, 0.5f));
    EXPECT_FALSE(pool->ReturnToPoolWithDelay(SceneObject::Create("Stranger"), 0.5f));
    EXPECT_EQ(engine.routineCount(), routines);
}

TEST_F(PoolCallbacksTest, DelayedReturnLeavesALaterTakeOfTheSameCopyAlone) {
    SceneObject* copy = pool->GetFromPool(kItem);
    // Still pending when the copy is returned by hand and taken again. Both takes share one
    // pointer, so the pointer alone cannot tell which take the delayed return belongs to.
    pool->ReturnToPoolWithDelay(copy, 0.5f);
    pool->ReturnToPool(copy);
    SceneObject* again = pool->GetFromPool(kItem);
    ASSERT_EQ(again, copy) << "the last vacant copy is handed out";
    Steps(engine, 50);
    EXPECT_TRUE(pool->IsInUse(again));
    // A delayed return made for the new take still works.
    EXPECT_TRUE(pool->ReturnToPoolWithDelay(again, 0.5f));
    Steps(engine, 30);
    EXPECT_FALSE(pool->IsInUse(again));
}

} // namespace
