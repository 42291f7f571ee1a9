// A fight on the sidewalk east of the crossing, with the guard standing at the corner of the block: the
// fists punch him, the weapon panel puts the pistol in hand, the fire button shoots him dead (the kill
// is counted and paid in experience), the empty pistol reloads from the reserve, and the kick button
// kicks a bench down the sidewalk.

#include "character/EntityManager.h"
#include "character/PlayerInfoManager.h"
#include "character/SuperKick.h"
#include "city/BaseStatusNPC.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

#include "PlayFixture.h"

#include <algorithm>
#include <cmath>

namespace {

struct KillRecorder {
    int kills = 0;
    HitEntity* victim = nullptr;
    void OnKill(HitEntity* e) {
        ++kills;
        victim = e;
    }
};

class FightPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        guard = Guard();
        ASSERT_NE(guard, nullptr);
        weapons = hero->GetComponent<WeaponController>();
        EntityManager::Instance().PlayerKillEvent.Add(&recorder, &KillRecorder::OnKill);
    }
    void TearDown() override {
        EntityManager::Instance().PlayerKillEvent.Remove(&recorder, &KillRecorder::OnKill);
        PlayTest::TearDown();
    }
    sky::Vector3 Chest() const { return guard->transform().position() + sky::Vector3(0, 1.1f, 0); }

    // The guard of the block south-east of the crossing stands at its north-east corner.
    static constexpr sky::Vector3 kGuardSpot{87.0f, 0.0f, -13.0f};
    BaseStatusNPC* guard = nullptr;
    WeaponController* weapons = nullptr;
    KillRecorder recorder;
};

TEST_F(FightPlayTest, PunchedShotDeadReloadedAndABenchKicked) {
    EnableAbilities();
    const float full = guard->Health->Current;
    ASSERT_EQ(guard->Faction, Faction::Gang);

    // Fists first: a few punches from arm's length, each the fists' damage.
    StartAt(kGuardSpot + sky::Vector3(0, 0, 1.1f), 180);
    ASSERT_EQ(weapons->CurrentWeapon()->sceneObject()->name(), "Fists");
    const float fist = weapons->CurrentWeapon()->Damage;
    ASSERT_TRUE(AimAt(Chest()));
    Hold("AimButton", 1.5f);
    Seconds(0.5f);
    const float punched = full - guard->Health->Current;
    EXPECT_GT(punched, 0.0f);
    EXPECT_NEAR(std::fmod(punched, fist), 0.0f, 0.01f);
    EXPECT_EQ(recorder.kills, 0);

    // Ten metres back, the weapon panel's pistol slot.
    StartAt(kGuardSpot + sky::Vector3(0, 0, 10), 180);
    Tap("WeaponButton");
    ASSERT_NE(Widget("Slot2"), nullptr);
    Tap("Slot2");
    Seconds(1.5f);                       // the camera swings back behind him after the paused panel
    EXPECT_EQ(Widget("Slot2"), nullptr); // the panel closed
    auto* gun = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->sceneObject()->name(), "Glock");
    const int cartridge = gun->AmmoInCartridgeCount(), total = gun->AmmoCount();
    ASSERT_EQ(cartridge, gun->AmmoCartridgeCapacity);

    // A gangster on the sidewalk 10 m ahead (the city's guards hand their part from copy to copy as they
    // turn to fight, so the shooting is on a placed one): the crosshair put on him, then fire held on the
    // aim area until he drops: the kill once on the kill channel, and its experience.
    auto* gangsterObject = sky::SceneObject::Create("Gangster");
    gangsterObject->SetLayer(sky::LayerMask::NameToLayer("Character"));
    gangsterObject->transform().SetPosition(At() + sky::Vector3(0, 0.9f, -10.0f));
    auto* capsule = gangsterObject->AddComponent<sky::CapsuleCollider>();
    auto* gangster = gangsterObject->AddComponent<HitEntity>();
    gangster->Faction = Faction::Gang;
    gangster->MainCollider = capsule;
    gangster->ExperienceForAKill = 75.0f;
    gangster->Initialization(true, false);
    const float gangsterHealth = gangster->Health->Current;
    const int experience = PlayerInfoManager::Experience();
    ASSERT_TRUE(AimAt(gangsterObject->transform().position() + sky::Vector3(0, 0.3f, 0)));
    Press("AimButton");
    for (int i = 0; i < 150 && !gangster->IsDead(); ++i)
        engine->Frame(kFrame);
    Lift();
    ASSERT_TRUE(gangster->IsDead());
    EXPECT_EQ(recorder.kills, 1);
    EXPECT_EQ(recorder.victim, gangster);
    EXPECT_EQ(PlayerInfoManager::Experience() - experience, 75);
    const int fired = total - gun->AmmoCount();
    EXPECT_GE(fired, static_cast<int>(std::ceil(gangsterHealth / gun->Damage)));
    EXPECT_EQ(gun->AmmoInCartridgeCount(), cartridge - fired);

    // Emptied into the air with the trigger held, it reloads from the reserve after its delay.
    Look({0, 150});
    const int reserve = gun->AmmoCount() - gun->AmmoInCartridgeCount();
    Press("AimButton");
    for (int i = 0; i < 300 && !gun->IsCartridgeEmpty(); ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(gun->IsCartridgeEmpty());
    const float emptyAt = sky::Time::time();
    for (int i = 0; i < 300 && gun->IsCartridgeEmpty(); ++i)
        engine->Frame(kFrame);
    const float reloading = sky::Time::time() - emptyAt;
    EXPECT_EQ(gun->AmmoInCartridgeCount(), std::min(gun->AmmoCartridgeCapacity, reserve));
    EXPECT_EQ(gun->AmmoCount(), reserve);
    Lift();
    EXPECT_GE(reloading, gun->RechargeDelay);
    EXPECT_LE(reloading, gun->RechargeDelay + 0.5f);
    EXPECT_EQ(recorder.kills, 1);

    // At a bench on the sidewalk the kick button shows; the kick tears it loose and sends it flying.
    auto* bench = Named<PseudoDynamicObject>("Bench_5_4");
    ASSERT_NE(bench, nullptr);
    StartAt({87, 0, -47.6f}, 180);
    ASSERT_NE(Widget(SuperKick::SuperKickAxisName), nullptr);
    const float stamina = Stamina();
    EXPECT_EQ(hero->GetComponentInChildren<SuperKick>()->LastTarget(), bench->sceneObject());
    Tap(SuperKick::SuperKickAxisName);
    EXPECT_NEAR(stamina - Stamina(), 50.0f, 0.5f);
    Seconds(0.6f);
    auto* loose = bench->GetComponent<sky::RigidBody>();
    ASSERT_NE(loose, nullptr);
    EXPECT_GT(sky::Vec3::Dot(loose->velocity(), hero->transform().forward()), 5.0f);
    EXPECT_EQ(Errors(), 0);
}

} // namespace
