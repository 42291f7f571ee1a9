// The authored brute on a baked floor: it finds the hero, walks up to him and smashes him, at most once per
// reload, until it is beaten.

#include "character/PlayerInteractionsManager.h"
#include "content/Content.h"
#include "content/quests/Bosses.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "quests/AIGraph.h"
#include "quests/BossActions.h"
#include "quests/BossDecisions.h"
#include "quests/BossHitEntity.h"
#include "quests/BossManager.h"
#include "quests/BossShooting.h"
#include "quests/GameEventManager.h"
#include "quests/StateController.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Game::Mission::Boss;
using sky::SceneObject;
using sky::Vector3;

namespace {

// Plays the authored boss templates against a hero on a walkable floor, with only time driving the
// fight. SetUp registers the content before the engine starts and bakes the ground before a boss
// exists, since the boss needs it to walk. The brute's test instantiates the boss, ties the hero's
// tracker to the graph's target selection, calls Setup and then advances frames, reading the
// brain's state and the hero's health. The gunner's test stops after Setup and checks only that
// its graph and weapons match.
class BossFightTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        content::RegisterAll();
        engine = std::make_unique<sky::Engine>();
        auto* ground = SceneObject::Create("Ground");
        // A slab 1 thick centred at -0.5 has its top at height 0, where hero and boss are placed.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<sky::BoxCollider>()->SetSize({60, 1, 60});
        sky::NavigationBakeSettings settings;
        settings.tileSize = 32;
        ASSERT_TRUE(engine->System<sky::NavigationWorld>().Bake(settings));

        hero = SceneObject::Create("Hero");
        hero->SetTag("Player");
        hero->transform().SetPosition({0, 0, 15});
        heroEntity = hero->AddComponent<HitEntity>();
        heroEntity->Health->Max = heroEntity->Health->Current = 1000.0f;
        SceneObject::Create("Events")->AddComponent<GameEventManager>(); // hears the boss's death
        SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>()->SetPlayer(heroEntity);
    }
    void TearDown() override {
        engine.reset();
        sky::Prefs::Use(nullptr);
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest count. Without it, a quotient falling just under 100
        // for 5 s would be cut to 99 frames.
        for (int i = 0; i < static_cast<int>(s / 0.05f + 0.5f); ++i)
            engine->Frame(0.05f);
    }

    std::unique_ptr<sky::Engine> engine;
    SceneObject* hero = nullptr;
    HitEntity* heroEntity = nullptr;
};

TEST_F(BossFightTest, TheBruteWalksUpToTheHeroAndSmashesHimOncePerReloadUntilBeaten) {
    SceneObject* boss =
        sky::Instantiate(content::BossTemplates::Brute, Vector3(0, 0, -10), sky::Quat::Identity());
    ASSERT_NE(boss, nullptr);
    auto* brain = boss->GetComponent<StateController>();
    ASSERT_TRUE(brain && brain->m_AiGragh);
    // The hero's tracker hands him to the graph's target selection.
    auto* tracker = hero->AddComponent<PlayerTransformTracker>();
    tracker->m_PlayerTransformDecision =
        brain->m_AiGragh->Asset<AI::SelectPlayerTransformDecision>("FindHero");
    // Called by hand: the component was added to an active object, before it had a decision to
    // hand the hero to.
    tracker->OnEnable();
    boss->GetComponent<BossManager>()->Setup({{{0, 0, -10}, {}}});
    EXPECT_EQ(brain->currentState()->name, "Hunt");

    Seconds(0.2f);
    EXPECT_EQ(brain->currentState()->name, "Chase");
    EXPECT_EQ(brain->chaseTarget.Get(), hero);
    ASSERT_TRUE([&] {
        // 400 frames are 20 s for closing a gap of 25. The limit turns a boss that gets stuck into
        // a failed assertion instead of an endless loop.
        for (int i = 0; i < 400 && brain->currentState()->name != "Smash"; ++i)
            engine->Frame(0.05f);
        return brain->currentState()->name == "Smash";
    }());
    EXPECT_LT(sky::Vec3::Distance(boss->transform().position(), hero->transform().position()), 4.0f);

    // Smashes land 100 each, two seconds apart at most.
    Seconds(5.0f);
    const float lost = 1000.0f - heroEntity->Health->Current;
    // Two or three smashes fit into the 5 s, depending on how soon the first one lands, so the
    // loss is a range and not one value.
    EXPECT_GE(lost, 200.0f);
    EXPECT_LE(lost, 300.0f);

    auto* entity = boss->GetComponent<BossHitEntity>();
    bool died = false;
    entity->m_DieEvent.push_back([&] { died = true; });
    entity->OnHit(DamageType::Bullet, heroEntity, 2000.0f, Vector3(0), Vector3(0));
    EXPECT_TRUE(died);
    EXPECT_TRUE(entity->Dead);
}

TEST_F(BossFightTest, TheGunnersGraphFitsItsTwoWeapons) {
    SceneObject* boss = sky::Instantiate(content::BossTemplates::Gunner, Vector3(0, 0, -10), sky::Quat::Identity());
    ASSERT_NE(boss, nullptr);
    // Setup throws when an attack names a weapon the boss lacks, so passing here shows that each
    // attack in the graph has its weapon. An empty list of points is accepted.
    ASSERT_NO_THROW(boss->GetComponent<BossManager>()->Setup({}));
    EXPECT_EQ(boss->GetComponent<StateController>()->currentState()->name, "Hunt");
    EXPECT_EQ(boss->GetComponent<BossShooting>()->weapons.size(), 2u);
    EXPECT_FLOAT_EQ(boss->GetComponent<BossManager>()->GetHpStatus(), 1.0f);
}

} // namespace
