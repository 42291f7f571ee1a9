/*
 * Checks how the pool makes, hands out, counts, refills and takes back copies of registered
 * templates. The first take of a template makes its pool with two copies; a take that leaves no
 * vacant copy queues a refill, which only moves on while the engine is stepped. Tests that take
 * many copies in a row without stepping therefore see no refill at all. Counts exist per manager
 * and per pool, and Marker serials and Initable counters show which copy was used and what was
 * done to it. Templates are registered once per suite, while engine and manager are new for each
 * test.
 */
#include "PoolTestSupport.h"

#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using namespace sky;
using pooltest::Initable;
using pooltest::Marker;
using pooltest::Steps;

namespace {

const std::string kPlain = "PoolTest.Plain";
const std::string kInitable = "PoolTest.Initable";
const std::string kTwoInitables = "PoolTest.TwoInitables";

class PoolManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterTemplate(kPlain, [](SceneObject& o) { o.AddComponent<Marker>(); });
        Engine::RegisterTemplate(kInitable, [](SceneObject& o) { o.AddComponent<Initable>(); });
        // Two components of one type with another between them, to show that set-up reaches each
        // of the two exactly once.
        Engine::RegisterTemplate(kTwoInitables, [](SceneObject& o) {
            o.AddComponent<Initable>();
            o.AddComponent<Marker>();
            o.AddComponent<Initable>();
        });
    }
    void SetUp() override {
        pooltest::MakePoolManager();
        pool = &PoolManager::Instance();
        // The refill throttle runs on its first tick; let that pass with nothing queued.
        Steps(engine, 1);
    }

    Engine engine;
    PoolManager* pool = nullptr;
};

TEST_F(PoolManagerTest, FirstTakeMakesTwoCopiesAndHandsOutTheLastOne) {
    SceneObject* copy = pool->GetFromPool(kPlain, {1, 2, 3}, Quat::Euler({0, 90, 0}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), kPlain + "(Clone)");
    EXPECT_EQ(pool->TotalItemsCount, 2);
    EXPECT_EQ(pool->ItemInUseCount, 1);
    EXPECT_EQ(pool->VacantCount(kPlain), 1);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NEAR(glm::distance(copy->transform().position(), Vector3(1, 2, 3)), 0.0f, 1e-4f);

    const PoolManager::PoolConfig* config = pool->FindPool(kPlain);
    ASSERT_NE(config, nullptr);
    SceneObject* wrapper = config->Wrapper();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->name(), kPlain + "_Pool");
    EXPECT_EQ(wrapper->parent(), pool->sceneObject());
    // The copy made first is the one left waiting, inactive under the holder at the origin.
    ASSERT_EQ(wrapper->children().size(), 1u);
    SceneObject* vacant = wrapper->children().front();
    // Serials also count prototypes and copies made by earlier tests, so only their order means
    // anything, not their values.
    EXPECT_LT(vacant->GetComponent<Marker>()->serial, copy->GetComponent<Marker>()->serial);
    EXPECT_FALSE(vacant->activeSelf());
    EXPECT_EQ(vacant->transform().position(), Vec3::zero);
    EXPECT_EQ(config->ItemsInUse(), 1);
    // One copy is still vacant, so no refill is asked for yet; that takes a second take.
    EXPECT_EQ(pool->PendingFillRequests(), 0);
}

TEST_F(PoolManagerTest, EmptyingThePoolQueuesARefillOfThreeServedOnePerTick) {
    pool->GetFromPool(kPlain);
    pool->GetFromPool(kPlain);
    EXPECT_EQ(pool->VacantCount(kPlain), 0);
    // One request stands for all three copies of the refill. It stays queued until the last of
    // them is made.
    EXPECT_EQ(pool->PendingFillRequests(), 1);

    // Half a period in, the next refill tick has not come yet.
    Steps(engine, 15);
    EXPECT_EQ(pool->TotalItemsCount, 2);
    // Each following 0.6 s window holds exactly one tick.
    for (int expected : {3, 4, 5, 5, 5}) {
        // At 0.02 s a step, the windows end 0.9, 1.5 and 2.1 s after the takes, with 3, 4 and 5
        // copies made. The last two windows show that the refill stops at three and does not start
        // again.
        Steps(engine, 30);
        EXPECT_EQ(pool->TotalItemsCount, expected);
    }
    EXPECT_EQ(pool->VacantCount(kPlain), 3);
    EXPECT_EQ(pool->PendingFillRequests(), 0);
}

