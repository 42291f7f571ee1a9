// Launchers and their projectiles: the point-blank hit, the launch with the carrier's speed, the ballistic
// contact (faction pass-through, one explosion), the homing legs and the detached smoke.

#include "CombatFixture.h"

#include "combat/Explosion.h"
#include "combat/Projectile.h"
#include "combat/RangeWeaponProjectile.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace combattest {

namespace {

// This name is also the beginning of kBlast and kSmoke, so a substring search for it matches all
// three. InFlight tells them apart only because it also asks for a component type.
constexpr const char* kRocket = "Test.Rocket";
constexpr const char* kMissile = "Test.Missile";
constexpr const char* kBlast = "Test.Rocket.Blast";
constexpr const char* kSmoke = "Test.Rocket.Smoke";

// Gravity is off so that a shot is not pulled down on its way: a launcher at height 1 can reach a
// target at height 1 with a level direction.
void Flying(SceneObject& o, float radius) {
    auto* body = o.AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetMass(5.0f);
    o.AddComponent<SphereCollider>()->SetRadius(radius);
}

// Shared by both projectile types through the template. The 40 differs from the launcher's damage
// of 25, so a total names its source: 40 + 60 = 100 means the template's values were used, 25 + 60
// = 85 means the launcher replaced the direct hit.
template <class P> void Authored(P* p) {
    p->ExplosionPrefab = kBlast;
    p->ExplosionRange = 4.0f;
    p->ExplosionDamage = 60.0f;
    p->ExplosionForce = 200.0f;
    p->ProjectileDamage = 40.0f;
}

class ProjectileTest : public CombatTest {
protected:
    // A static function hides the base's instead of overriding it, so the base's suite set-up runs
    // only because it is called here.
    static void SetUpTestSuite() {
        CombatTest::SetUpTestSuite();
        Engine::RegisterTemplate(kBlast, [](SceneObject& o) {
            auto* blast = o.AddComponent<Explosion>();
            // All bits set, so no layer is left out of the blast, whichever layer a target is put
            // on.
            blast->AffectedLayerMask = ~0;
        });
        Engine::RegisterTemplate(kSmoke, [](SceneObject& o) { o.AddComponent<ParticleSystem>(); });
        Engine::RegisterTemplate(kRocket, [](SceneObject& o) {
            Flying(o, 0.2f);
            Authored(o.AddComponent<BallisticProjectile>());
        });
        Engine::RegisterTemplate(kMissile, [](SceneObject& o) {
            Flying(o, 0.3f);
            auto* m = o.AddComponent<HomingProjectile>();
            Authored(m);
            // Relative to the place of launch: from the launcher at (0, 1, 0) the first leg ends
            // at (0, 6, 0). At a speed of 10 these five units take half a second, which the
            // timings of the homing tests rest on.
            m->FirstPoint = {0, 5, 0};
            m->Speed = 10.0f;
        });
    }

    // A launcher at `at` pointing along +Z, loaded with ten shots, far off its cool-down.
    RangeWeaponProjectile* Launcher(HitEntity* owner, const char* projectile, const Vector3& at = {0, 1, 0}) {
        auto* o = SceneObject::Create("Launcher", owner ? owner->sceneObject() : nullptr);
        // Set after parenting and as a world position, so the launcher stands at `at` wherever its
        // owner is.
        o->transform().SetPosition(at);
        auto* gun = o->AddComponent<RangeWeaponProjectile>();
        gun->Muzzle = SceneObject::Create("Muzzle", o);
        gun->Projectile = projectile;
        gun->AttackDistance = 100.0f;
        gun->AttackDelay = 0.5f;
        gun->Damage = 25.0f;
        gun->AmmoCartridgeCapacity = 10;
        gun->SetAmmoInCartridgeCount(10);
        gun->lastAttackTime = -100.0f;
        gun->SetWeaponOwner(owner);
        return gun;
    }
    // By default the owner stands two units behind the default launcher, out of the way of a shot
    // along +Z.
    HitEntity* Owner(Faction faction, const Vector3& at = {0, 0, -2}) {
        auto* o = SceneObject::Create("Owner");
        o->transform().SetPosition(at);
        auto* e = o->AddComponent<HitEntity>();
        e->Faction = faction;
        return e;
    }
    // Zero both when the pool was never made and when everything has come back to it, so a zero
    // alone does not prove that something was launched before.
    int InUse(const char* name) const {
        const auto* pool = PoolManager::Instance().FindPool(name);
        return pool ? pool->ItemsInUse() : 0;
    }
    // The first active match, or null if there is none. Instances resting in the pool are inactive
    // and are skipped, so tests can assert on the result right after a launch.
    template <class P> P* InFlight(const char* name) const {
        for (P* p : FindObjectsOfType<P>())
            if (p->sceneObject()->activeInHierarchy() &&
                p->sceneObject()->name().find(name) != std::string::npos)
                return p;
        return nullptr;
    }
};

} // namespace

