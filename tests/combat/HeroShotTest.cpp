#include "CombatFixture.h"

#include "camera/Effects.h"
#include "character/PlayerInfoManager.h"
#include "combat/WeaponManager.h"
#include "platform/animation/Animator.h"
#include "platform/device/Application.h"

namespace combattest {

namespace {

struct ShotLog {
    int shots = 0;
    Vector3 flashAt{0.0f};
    Vector3 muzzleAt{0.0f};
    bool kickPlaying = false;
    float kickAngle = 0.0f;
};

} // namespace

// Fire held → the request is recorded → the shooting state carries it out → the crosshair ray fixes the aim
// point → the shot leaves from the muzzle's side offset at hold height → the enemy's OnHit, the flash at the
// muzzle and the camera's fire kick.
TEST_F(ArmedHeroTest, HeldFireShootsTheEnemyUnderTheCrosshairThroughTheShootingState) {
    weapons->ChooseSlot(content::HeroSlots::Additional);
    RangedWeapon* gun = Gun();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 17) << "taken up with an empty cartridge, loaded at once";
    Target* enemy = AddTarget(Faction::Gang, OnCrosshair(15.0f));

    ShotLog log;
    auto* flash = WeaponManager::Instance()->GunShotSfx.Get();
    gun->AfterAttackEvent.Add([&](Weapon*) {
        ++log.shots;
        log.flashAt = flash->transform().position();
        log.muzzleAt = gun->Muzzle->transform().position();
        auto* kick =
            dynamic_cast<FireKick*>(EffectManager::Instance()->Create(CameraEffects::Type::FireKick));
        log.kickPlaying = kick->Playing();
        log.kickAngle = kick->KickAngle;
    });

    Fire(true);
    Seconds(1.0f);
    Fire(false);

    EXPECT_EQ(weapons->attackTargetParameters.AttackMethod, AttackMethod::Attack);
    // One shot per attack delay (0.35 s), give or take the state's entry.
    EXPECT_GE(log.shots, 2);
    EXPECT_LE(log.shots, 3);
    EXPECT_EQ(enemy->hits, log.shots);
    EXPECT_FLOAT_EQ(enemy->damageTaken, 20.0f * static_cast<float>(log.shots));
    EXPECT_EQ(enemy->lastOwner, hero);
    EXPECT_EQ(gun->AmmoInCartridgeCount(), 17 - log.shots);

    EXPECT_NEAR(Vec3::Distance(log.flashAt, log.muzzleAt), 0.0f, 1e-4f) << "the flash shows at the muzzle";
    EXPECT_TRUE(log.kickPlaying);
    EXPECT_FLOAT_EQ(log.kickAngle, gun->FireKickPower);

    // The shot's ray: from (muzzle x in the hero's frame, hold height, 0) to where the crosshair ray met the
    // enemy.
    const Transform& t = hero->transform();
    const Vector3 start = t.TransformPoint({t.InverseTransformPoint(gun->Muzzle->transform().position()).x,
                                            aiming->HumanoidWeaponHoldPosition.y, 0});
    const Vector3 toHit = gun->LastHitPosition - start;
    EXPECT_NEAR(Vec3::Dot(Vec3::Normalized(toHit), gun->LastHitDirectionVector), 1.0f, 1e-3f);
    EXPECT_LT(Vec3::Distance(gun->LastHitPosition, enemy->transform().position()), 1.1f);
}

TEST_F(ArmedHeroTest, FireInputAloneShootsNothingWithoutTheShootingState) {
    weapons->ChooseSlot(content::HeroSlots::Additional);
    Target* enemy = AddTarget(Faction::Gang, OnCrosshair(15.0f));
    body->GetComponent<Animator>()->SetEnabled(false);
    Fire(true);
    Seconds(1.0f);
    EXPECT_EQ(weapons->attackTargetParameters.AttackMethod, AttackMethod::Attack)
        << "the request is recorded";
    EXPECT_EQ(enemy->hits, 0);
    EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 17);
}

TEST_F(ArmedHeroTest, AFriendUnderTheCrosshairHoldsTheFireBeforeAnythingIsSpent) {
    weapons->ChooseSlot(content::HeroSlots::Additional);
    Target* cop = AddTarget(Faction::Police, OnCrosshair(15.0f));
    Fire(true);
    Steps(3);
    EXPECT_EQ(hero->CurrentAttackState().RangedAttackState, RangedAttackState::ShootInFriendly);
    Seconds(1.0f);
    EXPECT_EQ(cop->hits, 0);
    EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 17);
}

TEST_F(ArmedHeroTest, QuittingPutsTheCartridgeBackIntoTheStoredReserve) {
    Device::Reset();
    SceneObject::Create("PlayerInfoManager")->AddComponent<PlayerInfoManager>();
    weapons->ChooseSlot(content::HeroSlots::Additional);
    // A fresh profile starts with one stack: 34 rounds, 17 of them in the cartridge.
    EXPECT_EQ(Container(AmmoTypes::mm9)->GetAmmoCount(), 17);
    Application::Quit();
    EXPECT_EQ(Gun()->AmmoInCartridgeCount(), 0);
    EXPECT_EQ(ShopManager::GetBIValue(content::ItemIds::Ammo9mm, false), 34);
    Device::Reset();
}

} // namespace combattest
