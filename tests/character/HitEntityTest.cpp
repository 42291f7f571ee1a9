/*
 * Sends hits to an entity with a half defence against bullets and checks its health, the damage it
 * records, the events it raises and the hit effect it triggers. The entity's listeners, the kill
 * watcher on the event bus and the blood effect write to one shared log, so their order can be
 * compared as a single list. The fixture rebuilds the scene and empties the log before each test.
 */
#include "character/HitEntity.h"
#include "character/EntityManager.h"
#include "combat/HitEffects.h"
#include "platform/core/Engine.h"
#include "platform/graphics/ParticleSystem.h"
#include "quests/Achievement.h"
#include "quests/GameEventManager.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_order;

struct KillWatcher : Achievement {
    void NpcKilledEvent(const sky::Vector3&, Faction, HitEntity*, HitEntity*) override {
        g_order.push_back("bus");
    }
};

struct CountingEffect : BloodHitEffect {
    int emits = 0;
    sky::Vector3 at{0.0f};
    void Emit(const sky::Vector3& pos) override {
        ++emits;
        at = pos;
        g_order.push_back("effect");
    }
};

class HitEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_order.clear();
        // The manager is reached through a global instance, so kills noted by an earlier test are
        // cleared first.
        EntityManager::Instance().Clear();
        auto* bus = sky::SceneObject::Create("bus")->AddComponent<GameEventManager>();
        bus->activeAchievements.push_back(&watcher);
        effect = sky::SceneObject::Create("blood")->AddComponent<CountingEffect>();
        entity = sky::SceneObject::Create("npc")->AddComponent<HitEntity>();
        // A bullet of 100 therefore does 50 unless the hit brings a defence reduction of its own.
        entity->Defence.SetValue(DamageType::Bullet, 0.5f);
        entity->Initialization(true, true);
    }
    sky::Engine engine;
    KillWatcher watcher;
    CountingEffect* effect = nullptr;
    HitEntity* entity = nullptr;
};

TEST_F(HitEntityTest, DefenceReductionDecidesTheDamageTaken) {
    struct Case {
        DamageType type;
        float reduction;
        float health, recorded;
    };
    // The reduction is taken off the defence, which stops at zero. Bullet 0.5 less 0.2 leaves 0.3,
    // so 100 does 70 and 30 health remains; 0.5 less 0.6 counts as 0, so the damage is 100 and not
    // 110. Explosion has no defence set here and lands whole.
    for (auto c : {Case{DamageType::Bullet, 0.2f, 30, 70}, Case{DamageType::Bullet, 0.6f, 0, 100},
                   Case{DamageType::Explosion, 0.0f, 0, 100}}) {
        // Refills the health, and brings the entity back after a case that killed it, so each case
        // starts from 100.
        entity->Initialization(true, false);
        entity->OnHit(c.type, nullptr, 100, {1, 2, 3}, {0, 0, 1}, c.reduction);
        EXPECT_NEAR(entity->Health->Current, c.health, 1e-4f);
        EXPECT_NEAR(entity->LastDamage, c.recorded, 1e-4f);
        EXPECT_EQ(entity->IsDead(), c.health <= 0);
    }
}

TEST_F(HitEntityTest, KillingHitRaisesItsEventsInOrderAndLaterHitsDoNothing) {
    entity->OnHitEvent.Add([](HitEntity*) { g_order.push_back("hit"); });
    // Added after the fixture's Initialization, which would have dropped a death listener
    // registered earlier.
    entity->DiedEvent.Add([] { g_order.push_back("died"); });
    entity->DamageEvent.Add(
        [](float d, HitEntity*) { g_order.push_back("damage " + std::to_string(int(d))); });
    // The damage event reports the full 150 although the entity had only 100 health to lose.
    entity->OnHit(DamageType::MeleeHit, nullptr, 150, {4, 5, 6}, {}, 0);
    EXPECT_EQ(g_order, (std::vector<std::string>{"hit", "died", "bus", "damage 150", "effect"}));
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(entity));
    EXPECT_EQ(effect->at, sky::Vector3(4, 5, 6));
    // Emptied so that anything the hit on the dead entity raises would show up alone.
    g_order.clear();
    entity->OnHit(DamageType::MeleeHit, nullptr, 10, {}, {}, 0);
    EXPECT_TRUE(g_order.empty());
}