// The short-range path: with a surface closer than a metre, the hit and the explosion are dealt
// inside the Attack call, so the checks follow without any time passing.
TEST_F(ProjectileTest, APointBlankShotHitsAtOnceWithTheTemplatesOwnValues) {
    // A wall just in front of the launcher: the crosshair ray ends within a metre of the muzzle.
    Target* wall = AddTarget(Faction::Gang, OnCrosshair(0.9f), "Default");
    // The launcher stands where the camera is, so the crosshair's distance of 0.9 is also the
    // distance from the launcher.
    RangeWeaponProjectile* gun = Launcher(nullptr, kRocket, camera->transform().position());
    Steps(1);
    gun->Attack(static_cast<HitEntity*>(nullptr));
    EXPECT_EQ(InUse(kRocket), 0) << "no projectile is thrown";
    EXPECT_EQ(wall->hits, 2) << "the direct hit and the explosion";
    // The direct hit is the template's 40, not the gun's 25; the launcher's value would give 85
    // and fail here.
    EXPECT_NEAR(wall->damageTaken, 40.0f + 60.0f, 1.0f);
    // The shot is paid for although nothing was thrown: ten rounds become nine.
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 9);
}

// Checks the parts that make up a launch velocity and then that each refused attack leaves both
// the pool and the cartridge alone.
TEST_F(ProjectileTest, ALaunchCarriesTheCarriersSpeedAndEveryFormWaitsForTheWeapon) {
    HitEntity* owner = Owner(Faction::Gang);
    RangeWeaponProjectile* gun = Launcher(owner, kRocket);
    auto* carrier = SceneObject::Create("Carrier")->AddComponent<RigidBody>();
    // Without gravity the carrier still moves at exactly (10, 0, 0) after the step, so the
    // rocket's sideways and upward speeds can be checked separately.
    carrier->SetUseGravity(false);
    carrier->SetVelocity({10, 0, 0});
    gun->BaseRigidbody = carrier;
    gun->CurveRate = 0.1f;
    Steps(1);
    gun->Attack(owner, {0, 0, 2});
    auto* rocket = InFlight<BallisticProjectile>(kRocket);
    ASSERT_NE(rocket, nullptr);
    const Vector3 v = rocket->GetComponent<RigidBody>()->velocity();
    // The three components have separate sources: 10 along x comes from the carrier, 50 along z is
    // the forward speed, and 5 along y is the curve rate's share of it, 0.1 * 50.
    EXPECT_NEAR(v.x, 10.0f, 0.01f);
    EXPECT_NEAR(v.y, 5.0f, 0.01f);
    EXPECT_NEAR(v.z, 50.0f, 0.01f);
    // The launcher's damage for the direct hit, the template's for the blast.
    EXPECT_FLOAT_EQ(rocket->ProjectileDamage, 25.0f);
    EXPECT_FLOAT_EQ(rocket->ExplosionDamage, 60.0f);
    EXPECT_EQ(rocket->Owner(), owner);

    // On cool-down, no form launches or spends.
    const int ammo = gun->AmmoInCartridgeCount();
    gun->Attack(owner, {0, 0, 1});
    gun->HomingAttack(owner, Vector3(0, 0, 30));
    // The typed null picks the overload that takes a victim, next to the one taking a point in the
    // call before. The cool-down has to refuse both.
    gun->HomingAttack(owner, static_cast<HitEntity*>(nullptr));
    EXPECT_EQ(InUse(kRocket), 1);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), ammo);
}