TEST_F(PoolManagerTest, RefillStandsStillWhileTheGameIsPaused) {
    pool->GetFromPool(kPlain);
    pool->GetFromPool(kPlain);
    Time::SetTimeScale(0.0f);
    // 4 s of steps, enough for several refill ticks if they did not follow the time scale. After
    // the scale goes back to 1, 45 steps (0.9 s) hold a single tick, so the paused time is not
    // made up for.
    Steps(engine, 200);
    EXPECT_EQ(pool->TotalItemsCount, 2);
    Time::SetTimeScale(1.0f);
    Steps(engine, 45);
    EXPECT_EQ(pool->TotalItemsCount, 3);
}

TEST_F(PoolManagerTest, TakeFromAnEmptyPoolMakesExactlyOneCopy) {
    // Makes the pool beforehand with no copies. The take then finds an existing but empty pool and
    // makes just the one it needs, not the two that come with a pool made by a first take.
    pool->InitPoolingPrefab(kPlain, 0);
    EXPECT_EQ(pool->TotalItemsCount, 0);
    SceneObject* copy = pool->GetFromPool(kPlain);
    EXPECT_NE(copy, nullptr);
    EXPECT_EQ(pool->TotalItemsCount, 1);
    EXPECT_EQ(pool->VacantCount(kPlain), 0);
}

TEST_F(PoolManagerTest, LaterPoolCreationIsIgnored) {
    pool->InitPoolingPrefab(kPlain, 2);
    pool->InitPoolingPrefab(kPlain, 5);
    // Still 2: the second call neither tops the pool up to 5 nor adds 5 more.
    EXPECT_EQ(pool->TotalItemsCount, 2);
    EXPECT_EQ(pool->VacantCount(kPlain), 2);
}

TEST_F(PoolManagerTest, PoolsAreKeyedByTheTemplateOfAnObjectOrComponent) {
    SceneObject* proto = engine.FindTemplate(kPlain)->Prototype();
    SceneObject* a = pool->GetFromPool(proto);
    Marker* b = pool->GetFromPool<Marker>(proto->GetComponent<Marker>());
    Marker* c = pool->GetFromPool<Marker>(kPlain);
    ASSERT_TRUE(a && b && c);
    // The prototype object, its component and the template's name all lead to the same pool, so
    // the three takes add up there.
    EXPECT_EQ(pool->FindPool(kPlain)->ItemsInUse(), 3);
    EXPECT_EQ(pool->GetFromPool<Initable>(kPlain), nullptr) << "the copy has no such component";
}

TEST_F(PoolManagerTest, AtTheInUseLimitATakeStillGivesAnObjectAndWarns) {
    for (int i = 0; i < 100; ++i)
        pool->GetFromPool(kPlain);
    EXPECT_EQ(pool->VacantCount(kPlain), 0);
    // Read after the loop, so the check below is about the one extra copy. No step runs in
    // between, so a queued refill cannot add to it.
    const int made = pool->TotalItemsCount;

    LogCapture log;
    SceneObject* extra = pool->GetFromPool(kPlain);
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->activeSelf());
    EXPECT_EQ(pool->TotalItemsCount, made + 1);
    // The limit of 100 does not refuse a take; it only brings the warning. Callers still get a
    // working object as number 101.
    EXPECT_EQ(pool->FindPool(kPlain)->ItemsInUse(), 101);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "PoolManager: pool, named " + kPlain + " exceed maximum object count 100"));
}

TEST_F(PoolManagerTest, ARefillAtTheLimitStaysAtTheHeadAndHoldsBackTheOthers) {
    for (int i = 0; i < 100; ++i)
        pool->GetFromPool(kPlain);
    pool->GetFromPool(kInitable);
    pool->GetFromPool(kInitable);
    // Both pools have been emptied by now, and kPlain's request was queued first. Requests are
    // served from the head, so while kPlain is at its limit kInitable's refill waits behind it.
    const int requests = pool->PendingFillRequests();
    const int made = pool->TotalItemsCount;
    {
        LogCapture log;
        // 2 s, or about three refill ticks. Each finds the head blocked, so neither the copies
        // made nor the queue changes.
        Steps(engine, 100);
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
    }
    EXPECT_EQ(pool->TotalItemsCount, made);
    EXPECT_EQ(pool->PendingFillRequests(), requests);
    // Takes of the held-back pool still grow it at once.
    EXPECT_NE(pool->GetFromPool(kInitable), nullptr);
    EXPECT_EQ(pool->TotalItemsCount, made + 1);
}

