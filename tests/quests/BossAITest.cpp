// A boss's state graph: transitions in order, the decisions and actions on a boss, its weapons and shots.

#include "character/PlayerInteractionsManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "quests/AIGraph.h"
#include "quests/BossActions.h"
#include "quests/BossAnimationController.h"
#include "quests/BossDecisions.h"
#include "quests/BossHitEntity.h"
#include "quests/BossManager.h"
#include "quests/BossMovment.h"
#include "quests/BossShooting.h"
#include "quests/BossShots.h"
#include "quests/StateController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Game::Mission::Boss;
using sky::SceneObject;
using sky::Vector3;

namespace {

// A decision the test answers, counting how often it was asked.
class Scripted : public AI::Decision {
public:
    // Static because the graph builds its own instance through the registered factory, out of the
    // test's reach. SetUp resets both members, or a count would carry over into the next test.
    static inline int asked = 0;
    static inline bool answer = false;
    bool Decide(StateController&) override {
        ++asked;
        return answer;
    }
};

// Seconds per frame for Frames. Sums of 0.1 are not exact in binary, so a test that compares the
// clock for equality steps the engine by 0.125 itself.
constexpr float kFrame = 0.1f;

// Sets up a boss with its components and a hero in a new engine for each test, but leaves the AI
// off. Think supplies a graph and starts it; tests about a missing or refused set-up do without
// Think. The raw pointers refer to objects of the engine and are invalid once TearDown has reset
// it.
class BossTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store goes in before the engine is made and is taken out after it is gone, so
        // objects of the engine find it at any point of their life.
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        engine = std::make_unique<sky::Engine>();
        // Has to precede any LoadGraph whose JSON names the type, because the factory is looked up
        // by this string.
        AI::AIAsset::RegisterType("Scripted", [] { return std::make_shared<Scripted>(); });
        Scripted::asked = 0;
        Scripted::answer = false;
        sky::Engine::RegisterTemplate("Test.SmashShot", [](SceneObject& o) { o.AddComponent<SmashShot>(); });
        // The long lifetime keeps the ring's shots in the scene until the test counts them, 2.5 s
        // after the launch.
        sky::Engine::RegisterTemplate(
            "Test.LongShot", [](SceneObject& o) { o.AddComponent<SmashShot>()->m_MaxLifeTime = 100.0f; });

        boss = SceneObject::Create("Boss");
        entity = boss->AddComponent<BossHitEntity>();
        animation = boss->AddComponent<BossAnimationController>();
        movement = boss->AddComponent<BossMovment>();
        shooting = boss->AddComponent<BossShooting>();
        brain = boss->AddComponent<StateController>();
        manager = boss->AddComponent<BossManager>();
        // Set before Setup, which makes it the boss's maximum and current health.
        manager->m_HitEntityConfig.m_BaseHp = 200.0f;

        hero = SceneObject::Create("Hero");
        hero->SetTag("Player");
        heroEntity = hero->AddComponent<HitEntity>();
        // Enough to outlive the smashes of 100, so that health differences can be read off
        // exactly.
        heroEntity->Health->Max = heroEntity->Health->Current = 1000.0f;
        hero->AddComponent<sky::SphereCollider>()->SetRadius(0.5f);
        PlayerInteractionsManager* interactions =
            SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        interactions->SetPlayer(heroEntity);
        Frames(1);
    }
    void TearDown() override {
        engine.reset();
        sky::Prefs::Use(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(kFrame);
    }
    // Loads the graph and starts the AI.
    void Think(const std::string& json) {
        graph = std::make_shared<AI::AIGraph>();
        graph->LoadGraph(sky::Json::Parse(json));
        brain->m_AiGragh = graph;
        // Setup comes after the graph is assigned, since it checks the graph's attacks and starts
        // the AI in the graph's start state. The three points are the ones that patrol and walk
        // actions index as 0 to 2.
        manager->Setup({{{0, 0, 10}, {}}, {{10, 0, 10}, {}}, {{10, 0, 0}, {}}});
    }
    // A node that is not a State gives nullptr because of the dynamic_cast.
    AI::State* StateNamed(const std::string& name) const {
        return dynamic_cast<AI::State*>(graph->FindNode(name));
    }
    // The pointer does not own the asset, so the graph must outlive its use.
    template <class T> T* Asset(const std::string& name) const { return graph->Asset<T>(name).get(); }

    std::unique_ptr<sky::Engine> engine;
    SceneObject* boss = nullptr;
    BossHitEntity* entity = nullptr;
    BossAnimationController* animation = nullptr;
    BossMovment* movement = nullptr;
    BossShooting* shooting = nullptr;
    StateController* brain = nullptr;
    BossManager* manager = nullptr;
    SceneObject* hero = nullptr;
    HitEntity* heroEntity = nullptr;
    std::shared_ptr<AI::AIGraph> graph;
};

