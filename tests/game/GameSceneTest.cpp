// The game scene as a session plays it: consent, menu, new game, then "Game" with every manager in place.

#include "camera/CameraManager.h"
#include "camera/EffectManager.h"
#include "camera/Effects.h"
#include "character/AnimationController.h"
#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "city/BaseStatusNPC.h"
#include "combat/HitEffects.h"
#include "content/Content.h"
#include "content/character/Hero.h"
#include "content/game/GameServices.h"
#include "content/scenes/SceneNames.h"
#include "foundation/BaseProfile.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PoolManager.h"
#include "foundation/QualityManager.h"
#include "frontend/UIMenu.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "quests/Achievement.h"
#include "quests/GameEventManager.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Plays short sessions in the loaded city: the hero runs and changes bodies, the managers are
// looked up, a guard is killed and a parked car is blown up. The tests act through the stick or by
// calling the game objects directly, then compare what the managers report. Where a result is due
// within the call itself it is read before another frame runs; slower effects get a stretch of
// game time first. Most end by checking that no error was logged.
TEST_F(GameSceneTest, TheHeroStandsOnTheCrossingUnderTheCameraRunsAndSwitchesBodies) {
    PlayerManager* players = PlayerManager::Find();
    ASSERT_NE(players, nullptr);
    Player* hero = players->Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero, players->DefaulPlayer());
    Seconds(1.0f);
    const sky::Vector3 start = hero->transform().position();
    EXPECT_NEAR(start.y, 0.0f, 0.05f);
    // Standing at height zero is not enough: the animation controller must also have found the
    // ground, or he would still be falling as far as it knows.
    EXPECT_TRUE(hero->GetComponent<AnimationController>()->IsGrounded());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), hero->sceneObject());
    EXPECT_FLOAT_EQ(hero->Health->Current, hero->Health->Max);

    // The stick pushed forward runs him along the street the camera looks down.
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    Seconds(1.5f);
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_GT(sky::Vec3::Distance(hero->transform().position(), start), 3.0f);

    players->SwitchPlayer(content::HeroTemplates::SuperHero);
    Seconds(0.5f);
    // A switch brings in another Player object, so the hero has to be asked for again; the old
    // pointer is kept for the way back.
    ASSERT_NE(players->Hero(), hero);
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), players->Hero()->sceneObject());
    players->ResetPlayer();
    Seconds(0.5f);
    // The same pointer as at the start: the default body is put aside during the switch and
    // brought back, not made anew.
    EXPECT_EQ(players->Hero(), hero);
    EXPECT_TRUE(hero->sceneObject()->activeInHierarchy());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameSceneTest, EveryManagerOfTheSceneAnswersItsInstance) {
    // The list comes from the content, so a manager added there is covered here too. EXPECT lets
    // the loop go on and name all that are absent.
    for (const auto& manager : content::GameManagers())
        EXPECT_TRUE(manager.found) << manager.name;

    CameraManager* director = CameraManager::Instance();
    ASSERT_NE(director, nullptr);
    // A mode that cannot be supplied shows itself as an exception, and the type's name is printed
    // to tell which.
    for (Modes::Type type :
         {Modes::Type::ThirdPerson, Modes::Type::ThirdPersonBig, Modes::Type::ThirdPersonVehicle,
          Modes::Type::Fly, Modes::Type::Dead, Modes::Type::LookAt, Modes::Type::None, Modes::Type::Shop})
        EXPECT_NO_THROW(director->GetCameraModeByType(type)) << sky::EnumName(type);
    ASSERT_NE(director->GetCurrentCameraMode(), nullptr);
    EXPECT_EQ(director->GetCurrentCameraMode()->Type(), Modes::Type::ThirdPerson);
    EXPECT_EQ(director->ViewCamera.Get(), sky::Camera::main());

    // The hero's effects are the authored ones.
    auto* kick = dynamic_cast<FireKick*>(EffectManager::Instance()->Create(CameraEffects::Type::FireKick));
    ASSERT_NE(kick, nullptr);
    EXPECT_GT(kick->KickTime, 0.0f);

    // The stored quality reaches the game camera once the engine switch behind the waiting panel is over.
    Seconds(2.5f);
    EXPECT_FLOAT_EQ(director->ViewCamera->farClipPlane, QualityManager::HighQualityClipPlane);
    EXPECT_EQ(Errors(), 0);
}

// Hears the kills the bus hands to achievements.
struct KillCounter : Achievement {
    // Victims are kept as pointers, so the test can tell that this very guard was reported, and
    // once.
    std::vector<HitEntity*> victims;
    void NpcKilledEvent(const sky::Vector3&, Faction, HitEntity* victim, HitEntity*) override {
        victims.push_back(victim);
    }
};