TEST_F(PoolManagerTest, InitableComponentsAreInitialisedOnTakeAndDeinitialisedOnReturn) {
    SceneObject* copy = pool->GetFromPool(kTwoInitables, {4, 0, 4}, Quat::Identity());
    auto parts = copy->GetComponents<Initable>();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(pool->FindPool(kTwoInitables)->InitableComponents.size(), 2u);
    for (Initable* p : parts) {
        EXPECT_EQ(p->inits, 1) << "each component once, however many of its type the template has";
        // Init comes after the copy has been placed and activated, so a component may read its
        // position there.
        EXPECT_TRUE(p->activeAtInit);
        EXPECT_EQ(p->positionAtInit, Vector3(4, 0, 4));
        EXPECT_EQ(p->deinits, 0);
    }
    EXPECT_TRUE(pool->ReturnToPool(copy));
    for (Initable* p : parts) {
        EXPECT_EQ(p->deinits, 1);
        // The flag starts out true, so false proves that DeInit ran and found the copy already
        // inactive.
        EXPECT_FALSE(p->activeAtDeInit);
    }
    EXPECT_EQ(pool->ItemInUseCount, 0);
    EXPECT_EQ(copy->parent(), pool->FindPool(kTwoInitables)->Wrapper());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().position(), Vec3::zero);
}

// Refuses to set up a copy while `fail` is on, after the copy's other components have been set up.
struct Failing : sky::Component, IInitable {
    static inline bool fail = false;
    void Init() override {
        if (fail) throw std::runtime_error("Failing copy can't start");
    }
    void DeInit() override {}
};

TEST_F(PoolManagerTest, ACopyWhoseSetUpThrowsGoesBackAndThePoolCarriesOn) {
    const std::string name = "PoolTest.Failing";
    Engine::RegisterTemplate(name, [](SceneObject& o) {
        o.AddComponent<Initable>();
        // Added after Initable, so when this one throws the other has already been set up and must
        // be taken down again.
        o.AddComponent<Failing>();
    });
    LogCapture log;
    Failing::fail = true;
    // The exception does not reach the caller: it is logged and the take answers null. Callers
    // have to check for that.
    EXPECT_EQ(pool->GetFromPool(name), nullptr);
    Failing::fail = false;
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Failing copy can't start"));
    EXPECT_EQ(pool->ItemInUseCount, 0);
    EXPECT_EQ(pool->FindPool(name)->ItemsInUse(), 0);
    // The first take made two copies and the failed one went back, so both are vacant.
    EXPECT_EQ(pool->VacantCount(name), 2);
    // The copy was taken down as it went back, and the next take works.
    SceneObject* copy = pool->GetFromPool(name);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Initable>()->deinits, 1);
    // The failed copy went back last and so is handed out again: one Init from the failed take,
    // one from this take, with a DeInit between them.
    EXPECT_EQ(copy->GetComponent<Initable>()->inits, 2);
    EXPECT_EQ(pool->ItemInUseCount, 1);
}

TEST_F(PoolManagerTest, ReturnAnswersByWhatTheObjectIs) {
    SceneObject* inUse = pool->GetFromPool(kPlain);
    SceneObject* vacant = pool->FindPool(kPlain)->Wrapper()->children().front();
    SceneObject* stranger = SceneObject::Create("Stranger");
    struct Case {
        const char* what;
        SceneObject* object;
        bool expected;
        int vacantAfter;
    };
    // The rows share one pool and run in order. Only the fourth changes anything, raising the
    // vacant count from 1 to 2; the fifth returns the same object again, is answered with true and
    // leaves the count at 2.
    for (const Case& c : {Case{"vacant copy", vacant, true, 1}, Case{"never pooled", stranger, false, 1},
                          Case{"nothing", nullptr, false, 1}, Case{"in use", inUse, true, 2},
                          Case{"returned twice", inUse, true, 2}}) {
        EXPECT_EQ(pool->ReturnToPool(c.object), c.expected) << c.what;
        EXPECT_EQ(pool->VacantCount(kPlain), c.vacantAfter) << c.what;
    }
    EXPECT_EQ(pool->ItemInUseCount, 0);
    EXPECT_TRUE(stranger->activeSelf());
}

TEST_F(PoolManagerTest, PrefabOfAnswersOnlyForCopiesInUse) {
    SceneObject* copy = pool->GetFromPool(kPlain);
    EXPECT_EQ(pool->PrefabOf(copy), engine.FindTemplate(kPlain));
    SceneObject* vacant = pool->FindPool(kPlain)->Wrapper()->children().front();
    EXPECT_EQ(pool->PrefabOf(vacant), nullptr);
    pool->ReturnToPool(copy);
    EXPECT_EQ(pool->PrefabOf(copy), nullptr);
}

