// The city's armed people in the game scene itself: its navigation mesh, its aiming service and its hero.

#include "character/Player.h"
#include "character/PlayerManager.h"
#include "city/BaseNPC.h"
#include "city/HumanoidStatusNPC.h"
#include "city/SmartHumanoidController.h"
#include "city/SmartHumanoidWeaponController.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "foundation/PoolManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <memory>

using namespace sky;

namespace {

using Type = BaseNPC::NPCControllerType;
namespace People = content::CityTemplates;

// The 50 frames a second in the chase loop's limit below follow from this value; change them
// together.
constexpr float kFrame = 0.02f;

// Loads the whole game scene for each test. The engine is held by pointer so that it can be
// created after the preference store is in place and destroyed before that store is taken away.
class CombatSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }
    void SetUp() override {
        Prefs::Use(std::make_unique<MemoryPrefsStore>());
        engine = std::make_unique<Engine>();
        engine->LoadScene("Game");
        Seconds(1.0f);
        // Stays null when there is no player manager, so each test asserts the hero before using
        // him.
        hero = PlayerManager::Find() ? PlayerManager::Find()->Hero() : nullptr;
    }
    void TearDown() override {
        engine.reset();
        Prefs::Use(nullptr);
    }
    // Adding a half before truncating rounds to the nearest frame: 1.0 s gives 50 frames even if
    // the float quotient lands just under 50.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i)
            engine->Frame(kFrame);
    }
    // Moves both the transform and the physics body, so the two agree before the next step, then
    // gives him 25 frames to settle.
    void PlaceHero(const Vector3& at) {
        hero->transform().SetPosition(at);
        if (RigidBody* body = hero->GetComponent<RigidBody>()) body->SetPosition(at);
        Seconds(0.5f);
    }
    // One of the city's people taken from the scene's pool, standing at `at` and facing `facing`.
    BaseNPC* Npc(const char* prefab, const Vector3& at, const Vector3& facing) {
        return PoolManager::Instance().GetFromPool<BaseNPC>(prefab, at, Quat::LookRotation(facing));
    }

    std::unique_ptr<Engine> engine;
    Player* hero = nullptr;
};

// A gang member in the alley behind a tower of the block at (50, 50) sees the hero on the sidewalk round
// its corner, runs round the corner and opens fire.
TEST_F(CombatSceneTest, AHostileGangMemberPathsRoundABuildingAndShootsTheHero) {
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(Navigation::hasMesh());
    // The straight line between them follows z = x + 26, so it cuts the tower's corner from (15,
    // 41) to (19, 45). The guard stands beyond its z = 45 side, the hero beyond its x = 15 side.
    const Vector3 heroAt{12, 0, 38}, guardAt{22, 0, 48};
    PlaceHero(heroAt);
    // The tower spanning x and z 15..45 stands between them.
    ASSERT_TRUE(Physics::Linecast(guardAt + Vector3(0, 1.3f, 0), heroAt + Vector3(0, 1.3f, 0),
                                  sky::LayerMask::GetMask("ComplexStaticObject")));

    // Faced along -z, he looks at the tower and not towards the hero.
    BaseNPC* guard = Npc(People::Guard, guardAt, {0, 0, -1});
    ASSERT_NE(guard, nullptr);
    BaseControllerNPC* controller = nullptr;
    guard->ChangeController(Type::Smart, controller); // as a respawner's hostile guard
    auto* smart = dynamic_cast<SmartHumanoidController*>(controller);
    ASSERT_NE(smart, nullptr);
    ASSERT_NE(smart->WeaponController->CurrentWeapon(), nullptr);
    auto* status = guard->GetComponent<HumanoidStatusNPC>();

    float damageByGuard = 0.0f;
    // Sums only damage owned by the guard, so harm from anyone else in the street neither ends the
    // loop nor counts as his.
    struct Tally {
        const HitEntity* shooter;
        float* sum;
        void Add(float damage, HitEntity* owner) {
            if (owner == shooter) *sum += damage;
        }
    } tally{status, &damageByGuard};
    // The event is given the address of a local, so it must be removed before the test returns.
    // Keep fatal assertions out of the stretch up to the removal: one would return early and leave
    // the event pointing at a dead object.
    hero->DamageEvent.Add(&tally, &Tally::Add);

    const float healthBefore = hero->Health->Current;
    bool sawPath = false, reachedSight = false;
    float closest = Vec3::Distance(guardAt, heroAt);
    // At most 1000 frames, or 20 s, ending at the guard's first damage. The flags are latched
    // since running and attacking take turns, and `closest` starts from about 14.1 m.
    for (int i = 0; i < 20 * 50 && damageByGuard <= 0.0f; ++i) {
        engine->Frame(kFrame);
        sawPath = sawPath || (smart->MoveToDestination() && !smart->AttackEnemy());
        reachedSight = reachedSight || smart->AttackEnemy();
        closest = std::min(closest, Vec3::Distance(guard->transform().position(), heroAt));
    }
    hero->DamageEvent.Remove(&tally, &Tally::Add);

    EXPECT_EQ(smart->EnemyTarget(), PlayerManager::Find()->PlayerAsTarget()) << "the sight trigger found him";
    EXPECT_TRUE(sawPath) << "out of sight it ran along its path";
    EXPECT_TRUE(reachedSight);
    const Vector3 at = guard->transform().position();
    // He began at x = 22, so an x below the tower's near face at 15 shows that he came round it.
    EXPECT_LT(at.x, 15.0f) << "round the tower's west side";
    EXPECT_GT(damageByGuard, 0.0f) << "and shot him";
    EXPECT_LT(hero->Health->Current, healthBefore);
    EXPECT_LT(closest, Vec3::Distance(guardAt, heroAt));
}

TEST_F(CombatSceneTest, AHitOnANeutralPasserByTurnsItOnTheHero) {
    ASSERT_NE(hero, nullptr);
    PlaceHero({5, 0, 30});
    BaseNPC* passerBy = Npc(People::Civilian::Office, {7, 0, 30}, {-1, 0, 0});
    ASSERT_NE(passerBy, nullptr);
    // Without this the later check for the smart controller could pass with no change having
    // happened.
    EXPECT_NE(passerBy->CurrentControllerType(), Type::Smart);
    auto* status = passerBy->GetComponent<HumanoidStatusNPC>();
    // The hit direction is +x, from the hero at x = 5 to the passer-by at x = 7.
    status->OnHit(DamageType::MeleeHit, hero, 5.0f, passerBy->transform().position() + Vector3(0, 1, 0),
                  Vector3(1, 0, 0));
    // No frame has run since the hit, so the switch and the personal target must come from within
    // OnHit itself.
    ASSERT_EQ(passerBy->CurrentControllerType(), Type::Smart);
    auto* smart = dynamic_cast<SmartHumanoidController*>(passerBy->CurrentController());
    ASSERT_NE(smart, nullptr);
    ASSERT_FALSE(smart->PersonalTargets().empty());
    EXPECT_EQ(smart->PersonalTargets().front(), hero);
    // The enemy target and the action state are checked only after 50 frames, which gives the
    // controller's updates time to act on the personal target.
    Seconds(1.0f);
    EXPECT_EQ(smart->EnemyTarget(), PlayerManager::Find()->PlayerAsTarget());
    EXPECT_EQ(smart->CurrentActionState(), ActionState::Enemy) << "at full health a Neutral one fights";
}

} // namespace