// The first half flies a real shot into an enemy; the second hands contacts to a rocket directly,
// to fix what happens on a friend and on a repeated contact.
TEST_F(ProjectileTest, ARocketPassesTheHerosPeopleAndExplodesOnceOnAnythingElse) {
    HitEntity* owner = Owner(Faction::Player);
    Target* gangster = AddTarget(Faction::Gang, {0, 1, 14});
    RangeWeaponProjectile* gun = Launcher(owner, kRocket);
    // At 20 units per second the gangster 14 units away is met after about 0.7 s, inside the
    // second that is waited.
    gun->ProjectileSpeedRate = 20.0f;
    Steps(1);
    gun->Attack(owner, {0, 0, 1});
    Seconds(1.0f);
    EXPECT_EQ(gangster->hits, 2) << "the direct hit, then the blast";
    // The launcher's 25 for the touch plus the template's 60 for the blast, 85 in all.
    EXPECT_NEAR(gangster->damageTaken, 25.0f + 60.0f, 1.0f);
    EXPECT_EQ(InUse(kRocket), 0);
    EXPECT_EQ(InUse(kBlast), 0);

    // A friend of the hero is passed without effect; two contacts in one step set off one blast.
    Target* friendOfHero = AddTarget(Faction::Player, {20, 1, 0});
    Target* other = AddTarget(Faction::Gang, {40, 1, 0});
    // Taken straight from the pool and placed ten units from both targets. That is beyond the
    // explosion range of 4, so any hit counted below can only come from the contact itself.
    auto* rocket =
        PoolManager::Instance().GetFromPool<BallisticProjectile>(kRocket, {30, 1, 0}, Quat::Identity());
    rocket->Init(owner, -1.0f, -1.0f, DamageType::Explosion, 0.0f);
    EXPECT_FLOAT_EQ(rocket->ProjectileDamage, 40.0f) << "-1 keeps the template's value";
    // A hand-made contact needs no physics step, which makes it possible to deliver two of them
    // within the same step.
    Collision touch;
    touch.collider = friendOfHero->MainCollider.Get();
    rocket->OnContact(touch);
    EXPECT_EQ(friendOfHero->hits, 0);
    EXPECT_EQ(InUse(kRocket), 1) << "it flies on";
    touch.collider = other->MainCollider.Get();
    rocket->OnContact(touch);
    // By now the rocket has exploded and gone back to the pool. A late contact must be ignored, or
    // the target would be counted as hit twice.
    rocket->OnContact(touch);
    EXPECT_EQ(other->hits, 1) << "the direct hit once; the blast is far from it";
    EXPECT_EQ(InUse(kRocket), 0);
}

// Follows the two legs of a homing flight. The contact volume stays off on the first leg and comes
// on for the second, and damage is dealt by touch, not by the target being near.
TEST_F(ProjectileTest, AMissileReachesItsFirstPointThenHomesOnItsTargetAndHurtsOnlyByTouching) {
    // Forty units behind the launcher, the owner is well outside the flight and the blast.
    HitEntity* owner = Owner(Faction::Gang, {0, 0, -40});
    Target* hero = AddTarget(Faction::Player, {0, 1, 20});
    RangeWeaponProjectile* gun = Launcher(owner, kMissile);
    Steps(1);
    gun->HomingAttack(owner, hero);
    auto* missile = InFlight<HomingProjectile>(kMissile);
    ASSERT_NE(missile, nullptr);
    EXPECT_FALSE(missile->ContactVolume()->enabled()) << "clear of the launcher first";
    EXPECT_NEAR(Vec3::Distance(missile->CurrentTargetPos(), {0, 6, 0}), 0.0f, 1e-4f);
    // Four of the five units of the first leg are flown, so the missile must still be rising.
    Seconds(0.4f);
    EXPECT_TRUE(missile->HomingToFirstPos());
    EXPECT_EQ(hero->hits, 0);
    // 0.54 s in all, just past the half second that the first leg takes, so the switch to the
    // target is seen soon after it happens.
    Seconds(0.14f);
    EXPECT_FALSE(missile->HomingToFirstPos());
    EXPECT_TRUE(missile->HomingToTarget());
    EXPECT_TRUE(missile->ContactVolume()->enabled());
    EXPECT_EQ(hero->hits, 0) << "nothing at a distance";
    // From (0, 6, 0) to the hero at (0, 1, 20) is about 20.6 units, some 2.1 s of flight, so three
    // seconds cover it with room to spare.
    Seconds(3.0f);
    EXPECT_EQ(hero->hits, 2) << "the touch and the blast";
    EXPECT_EQ(InUse(kMissile), 0);
}

// Three ways for a flight to end without touching a target: arriving at a point, having no
// distance to fly, and losing the target on the way. In each the missile must leave the scene and
// not hover for ever.
TEST_F(ProjectileTest, AMissileSentToAPointOrLosingItsTargetGoesOffThere) {
    HitEntity* owner = Owner(Faction::Gang, {0, 0, -40});
    RangeWeaponProjectile* gun = Launcher(owner, kMissile);
    // Three units beside the aimed point: inside the explosion range of 4 but off the flight path,
    // so the single hit must be the blast.
    Target* nearby = AddTarget(Faction::Player, {3, 1, 12});
    Steps(1);
    gun->HomingAttack(owner, Vector3(0, 1, 12));
    Seconds(3.0f);
    EXPECT_EQ(InUse(kMissile), 0) << "it goes off at the point instead of waiting there";
    EXPECT_EQ(nearby->hits, 1) << "its blast reaches what stands by";

    // Legs of no length are flown at once.
    auto* still =
        PoolManager::Instance().GetFromPool<HomingProjectile>(kMissile, {50, 1, 0}, Quat::Identity());
    // A zero offset and an aim at the missile's own position make both legs zero long, the case in
    // which no direction can be worked out from the distance.
    still->FirstPoint = Vec3::zero;
    still->Init(Vector3(50, 1, 0), owner, -1.0f, -1.0f, DamageType::Explosion, 0.0f);
    Steps(3);
    EXPECT_FALSE(still->sceneObject()->activeSelf()) << "gone off where it stood";

    Target* runner = AddTarget(Faction::Player, {-30, 1, 12});
    gun->lastAttackTime = -100.0f;
    gun->HomingAttack(owner, runner);
    // The first leg is over after 0.5 s, so the target vanishes while the missile is already
    // homing on it.
    Seconds(0.8f);
    runner->sceneObject()->SetActive(false);
    // The runner stood about 33 units from the first point, some 3.3 s of flight. Three of these
    // were left, so four seconds are enough to arrive where it was.
    Seconds(4.0f);
    EXPECT_EQ(InUse(kMissile), 0);
}