TEST_F(PoolManagerTest, GetItemInUseFillsTheCallersArrayInTakingOrder) {
    std::vector<Marker*> taken;
    for (int i = 0; i < 10; ++i)
        taken.push_back(pool->GetFromPool<Marker>(kPlain));
    pool->GetFromPool(kInitable); // in use, but without the component asked for
    std::array<Marker*, 4> items{};
    // Eleven copies are in use but the array holds four, so the call stops at its size and answers
    // how many it filled in.
    EXPECT_EQ(pool->GetItemInUse<Marker>(items), 4);
    EXPECT_EQ(std::vector<Marker*>(items.begin(), items.end()),
              std::vector<Marker*>(taken.begin(), taken.begin() + 4));

    pool->ReturnToPool(taken[1]);
    std::array<Initable*, 4> initables{};
    EXPECT_EQ(pool->GetItemInUse<Initable>(initables), 1);
    std::array<Marker*, 16> all{};
    EXPECT_EQ(pool->GetItemInUse<Marker>(all), 9);
    // Ten Marker copies less the returned one make 9. The others move up without changing order,
    // so the third taken is now second.
    EXPECT_EQ(all[1], taken[2]);
}

TEST_F(PoolManagerTest, AuthoringAndLookupMistakesFailWithTheirMessages) {
    SceneObject* copy = pool->GetFromPool(kPlain);
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // Each call is wrapped in a lambda so that it throws inside the try below and not while the
    // table is built. The second case shows that GetFromPoolNotInitable needs an existing pool,
    // where GetFromPool makes one.
    const std::vector<Case> cases = {
        {"a spawned copy as template", [&] { pool->InitPoolingPrefab(copy); },
         "Prefab based objects are only allowed"},
        {"a take from a pool never made", [&] { pool->GetFromPoolNotInitable("Nope", {}, Quat::Identity()); },
         "No such pool named Nope"},
        {"a template never registered", [&] { pool->GetFromPool("PoolTest.Missing"); },
         "No template named PoolTest.Missing"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": nothing thrown";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST_F(PoolManagerTest, DebugListingRecordsCopiesInUseEveryTenSeconds) {
    pool->IsDebug = true;
    SceneObject* a = pool->GetFromPool(kPlain);
    pool->GetFromPool(kPlain);
    // Taken and returned straight away, so this copy must not show up in the listing.
    pool->ReturnToPool(pool->GetFromPool(kInitable));
    EXPECT_TRUE(pool->DebugArray.empty());
    const bool showDebugs = GameManager::ShowDebugs;
    GameManager::ShowDebugs = true;
    LogCapture log;
    // 510 steps are 10.2 s, just past one listing period, so exactly one Info entry is expected.
    Steps(engine, 510);
    // The flag is static and would carry over to other tests. It is put back before the ASSERT
    // lines, which leave the test when they fail.
    GameManager::ShowDebugs = showDebugs;
    ASSERT_EQ(pool->DebugArray.size(), 2u);
    EXPECT_EQ(pool->DebugArray.front().Get(), a);
    ASSERT_EQ(log.Count(LogLevel::Info), 1);
    EXPECT_NE(log.entries().front().text.find(kPlain + "(Clone)"), std::string::npos);
}

// Uses its own engine instead of the fixture, whose SetUp would already have made a manager.
TEST(PoolManagerInstanceTest, FailsWithoutALiveManager) {
    Engine engine;
    EXPECT_FALSE(PoolManager::HasInstance());
    try {
        PoolManager::Instance();
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "PoolManager is not initialized");
    }
    SceneObject* holder = pooltest::MakePoolManager();
    EXPECT_TRUE(PoolManager::HasInstance());
    // A second manager does not replace the first.
    SceneObject::Create("Second")->AddComponent<PoolManager>();
    EXPECT_EQ(PoolManager::Instance().sceneObject(), holder);
    engine.DestroyImmediate(holder);
    // The second manager was never destroyed, yet it does not step in when the first one goes.
    EXPECT_FALSE(PoolManager::HasInstance());
}

} // namespace

namespace {

// A copy remembers its initable components between takes; a component added or removed meanwhile is
// found or forgotten.
TEST_F(PoolManagerTest, InitablesFollowComponentsAddedOrRemovedBetweenTakes) {
    SceneObject* copy = pool->GetFromPool(kInitable);
    Initable* first = copy->GetComponent<Initable>();
    // Added while the copy is in use, so it missed this take's Init; the return still takes it
    // down, and its first Init comes with the next take.
    Initable* added = copy->AddComponent<Initable>();
    pool->ReturnToPool(copy);
    EXPECT_EQ(first->deinits, 1);
    EXPECT_EQ(added->deinits, 1);

    ASSERT_EQ(pool->GetFromPool(kInitable), copy);
    EXPECT_EQ(first->inits, 2);
    EXPECT_EQ(added->inits, 1);
    // Destroyed while the copy is in use. The return and the take that follow must pass over it
    // and still reach the other component.
    engine.DestroyImmediate(first);
    pool->ReturnToPool(copy);
    EXPECT_EQ(added->deinits, 2);
    ASSERT_EQ(pool->GetFromPool(kInitable), copy);
    EXPECT_EQ(added->inits, 2);
}

} // namespace
