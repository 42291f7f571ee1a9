// Timed visual effects and effect areas: stacking end times, the growing radius, damage over time once per
// entity per tick, the dead and the pooled dropped, permanent areas, and the area a projectile leaves.

#include "combat/EffectArea.h"
#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "city/BodyPartDamageReciever.h"
#include "combat/BaseFX.h"
#include "combat/EffectAreaProjectile.h"
#include "content/Content.h"
#include "content/combat/Combos.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "quests/GameEventManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using sky::SceneObject;
using sky::Vector3;

constexpr float kStep = 0.02f;

// A damageable body that remembers how often it was hit and by whom, then lets the base class
// apply the damage so that health and death are real.
struct Victim : HitEntity {
    int hits = 0;
    HitEntity* lastOwner = nullptr;
    void OnHit(DamageType type, HitEntity* owner, float damage, const Vector3& pos, const Vector3& vec,
               float reduction) override {
        ++hits;
        lastOwner = owner;
        HitEntity::OnHit(type, owner, damage, pos, vec, reduction);
    }
};

class EffectAreaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        // Each test gets an empty store, and TearDown takes it away again.
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        SceneObject::Create("Events")->AddComponent<GameEventManager>(); // deaths are announced
    }
    void TearDown() override { sky::Prefs::Use(nullptr); }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / kStep)); i < n; ++i)
            engine.Frame(kStep);
    }

    // Current and maximum health both start at the given value. The collider and health are set
    // before Initialization, and the layer must match the mask of the area that is to find the
    // victim.
    Victim* AddVictim(const Vector3& at, float health) {
        auto* o = SceneObject::Create("Victim");
        o->transform().SetPosition(at);
        o->SetLayer(sky::LayerMask::NameToLayer("Character"));
        auto* capsule = o->AddComponent<sky::CapsuleCollider>();
        auto* v = o->AddComponent<Victim>();
        v->MainCollider = capsule;
        v->Health->Setup(health, health);
        v->Initialization(false, false);
        return v;
    }

    // A damage area with the defaults, sized by its sphere.
    DamageOverTimeArea* AddDamageArea(float duration, float radius) {
        auto* o = SceneObject::Create("Area");
        // Kept inactive while its fields are filled, since an area with a duration of 0 becomes
        // active as soon as it is enabled and must find its settings ready.
        o->SetActive(false);
        auto* sphere = o->AddComponent<sky::SphereCollider>();
        sphere->SetRadius(radius);
        auto* area = o->AddComponent<DamageOverTimeArea>();
        area->EffectDuration = duration;
        area->AffectedLayers = sky::LayerMask::GetMask("Character");
        // Equal limits keep the radius constant, so who is inside does not depend on growth.
        area->MinRadius = area->MaxRadius = radius;
        o->SetActive(true);
        return area;
    }

    sky::Engine engine;
};