// Idle asks its scripted decision (going nowhere), then its clock; two transitions of Busy could both fire.
const char* kTimedGraph = R"({"fields":{"startState":"Idle","assets":[
   {"name":"Ask","type":"Scripted"},{"name":"TwoSeconds","type":"TimeOverStateDesition","time":2},
   {"name":"Always","type":"TimeOverStateDesition","time":-1}]},
 "nodes":[
  {"name":"Idle","type":"State","ports":[{"name":"ask","direction":"output","type":"State.Connection"},
     {"name":"over","direction":"output","type":"State.Connection"}],
   "fields":{"transitions":[{"decision":"Ask","truePortName":"ask","falsePortName":"ask"},
                            {"decision":"TwoSeconds","truePortName":"over","falsePortName":"none"}]}},
  {"name":"Busy","type":"State","ports":[{"name":"first","direction":"output","type":"State.Connection"},
     {"name":"second","direction":"output","type":"State.Connection"}],
   "fields":{"transitions":[{"decision":"Always","truePortName":"first"},{"decision":"Always","truePortName":"second"}]}},
  {"name":"Done","type":"State"}],
 "connections":[{"from":"Idle","output":"over","to":"Busy","input":"enter"},
                {"from":"Busy","output":"first","to":"Done","input":"enter"},
                {"from":"Busy","output":"second","to":"Idle","input":"enter"}]})";

TEST_F(BossTest, TransitionsAreTriedInOrderAndTheFirstThatChoosesAStateWins) {
    Think(kTimedGraph);
    AI::State* idle = StateNamed("Idle");
    ASSERT_EQ(brain->currentState(), idle);
    EXPECT_EQ(idle->transitions[1].trueState, StateNamed("Busy"));
    EXPECT_EQ(idle->transitions[1].falseState, nullptr); // no such port: nothing to resolve
    EXPECT_TRUE(brain->aiActive);

    // Until 2 s have passed the clock answers false (no state) and Idle stays, its clock running; the
    // unconnected first transition is still asked every frame. (Eighths of a second add up exactly.)
    for (int i = 0; i < 16; ++i) engine->Frame(0.125f);
    // Sixteen steps of 0.125 make exactly 2.0 and Idle still holds, so the clock has to exceed its
    // time, not just reach it. The next frame makes 2.125 and the state changes.
    EXPECT_EQ(brain->currentState(), idle);
    EXPECT_EQ(brain->stateTimeElapsed, 2.0f);
    // Asked once in each of the 16 frames. The frame run in SetUp does not count, because the AI
    // had not been started then.
    EXPECT_EQ(Scripted::asked, 16);
    engine->Frame(0.125f);
    EXPECT_EQ(brain->currentState(), StateNamed("Busy"));
    // Entering a state sets its clock back to 0, so times in the graph count from the entry.
    EXPECT_EQ(brain->stateTimeElapsed, 0.0f);
    // A time of -1 lies below any elapsed time, so Busy can be left on its first frame. Its
    // transitions lead to different states, Done and Idle, so the state reached tells which one
    // won.
    Frames(1); // both transitions would fire: only the first does
    EXPECT_EQ(brain->currentState(), StateNamed("Done"));

    // A connection made or removed resolves the transitions again.
    idle->GetOutputPort("over")->ClearConnections();
    EXPECT_EQ(idle->transitions[1].trueState, nullptr);
    ASSERT_TRUE(idle->GetOutputPort("ask")->Connect(*StateNamed("Done")->enter()));
    // Idle's first transition names the port "ask" for both answers, so one connection fills both
    // states.
    EXPECT_EQ(idle->transitions[0].trueState, StateNamed("Done"));
    EXPECT_EQ(idle->transitions[0].falseState, StateNamed("Done"));
}