// The round is taken before the target is turned down: the count falls from ten to nine while the
// pool stays empty.
TEST_F(ProjectileTest, AMissileAimedAtItsOwnerSpendsTheShotAndLaunchesNothing) {
    HitEntity* owner = Owner(Faction::Gang);
    RangeWeaponProjectile* gun = Launcher(owner, kMissile);
    Steps(1);
    gun->HomingAttack(owner, owner);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 9);
    EXPECT_EQ(InUse(kMissile), 0);
}

TEST_F(ProjectileTest, TheDetachedSmokeLingersAfterTheRocketIsGone) {
    auto* rocket =
        PoolManager::Instance().GetFromPool<BallisticProjectile>(kRocket, {0, 1, 0}, Quat::Identity());
    // The trail must be named before Init, which brings up the smoke under the rocket; the search
    // through the children below finds it there.
    rocket->DetachedTrail = kSmoke;
    rocket->DetachedTrailLifeTime = 2.0f;
    rocket->Init(nullptr);
    ParticleSystem* smoke = rocket->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->isPlaying());
    // Called directly, so no collision is needed to end the flight.
    rocket->onHit();
    EXPECT_FALSE(rocket->sceneObject()->activeSelf());
    // The smoke has to leave the rocket first: a child of an inactive object is inactive too and
    // would vanish with it.
    EXPECT_EQ(smoke->transform().parent(), nullptr);
    EXPECT_TRUE(smoke->sceneObject()->activeInHierarchy());
    // No new smoke is made, but the object stays active so that what was already emitted can fade.
    EXPECT_FALSE(smoke->isEmitting());
    // 1.9 s and then 2.1 s lie on either side of the trail's life time of 2 s. No time has passed
    // since Init, so the wait starts at the hit.
    Seconds(1.9f);
    EXPECT_EQ(InUse(kSmoke), 1);
    Seconds(0.2f);
    EXPECT_EQ(InUse(kSmoke), 0);
}

// The same launch with the game's own weapon and input: equip, choose the slot, hold fire and wait
// for the shot.
TEST_F(ArmedHeroTest, TheHerosRocketLauncherThrowsARocketThatBlowsUpTheEnemyUnderTheCrosshair) {
    auto* item =
        dynamic_cast<GameItemWeapon*>(ItemsManager::Instance()->GetItem(content::ItemIds::RocketLauncher));
    ASSERT_NE(item, nullptr);
    weapons->EquipWeapon(item, content::HeroSlots::Heavy, false);
    weapons->ChooseSlot(content::HeroSlots::Heavy);
    auto* launcher = dynamic_cast<RangeWeaponProjectile*>(Gun());
    ASSERT_NE(launcher, nullptr);
    Target* enemy = AddTarget(Faction::Gang, OnCrosshair(20.0f));
    // Enough health to outlive the hit and the blast, so both are counted on a living target.
    enemy->Health->Setup(1000.0f, 1000.0f);
    Fire(true);
    // The heavy gun comes up first; the one rocket of its cartridge leaves once it aims.
    for (int i = 0; i < 100 && launcher->AmmoInCartridgeCount() > 0; ++i)
        Steps(1);
    // Fire is released as soon as the cartridge is empty, so that no second rocket follows. The
    // loop is bounded, and the assertion after it reports a launcher that never fired.
    Fire(false);
    ASSERT_EQ(launcher->AmmoInCartridgeCount(), 0);
    EXPECT_EQ(enemy->hits, 0) << "the rocket is on its way";
    Seconds(1.5f);
    EXPECT_GE(enemy->hits, 2) << "its direct hit and its blast";
    // More than the launcher's own damage can only be reached if the blast added to the direct
    // hit.
    EXPECT_GT(enemy->damageTaken, launcher->Damage);
    EXPECT_EQ(Container(AmmoTypes::Rocket)->GetAmmoCount(), 3);
}

} // namespace combattest