// Both outcomes fit a raw hit of 200, twice the health: a defence of 0.6 lets 80 through and
// leaves 20, while 0.5 lets exactly 100 through and kills.
TEST_F(HitEntityTest, DieGoesThroughTheInstantDefence) {
    entity->Defence.SetValue(DamageType::Instant, 0.6f);
    entity->Die();
    EXPECT_FALSE(entity->IsDead());
    EXPECT_NEAR(entity->Health->Current, 20, 1e-4f);
    entity->Initialization(true, false);
    entity->Defence.SetValue(DamageType::Instant, 0.5f);
    entity->Die();
    EXPECT_TRUE(entity->IsDead());
}

TEST_F(HitEntityTest, InitializationDropsDeathListenersOnlyAndResurrectNeedsADeath) {
    int died = 0, hits = 0, resurrected = 0;
    entity->DiedEvent.Add([&] { ++died; });
    entity->OnHitEvent.Add([&](HitEntity*) { ++hits; });
    entity->ResurrectedEvent.Add([&] { ++resurrected; });
    // The entity is still alive, so this call must raise nothing.
    entity->Resurrect(true);
    EXPECT_EQ(resurrected, 0);
    // All three listeners are in place by now; the counts below show that the death listener is
    // gone while the hit and resurrection listeners still fire.
    entity->Initialization(true, false);
    entity->Die();
    EXPECT_EQ(died, 0);
    // Die arrives as an ordinary hit, so the hit event is raised once as well.
    EXPECT_EQ(hits, 1);
    entity->Resurrect(true);
    EXPECT_EQ(resurrected, 1);
    // Resurrecting also takes the entity off the manager's record of the killed.
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(entity));
    EXPECT_EQ(entity->Health->Current, 100);
}

TEST_F(HitEntityTest, ImmortalEntityShowsAndRecordsTheHitButKeepsItsHealth) {
    entity->Immortal = true;
    int hits = 0;
    entity->OnHitEvent.Add([&](HitEntity*) { ++hits; });
    // The entity is passed as its own attacker simply to have a non-null owner to compare. The
    // bullet defence still applies to the recorded figure: 80 halved is 40.
    entity->OnHit(DamageType::Bullet, entity, 80, {}, {1, 0, 0}, 0);
    EXPECT_EQ(entity->Health->Current, 100);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(effect->emits, 1);
    EXPECT_EQ(entity->LastHitOwner.Get(), entity);
    EXPECT_NEAR(entity->LastDamage, 40, 1e-4f);
}

TEST_F(HitEntityTest, SparksKindEmitsTheSharedSparksEffect) {
    auto* sparksObject = sky::SceneObject::Create("sparks");
    auto* ps1 = sparksObject->AddComponent<sky::ParticleSystem>();
    auto* ps2 = sparksObject->AddComponent<sky::ParticleSystem>();
    auto* sparks = sparksObject->AddComponent<SparksHitEffect>();
    sparks->m_Particles = {ps1, ps2};
    sparks->countEmit = 3;
    // The entity is never handed the sparks object; choosing the kind is enough for it to reach
    // the effect.
    entity->HitEffect = HitEffectType::Sparks;
    entity->Immortal = true;
    entity->OnHit(DamageType::Bullet, nullptr, 10, {7, 0, 0}, {}, 0);
    EXPECT_EQ(effect->emits, 0);
    // Each of the two particle systems emits countEmit particles, 3 and 3.
    EXPECT_EQ(ps1->particleCount() + ps2->particleCount(), 6);
    EXPECT_EQ(sparksObject->transform().position(), sky::Vector3(7, 0, 0));
}

TEST_F(HitEntityTest, ShootOffsetTurnsWithTheEntity) {
    entity->SetNPCShootVectorOffset({0, 1.5f, 1});
    // A quarter turn about y carries the forward part of the offset from z onto x, so (0, 1.5, 1)
    // becomes (1, 1.5, 0) and the height is unchanged.
    entity->transform().SetRotation(sky::Quat::Euler(0, 90, 0));
    sky::Vector3 w = entity->NPCShootVectorOffset();
    EXPECT_NEAR(w.x, 1, 1e-5f);
    EXPECT_NEAR(w.y, 1.5f, 1e-5f);
    EXPECT_NEAR(w.z, 0, 1e-5f);
}

} // namespace