// A second start at 3 s moves the end of a 5 s effect to 10 s if stackable, or to 8 s if not. With
// a duration of 0 it runs on, whatever the stacking flag says.
TEST_F(EffectAreaTest, StackableEffectsExtendTheirEnd) {
    const struct {
        bool stackable;
        float duration, stopsAt; // -1: never
    } cases[] = {{true, 5.0f, 10.0f}, {false, 5.0f, 8.0f}, {true, 0.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stackable " << c.stackable << ", duration " << c.duration);
        auto* o = SceneObject::Create("FX");
        auto* shown = SceneObject::Create("Shown", o);
        // Hidden at first, so seeing it active later proves that the effect switched it on.
        shown->SetActive(false);
        auto* fx = o->AddComponent<BaseObjectsVFX>();
        fx->EffectObjects.emplace_back(shown);
        fx->EffectDuration = c.duration;
        fx->StackableDuration = c.stackable;
        Seconds(0.1f);
        const float t0 = sky::Time::time();
        fx->StartEffect();
        EXPECT_TRUE(shown->activeSelf());
        Seconds(3.0f);
        fx->StartEffect();
        if (c.stopsAt < 0.0f) {
            Seconds(50.0f);
            EXPECT_TRUE(fx->IsActive());
        } else {
            // Subtracts the 3 s already spent and stops 0.1 s short of the end; the next 0.2 s
            // cross it.
            Seconds(c.stopsAt - 3.0f - 0.1f);
            EXPECT_TRUE(fx->IsActive());
            Seconds(0.2f);
            EXPECT_FALSE(fx->IsActive());
            EXPECT_FALSE(shown->activeSelf());
            EXPECT_NEAR(sky::Time::time() - t0, c.stopsAt + 0.1f, 0.05f);
        }
        sky::Destroy(o);
    }
}

// The radius drives the particles' scale axis by axis. At radius 1 a multiplier of 2 gives 2,
// while the axis with multiplier 0 keeps its scale of 1 and is not flattened.
TEST_F(EffectAreaTest, AreaEffectScalesItsParticlesWithTheRadius) {
    auto* o = SceneObject::Create("FX");
    auto* flames = SceneObject::Create("Flames", o);
    auto* particles = flames->AddComponent<sky::ParticleSystem>();
    auto* fx = o->AddComponent<AreaVFX>();
    fx->EffectObjects.emplace_back(flames);
    fx->ScaleMultiplier = {2.0f, 0.0f, 1.0f};
    fx->MinRadius = 1.0f;
    fx->MaxRadius = 3.0f;
    fx->GrowPerSecond = 1.0f;
    // No end time, so the effect is still running when its radius has reached the limit.
    fx->EffectDuration = 0.0f;
    Seconds(0.1f);
    fx->StartEffect();
    EXPECT_EQ(particles->transform().localScale(), Vector3(2.0f, 1.0f, 1.0f));
    Seconds(5.0f);
    // Growth stops after the first frame that passes the maximum. At 1 unit per second a frame
    // adds 0.02, so the radius ends above 3 by no more than that plus rounding.
    EXPECT_GT(fx->CurrRadius(), 3.0f);
    EXPECT_LE(fx->CurrRadius(), 3.0f + kStep + 1e-4f);
    EXPECT_NEAR(particles->transform().localScale().x, 2.0f * fx->CurrRadius(), 1e-4f);
}

TEST_F(EffectAreaTest, GrowingAreaStartsAtItsMinimumAndStopsJustAboveItsMaximum) {
    auto* o = SceneObject::Create("Area");
    o->SetActive(false);
    auto* sphere = o->AddComponent<sky::SphereCollider>();
    auto* area = o->AddComponent<EffectGrowingArea>();
    area->EffectDuration = 20.0f;
    area->MinRadius = 1.0f;
    area->MaxRadius = 3.0f;
    area->GrowPerSecond = 1.0f;
    o->SetActive(true);
    // An area with a duration waits for Activate. Until then its sphere is already a trigger but
    // disabled, so it can touch nothing.
    EXPECT_FALSE(area->IsActive());
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FALSE(sphere->enabled());
    area->Activate();
    EXPECT_TRUE(sphere->enabled());
    EXPECT_FLOAT_EQ(sphere->radius(), 1.0f);
    Seconds(1.0f);
    // One second of growth from 1 gives 2; the tolerance covers a single frame more or less.
    EXPECT_NEAR(sphere->radius(), 2.0f, 0.03f);
    Seconds(4.0f);
    EXPECT_GT(sphere->radius(), 3.0f);
    EXPECT_LE(sphere->radius(), 3.0f + kStep + 1e-4f);
    // Together with the 5 s already run this makes 21 s, past the duration of 20, and the sphere
    // must be disabled again along with the effect.
    Seconds(16.0f);
    EXPECT_FALSE(area->IsActive());
    EXPECT_FALSE(sphere->enabled());
}

// Several colliders may lead to one entity, and the area has to count that entity once. The sturdy
// body therefore gets a capsule, a sphere and an arm that reroutes to it, all within reach.
TEST_F(EffectAreaTest, DamageAreaHitsEachEntityOncePerTickAndDropsTheDead) {
    Victim* sturdy = AddVictim({0, 0, 0}, 1000.0f);
    // A second collider of the same body, and a body part that reroutes to it.
    SceneObject* arm = SceneObject::Create("Arm", sturdy->sceneObject());
    arm->SetLayer(sky::LayerMask::NameToLayer("Character"));
    arm->AddComponent<sky::SphereCollider>()->SetRadius(0.3f);
    arm->AddComponent<BodyPartDamageReciever>()->RerouteEntity = sturdy;
    sturdy->sceneObject()->AddComponent<sky::SphereCollider>()->SetRadius(0.4f);
    // Health for two hits of 100 but not three: 250, 150, 50, then dead. The third victim stands
    // at 10, far outside the radius of 2.
    Victim* frail = AddVictim({1, 0, 0}, 250.0f);
    Victim* outside = AddVictim({10, 0, 0}, 1000.0f);
    Seconds(0.1f);

    DamageOverTimeArea* area = AddDamageArea(20.0f, 2.0f);
    Seconds(1.1f); // the tick that had been waiting, then the next
    area->Activate();
    // Two entities, although the sturdy one alone brought three colliders.
    ASSERT_EQ(area->AffectedHitEntities().size(), 2u);
    // Counts from here, so hits before this point do not matter to the rate of one per second
    // checked next.
    const int before = sturdy->hits;
    Seconds(3.0f);
    EXPECT_EQ(sturdy->hits - before, 3);
    EXPECT_FLOAT_EQ(sturdy->Health->Current, 1000.0f - 100.0f * static_cast<float>(sturdy->hits));
    EXPECT_TRUE(frail->IsDead());
    // The frail victim gets exactly the three hits it takes to die, then leaves the list, so a
    // dead entity is not hit again.
    EXPECT_EQ(frail->hits, 3);
    EXPECT_EQ(area->AffectedHitEntities().size(), 1u);
    EXPECT_EQ(outside->hits, 0);

    // Gone back to the pool (inactive) since it came in: dropped, not hit.
    sturdy->sceneObject()->SetActive(false);
    // One tick is enough for the area to notice that the body is inactive and drop it.
    Seconds(1.0f);
    EXPECT_TRUE(area->AffectedHitEntities().empty());
    area->Deactivate();
    EXPECT_TRUE(area->AffectedColliders().empty());
}

TEST_F(EffectAreaTest, PermanentAreaIsActiveExactlyWhileEnabled) {
    // A duration of 0 makes the area permanent: enabling takes the place of Activate, and no
    // amount of time ends it.
    DamageOverTimeArea* area = AddDamageArea(0.0f, 1.0f);
    EXPECT_TRUE(area->IsActive());
    area->SetEnabled(false);
    EXPECT_FALSE(area->IsActive());
    // Time alone must not bring a disabled area back.
    Seconds(5.0f);
    EXPECT_FALSE(area->IsActive());
    area->SetEnabled(true);
    EXPECT_TRUE(area->IsActive());
    Seconds(5.0f);
    EXPECT_TRUE(area->IsActive());
}

TEST_F(EffectAreaTest, ProjectileLeavesItsAreaWhereItHits) {
    SceneObject::Create("Pool")->AddComponent<PoolManager>();
    Victim* owner = AddVictim({0, 0, -20}, 100.0f);
    Victim* nearby = AddVictim({0, 0, 5}, 1000.0f);
    Seconds(0.1f);
    // Taken from the pool by its template, one unit above the nearby victim, so the area it leaves
    // will cover him.
    auto* rocket = PoolManager::Instance().GetFromPool<EffectAreaProjectile>(
        content::ComboTemplates::FireRocket, {0, 1, 5}, sky::Quat::Identity());
    ASSERT_NE(rocket, nullptr);
    // The owner is handed over before the hit, because the area takes him as its initiator and the
    // victims' hits are credited to him.
    rocket->Init(owner);
    // Calls the hit directly, with no flight or collision, so the area must appear at the
    // projectile's present position.
    rocket->onHit();
    EffectArea* area = rocket->SpawnedArea();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsActive());
    EXPECT_EQ(area->AreaInitiator(), owner);
    EXPECT_EQ(area->transform().position(), Vector3(0, 1, 5));
    // The projectile is put away at once while its area lives on; the area is still reachable
    // through the pointer fetched before.
    EXPECT_FALSE(rocket->sceneObject()->activeSelf());
    Seconds(2.5f);
    EXPECT_GE(nearby->hits, 2);
    EXPECT_EQ(nearby->lastOwner, owner);
    // Now 6.5 s after the hit: the effect is over, but its object is checked for being put away
    // only after a further wait.
    Seconds(4.0f);
    EXPECT_FALSE(area->IsActive());
    // Back in the pool once its time and the delay are over.
    Seconds(5.5f);
    EXPECT_FALSE(area->sceneObject()->activeSelf());
}

} // namespace