TEST_F(BossTest, AStartStateIsRequiredAndTheAIStaysOffUntilSetUp) {
    auto empty = std::make_shared<AI::AIGraph>();
    EXPECT_THROW(empty->LoadGraph(sky::Json::Parse(R"({"nodes":[{"name":"A","type":"State"}]})")),
                 sky::GraphError);
    // The start state exists this time, so it is the action naming no asset that makes the load
    // fail.
    EXPECT_THROW(empty->LoadGraph(sky::Json::Parse(
                     R"({"fields":{"startState":"A"},"nodes":[{"name":"A","type":"State",
                         "fields":{"actions":["Missing"]}}]})")),
                 sky::GraphError);
    // The graph is only assigned and Setup is not called, so frames may pass without a state being
    // entered or the clock running.
    brain->m_AiGragh = empty;
    Frames(3);
    EXPECT_FALSE(brain->aiActive);
    EXPECT_EQ(brain->currentState(), nullptr);
    EXPECT_EQ(brain->stateTimeElapsed, 0.0f);
}

TEST_F(BossTest, DecisionsAnswerFromTheBossAndItsTarget) {
    Think(R"({"fields":{"startState":"S","assets":[
       {"name":"Hurt","type":"FullHealthDecision"},{"name":"Low","type":"HealthLowerThanDecision","value":0.5},
       {"name":"Near","type":"RangeDecision","range":10},{"name":"There","type":"ActiveStateDecision"},
       {"name":"Hit","type":"OnHitDecision"},{"name":"Scan","type":"ScanDecision"},
       {"name":"Pick","type":"SelectPlayerTransformDecision"}]},
     "nodes":[{"name":"S","type":"State"}]})");
    EXPECT_EQ(entity->Health->Max, 200.0f);
    EXPECT_EQ(entity->Health->Current, 200.0f);
    // Asks the decision directly with the boss's controller, without waiting for a transition to
    // do it.
    auto decide = [&](const char* name) { return Asset<AI::Decision>(name)->Decide(*brain); };
    // The type is called FullHealthDecision but answers the reverse: false at full health, true
    // once damage has landed.
    EXPECT_FALSE(decide("Hurt"));
    EXPECT_FALSE(decide("Low"));
    EXPECT_FALSE(decide("Near")); // no target yet
    EXPECT_FALSE(decide("There"));
    EXPECT_FALSE(decide("Pick"));

    // The hero hits the boss from 12 away: hurt, just hit, not low; the tracker hands him to the AI.
    hero->transform().SetPosition({0, 0, 12});
    // 60 off 200 leaves 140, a share of 0.7, which is still above the 0.5 of "Low".
    entity->OnHit(DamageType::Bullet, heroEntity, 60.0f, Vector3(0), Vector3(0));
    EXPECT_TRUE(decide("Hurt"));
    EXPECT_TRUE(decide("Hit"));
    EXPECT_FALSE(decide("Low"));
    // The hit records where the attacker stood, which the scan later turns toward.
    EXPECT_EQ(entity->m_ChaserPosition, Vector3(0, 0, 12));
    auto* tracker = SceneObject::Create("Tracker");
    // The tracker hands its object to the decision when it is enabled, so it stays off until the
    // decision is assigned. Adding it to an active object would enable it with nothing to report
    // to.
    tracker->SetActive(false);
    tracker->transform().SetParent(&hero->transform(), false);
    tracker->AddComponent<PlayerTransformTracker>()->m_PlayerTransformDecision =
        graph->Asset<AI::SelectPlayerTransformDecision>("Pick");
    tracker->SetActive(true);
    EXPECT_TRUE(decide("Pick"));
    // The target is the object carrying the tracker, not its parent, so the test sets the hero as
    // target itself for the range checks.
    EXPECT_EQ(brain->chaseTarget.Get(), tracker);
    brain->chaseTarget = hero;
    EXPECT_TRUE(decide("There"));
    // The hero is still 12 away and the range is 10; at 9, below, he counts as near.
    EXPECT_FALSE(decide("Near"));
    hero->transform().SetPosition({0, 0, 9});
    EXPECT_TRUE(decide("Near"));
    hero->SetActive(false);
    // A target that is set but inactive counts as not there.
    EXPECT_FALSE(decide("There"));
    hero->SetActive(true);

    // A hit without an attacker hurts but leaves the last hit alone; hits age out after their window.
    Frames(3);
    // The 0.3 s that passed outlast the window for a recent hit, while the damage itself remains.
    EXPECT_FALSE(decide("Hit"));
    entity->OnHit(DamageType::Bullet, nullptr, 50.0f, Vector3(0), Vector3(0));
    EXPECT_FALSE(decide("Hit"));
    // 140 less 50 is 90, a share of 0.45, now under 0.5.
    EXPECT_TRUE(decide("Low"));

    // The scan turns toward the last attacker and answers once the search has lasted 4 s.
    brain->stateTimeElapsed = 3.9f;
    EXPECT_FALSE(decide("Scan"));
    // The bound is inclusive here: exactly 4.0 is enough, unlike the clock of
    // TimeOverStateDesition, which must be exceeded.
    brain->stateTimeElapsed = 4.0f;
    EXPECT_TRUE(decide("Scan"));
}