TEST_F(GameSceneTest, AGuardKilledByDamageRaisesTheBusKillEventWithoutAnError) {
    // The city puts guards on the corners of some blocks around the camera as their sectors come on.
    HitEntity* guard = nullptr;
    // Guards appear as the sectors come on, so the search is repeated for up to 300 frames. Any
    // living one will do; the last found in a frame is taken.
    for (int i = 0; i < 300 && !guard; ++i) {
        engine->Frame(kFrame);
        for (HitEntity* e : sky::FindObjectsOfType<BaseStatusNPC>())
            if (e->Faction == Faction::Gang && !e->IsDead()) guard = e;
    }
    ASSERT_NE(guard, nullptr);
    KillCounter kills;
    GameEventManager::Instance().activeAchievements.push_back(&kills);
    std::vector<float> damage;
    guard->DamageEvent.Add([&](float amount, HitEntity*) { damage.push_back(amount); });
    auto* blood =
        BloodHitEffect::Instance()->sceneObject()->GetComponentInChildren<sky::ParticleSystem>(true);
    // Counted before the hit, since earlier particles may still be alive and the rise is what
    // matters.
    const int particles = blood->particleCount();

    log->Clear();
    const sky::Vector3 at = guard->transform().position() + sky::Vec3::up;
    // One hit of 1000 is meant to kill outright. The checks that follow run without a frame
    // between, so death, events and blood must all come from inside this call.
    guard->OnHit(DamageType::Bullet, nullptr, 1000.0f, at, sky::Vec3::forward);

    EXPECT_TRUE(guard->IsDead());
    EXPECT_EQ(kills.victims, (std::vector<HitEntity*>{guard}));
    EXPECT_EQ(damage.size(), 1u);                 // the killing hit's damage event
    EXPECT_GT(blood->particleCount(), particles); // and its hit effect
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(guard));
    // A further second catches errors raised by the aftermath and not by the hit itself.
    Seconds(1.0f);
    EXPECT_EQ(Errors(), 0);
    // The list holds the address of the local counter, so it is emptied before the counter goes
    // out of scope.
    GameEventManager::Instance().activeAchievements.clear();
}

// Follows one parking spot through its whole round: car, wreck, empty ground and a car again.
TEST_F(GameSceneTest, AParkedCarBlownUpLeavesAWreckAndItsSpotBringsItBack) {
    Seconds(2.0f);
    std::vector<DrivableVehicle*> cars = sky::FindObjectsOfType<DrivableVehicle>();
    ASSERT_FALSE(cars.empty());
    DrivableVehicle* car = cars.front();
    // Parked on its substrate, with no wheels out, at rest and whole.
    EXPECT_FALSE(car->Wheels->activeSelf());
    EXPECT_LT(sky::Vec3::Magnitude(car->MainRigidbody()->velocity()), 0.05f);
    VehicleStatus* status = car->GetVehicleStatus();
    EXPECT_FLOAT_EQ(status->Health->Current, status->Health->Max);

    log->Clear();
    // Copied by value, because the car leaves the spot and the place is needed until the end.
    const sky::Vector3 spot = car->transform().position();
    status->OnHit(DamageType::Bullet, nullptr, 10000.0f, spot, sky::Vec3::forward);
    // The car goes back to the pool within the hit, and exactly one wreck takes its place with no
    // frame in between.
    EXPECT_FALSE(PoolManager::Instance().IsInUse(car->sceneObject()));
    ASSERT_EQ(sky::FindObjectsOfType<DestroyedCar>().size(), 1u);
    Seconds(6.0f);
    EXPECT_TRUE(sky::FindObjectsOfType<DestroyedCar>().empty());
    // Looks for a car by place and not by pointer, since the pool may put a different object
    // there. One metre allows for settling.
    auto parkedAt = [&] {
        for (DrivableVehicle* v : sky::FindObjectsOfType<DrivableVehicle>())
            if (sky::Vec3::Distance(v->transform().position(), spot) < 1.0f) return true;
        return false;
    };
    // The spot must be empty here, or finding a car at the end would not prove that one was
    // brought back.
    EXPECT_FALSE(parkedAt());
    // A destroyed car's spot waits its respawn time, then places a car again once its sector comes on
    // anew.
    Seconds(60.0f);
    auto* respawner = sky::FindObjectOfType<ObjectRespawner>();
    // Picks the respawner that stands at the spot, as the city has others.
    for (ObjectRespawner* r : sky::FindObjectsOfType<ObjectRespawner>())
        if (sky::Vec3::Distance(r->transform().position(), spot) < 1.0f) respawner = r;
    ASSERT_NE(respawner, nullptr);
    // Switching it off and on plays the part of the sector coming on anew. No frame follows before
    // the check, so the car is placed during the activation.
    respawner->sceneObject()->SetActive(false);
    respawner->sceneObject()->SetActive(true);
    EXPECT_TRUE(parkedAt());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