TEST_F(BossTest, LookingFindsOnlyWhatIsTaggedPlayer) {
    Think(R"({"fields":{"startState":"S","assets":[{"name":"Look","type":"LookDecision"}]},
             "nodes":[{"name":"S","type":"State"}]})");
    auto* look = Asset<AI::LookDecision>("Look");
    auto* crate = SceneObject::Create("Crate");
    crate->AddComponent<sky::BoxCollider>()->SetSize({2, 2, 2});
    // A cube of 2 centred at 5 fills the line from 4 to 6, between the boss at the origin and the
    // hero at 20.
    crate->transform().SetPosition({0, 0, 5});
    hero->transform().SetPosition({0, 0, 20});
    brain->chaseTarget = nullptr;
    // The frame lets physics take in the moved objects before the look is cast.
    Frames(1);
    // The look stops at the first thing it meets. The crate has no player tag, so the hero behind
    // it is not found and no target is set.
    EXPECT_FALSE(look->Decide(*brain));
    EXPECT_EQ(brain->chaseTarget.Get(), nullptr);
    crate->SetActive(false);
    Frames(1);
    EXPECT_TRUE(look->Decide(*brain));
    EXPECT_EQ(brain->chaseTarget.Get(), hero);
    hero->transform().SetPosition({0, 0, 45}); // beyond the 40 m look range
    Frames(1);
    EXPECT_FALSE(look->Decide(*brain));
}

TEST_F(BossTest, PatrolAdvancesOnlyWhenThePointIsReachedAndWalkToPointPicksOne) {
    Think(R"({"fields":{"startState":"S","assets":[{"name":"Patrol","type":"PatrolAction"},
                {"name":"Walk","type":"WalkToPoint","indexLevelPoint":2}]},
             "nodes":[{"name":"S","type":"State"}]})");
    // This test bakes no floor, so the agent never gets a path. Patrolling is judged only by
    // whether the agent counts as arrived.
    auto* agent = boss->AddComponent<sky::NavigationAgent>();
    movement->m_NavMeshAgent = agent;
    auto* patrol = Asset<AI::Action>("Patrol");
    // Without a path the agent has nothing left to walk; within a stopping distance of 0 it never arrives.
    patrol->Act(*brain);
    EXPECT_EQ(brain->nextWayPoint, 0);
    // With nothing left to walk, any positive stopping distance counts as arrived, so the point
    // advances on each call below.
    agent->stoppingDistance = 1.0f;
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        patrol->Act(*brain);
        visited.push_back(brain->nextWayPoint);
    }
    // Three points, so the index goes 1, 2 and wraps to 0 before reaching 1 again.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
    Asset<AI::Action>("Walk")->Act(*brain);
    // The patrol had left the index at 1; the action sets its own indexLevelPoint whatever came
    // before.
    EXPECT_EQ(brain->nextWayPoint, 2);
}

TEST_F(BossTest, AnAttackTurnsToTheTargetAndTheReleaseSmashesAHeroWithinFive) {
    auto* smash = boss->AddComponent<Smash>();
    smash->weaponAnimationClip = sky::AnimationClip::Create("Smash", 1.0f);
    smash->weaponShotClip = sky::AudioClip::Create("SmashShot", 0.5f);
    smash->m_ShotPrefab = "Test.SmashShot";
    // The weapons must be in place before Think, because Setup checks the attack's indexWeapon
    // against this list.
    shooting->weapons = {sky::Ref<BossWeapon>(smash)};
    Think(R"({"fields":{"startState":"Fight","assets":[
        {"name":"Hit","type":"AttackAction","indexWeapon":0,"stopMove":true,"rotateToTarget":true}]},
      "nodes":[{"name":"Fight","type":"State","fields":{"actions":["Hit"]}}]})");
    brain->chaseTarget = hero;
    // 4.9 is just inside the reach of 5, and straight to the side, so that any turn toward the
    // hero shows in the x of the boss's forward direction.
    hero->transform().SetPosition({4.9f, 0, 0});
    Frames(1);
    EXPECT_TRUE(animation->m_Action);
    EXPECT_TRUE(animation->ActionBusy());
    EXPECT_GT(boss->transform().forward().x, 0.0f); // turning toward the hero on its right

    // Read after the attack has begun, so the 100 lost can come only from the release that
    // follows.
    const float health = heroEntity->Health->Current;
    animation->Action(); // the clip's release
    EXPECT_FLOAT_EQ(heroEntity->Health->Current, health - 100.0f);
    EXPECT_TRUE(animation->m_Action);
    // The release does the damage but leaves the boss busy; only the end of the clip frees it.
    animation->EndAction();
    EXPECT_FALSE(animation->ActionBusy());

    // Reloading: another release within the second does nothing; at 5.0 from the hero a smash misses.
    Frames(1);
    // The Fight state still orders the attack, but a reloading weapon does not start a new one.
    ASSERT_TRUE(animation->ActionBusy() == false);
    // Calls the release handler without the animation, so nothing but the weapon itself can hold
    // back the shot.
    shooting->ActionHandler();
    EXPECT_FLOAT_EQ(heroEntity->Health->Current, health - 100.0f);
    // Ten frames of 0.1 s see the reload out, so what saves the hero next is the distance.
    Frames(10);
    hero->transform().SetPosition({5.0f, 0, 0});
    shooting->ActionHandler();
    EXPECT_FLOAT_EQ(heroEntity->Health->Current, health - 100.0f);
    // A miss spends the shot too: the weapon has to reload again.
    EXPECT_FALSE(smash->IsReady());
}

TEST_F(BossTest, SetUpRefusesAnAttackWithAWeaponTheBossLacks) {
    shooting->weapons.clear();
    // Think is not used here, because its call of Setup would throw outside the check below.
    brain->m_AiGragh = std::make_shared<AI::AIGraph>();
    brain->m_AiGragh->LoadGraph(sky::Json::Parse(R"({"fields":{"startState":"S","assets":[
        {"name":"Hit","type":"AttackAction","indexWeapon":1}]},"nodes":[{"name":"S","type":"State"}]})"));
    EXPECT_THROW(manager->Setup({}), std::invalid_argument);
    // The refusal comes before the AI is switched on, so a failed Setup leaves the boss idle.
    EXPECT_FALSE(brain->aiActive);
}

TEST_F(BossTest, ARocketFliesToWhereTheHeroStoodAndTheRingReleasesFiveShots) {
    hero->transform().SetPosition({0, 0, 30});
    auto* rocketObject = SceneObject::Create("Rocket");
    auto* rocket = rocketObject->AddComponent<RocketShot>();
    // Init takes aim at the hero's position at this moment; moving him afterwards must not bend
    // the flight.
    rocket->Init(1.0f, manager);
    hero->transform().SetPosition({6, 0, 30}); // steps aside after the launch
    const float health = heroEntity->Health->Current;
    float flown = 0.0f;
    // At most 200 steps of 0.02 s, or 4 s, twice the expected flight, so a rocket that never goes
    // off cannot hang the test.
    for (int i = 0; i < 200 && rocket->active; ++i) {
        engine->Frame(0.02f);
        flown += 0.02f;
    }
    // 30 m at 15 per second, going off within half a metre of the end.
    EXPECT_NEAR(flown, 2.0f, 0.05f);
    // At 15 per second a step of 0.02 s covers 0.3 m. The rocket can therefore end up to one step
    // further than where it first comes within range, hence the tolerance.
    EXPECT_NEAR(rocketObject->transform().position().z, 29.7f, 0.31f);
    // The hero stands 6 to the side of the blast and keeps his health.
    EXPECT_FLOAT_EQ(heroEntity->Health->Current, health);

    auto* ring = SceneObject::Create("Ring")->AddComponent<LaserRingShot>();
    ring->m_ShotPrefab = "Test.LongShot";
    ring->Init(1.0f, manager);
    Frames(25);
    // The counter runs down, so 0 means that no shot is left to release after 2.5 s.
    EXPECT_EQ(ring->countShot, 0);
    int shots = 0;
    for (SmashShot* shot : sky::FindObjectsOfType<SmashShot>())
        shots += shot ? 1 : 0;
    EXPECT_EQ(shots, 5);
}

} // namespace
