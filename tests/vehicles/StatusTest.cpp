// The vehicle's damageable state: smoke grades, fire and the burn-down, repair, crimes, the death with its
// wreck and explosion, the camera's pass-through while driven and the re-arming on the next take.

#include "VehicleFixture.h"

#include "camera/IgnoreCollision.h"
#include "city/FactionsManager.h"

using namespace vehicletest;
namespace Vec3 = sky::Vec3;

namespace {

class StatusTest : public CarScene {
protected:
    // Name of the template of the smoke shown now; empty for none.
    std::string SmokeShown() const {
        sky::SceneObject* smoke = status->CurrentSmoke();
        sky::Template* t = smoke ? pool->PrefabOf(smoke) : nullptr;
        return t ? t->name() : std::string();
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(busLog.lines.begin(), busLog.lines.end(), line));
    }
};

TEST_F(StatusTest, SmokeGradeFollowsTheHealthRoundedToOneDecimal) {
    using S = VehicleStatus::SmokeState;
    struct Case {
        float health;
        float fraction;
        S grade;
        const char* smoke;
        bool burning;
    };
    for (const Case& c : {Case{76, 0.8f, S::None, "", false}, Case{75, 0.8f, S::None, "", false},
                          Case{74, 0.7f, S::Low, Smoke[0], false}, Case{26, 0.3f, S::Medium, Smoke[1], false},
                          Case{25, 0.2f, S::Critical, Smoke[2], true}}) {
        status->Repair(100.0f);
        status->OnHit(DamageType::Bullet, nullptr, 100.0f - c.health, {}, {}, 0.0f);
        EXPECT_EQ(status->CurrentSmokeState(), c.grade) << c.health;
        EXPECT_EQ(SmokeShown(), c.smoke) << c.health;
        EXPECT_EQ(status->IsBurning(), c.burning) << c.health;
        if (!c.burning) {
            EXPECT_FLOAT_EQ(status->HealthProcent(), c.fraction) << c.health;
        }
    }
    // Burning took its first 10 at once; 15 of 100 still shows Critical.
    EXPECT_FLOAT_EQ(status->Health->Current, 15.0f);
    EXPECT_EQ(status->CurrentSmoke()->parent(), status->SmokePoint.Get());
    EXPECT_TRUE(status->CurrentSmoke()->GetComponent<sky::ParticleSystem>()->isPlaying());

    // The effect changes only with the grade; repair moves it back up and returns the old one.
    status->Repair(100.0f);
    sky::SceneObject* low = nullptr;
    status->OnHit(DamageType::Bullet, nullptr, 30.0f, {}, {}, 0.0f);
    low = status->CurrentSmoke();
    status->OnHit(DamageType::Bullet, nullptr, 5.0f, {}, {}, 0.0f);
    EXPECT_EQ(status->CurrentSmoke(), low);
    status->Repair(100.0f);
    EXPECT_EQ(status->CurrentSmoke(), nullptr);
    EXPECT_EQ(pool->FindPool(Smoke[0])->ItemsInUse(), 0);
}

TEST_F(StatusTest, AFireBurnsTenASecondUntilTheVehicleDies) {
    status->OnHit(DamageType::Bullet, nullptr, 75.0f, {}, {}, 0.0f);
    EXPECT_FLOAT_EQ(status->Health->Current, 15.0f);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(status->Health->Current, 15.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(status->Health->Current, 5.0f);
    Seconds(0.8f);
    EXPECT_EQ(Count("killed Body"), 0);
    Seconds(0.2f);
    EXPECT_EQ(Count("killed Body"), 1);
    EXPECT_FALSE(pool->IsInUse(car->sceneObject()));
}

TEST_F(StatusTest, RepairEndsTheFireAndRestartsTheEngineEvenAtCritical) {
    car->Drive(hero);
    VehicleController* controller = car->Controller();
    status->OnHit(DamageType::Bullet, nullptr, 75.0f, {}, {}, 0.0f);
    ASSERT_TRUE(status->IsBurning());
    EXPECT_FALSE(controller->engineEnabled);
    status->Repair(1.0f);
    EXPECT_FALSE(status->IsBurning());
    EXPECT_TRUE(controller->engineEnabled);
    EXPECT_EQ(status->CurrentSmokeState(), VehicleStatus::SmokeState::Critical);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(status->Health->Current, 16.0f);
    // The next hit at Critical sets it on fire again.
    status->OnHit(DamageType::Bullet, nullptr, 1.0f, {}, {}, 0.0f);
    EXPECT_TRUE(status->IsBurning());
    EXPECT_FALSE(controller->engineEnabled);
    EXPECT_FLOAT_EQ(status->Health->Current, 5.0f);
}

TEST_F(StatusTest, TheHeroHittingSomebodyElsesOccupiedVehicleAttacksItsDriver) {
    auto* factionsObject = SceneObject::Create("FactionsManager");
    auto* factions = factionsObject->AddComponent<FactionsManager>();
    factions->m_RelationManager->m_DefaultNPCRelations = {
        {Faction::Civilian, Faction::Police, Relations::Friendly}};
    factions->m_RelationManager->LoadDefaultNPCRelationValues();
    auto* gang = SceneObject::Create("Gangster")->AddComponent<HitEntity>();
    gang->Faction = Faction::Gang;
    struct Case {
        bool driver, herosOwn;
        HitEntity* attacker;
        bool crime;
    };
    for (const Case& c : {Case{false, false, hero, false}, Case{true, true, hero, false},
                          Case{true, false, gang, false}, Case{true, false, hero, true}}) {
        DrivableVehicle* target = TakeCar({10.0f, 0.0f, 0.0f});
        if (c.driver) SeatDriver(target, Faction::Civilian);
        interactions->inVehicle = c.herosOwn;
        interactions->LastDrivableVehicle = c.herosOwn ? target : nullptr;
        const float before = factions->GetPlayerRelationsValue(Faction::Police);
        target->GetVehicleStatus()->OnHit(DamageType::Bullet, c.attacker, 5.0f, {}, {}, 0.0f);
        EXPECT_EQ(factions->GetPlayerRelationsValue(Faction::Police) < before, c.crime)
            << c.driver << c.herosOwn << c.attacker->sceneObject()->name();
    }
}

TEST_F(StatusTest, DeathLeavesAWreckAndABlastAndTakesTheBodyAndEveryoneInside) {
    car->transform().SetPosition({0.0f, 0.0f, 0.0f});
    // Seated the way the game seats him: his own collider is off, so the blast passes him by.
    hero->transform().SetPosition({0.0f, 0.5f, 0.0f});
    interactions->InstantEnterVehicle(car, false);
    DriverStatus* seat = SeatDriver(car, Faction::Civilian);
    auto* gang = SceneObject::Create("Gangster")->AddComponent<HitEntity>();
    gang->Faction = Faction::Gang;
    auto* bystander = SceneObject::Create("Bystander");
    bystander->transform().SetPosition({6.0f, 1.0f, 0.0f});
    bystander->AddComponent<sky::BoxCollider>()->SetSize({0.5f, 2.0f, 0.5f});
    auto* bystanderHealth = bystander->AddComponent<HitEntity>();
    bystanderHealth->Initialization(true, true);
    Steps(1);

    const Vector3 bodyAt = car->transform().position();
    const Vector3 right = car->transform().right();
    status->OnHit(DamageType::Bullet, gang, 1000.0f, {0, 1, 0}, {1, 0, 0}, 0.0f);

    // The driver dies first, with the vehicle's killer as his.
    EXPECT_TRUE(seat->Dead);
    EXPECT_EQ(seat->LastHitOwner.Get(), gang);
    ASSERT_GE(busLog.lines.size(), 3u);
    EXPECT_EQ(std::find(busLog.lines.begin(), busLog.lines.end(), "killed Driver") -
                  std::find(busLog.lines.begin(), busLog.lines.end(), "killed Body"),
              -1);
    // The wreck stands in, the blast hurt the bystander (and not the vehicle itself again).
    sky::SceneObject* wreck = status->DestroyedObject();
    ASSERT_NE(wreck, nullptr);
    EXPECT_TRUE(pool->IsInUse(wreck));
    EXPECT_NEAR(Vec3::Distance(wreck->transform().position(), bodyAt + Vector3(0.0f, 0.5f, 0.0f)), 0.0f,
                1e-4f);
    EXPECT_LT(bystanderHealth->Health->Current, 100.0f);
    EXPECT_EQ(bystanderHealth->LastHitOwner.Get(), gang);
    EXPECT_EQ(bystanderHealth->LastDamageType, DamageType::Explosion);
    EXPECT_EQ(pool->FindPool(Blast)->ItemsInUse(), 0);
    // The body and what it carried are back in the pool.
    EXPECT_FALSE(pool->IsInUse(car->sceneObject()));
    EXPECT_EQ(pool->FindPool(Controller)->ItemsInUse(), 0);
    EXPECT_EQ(pool->FindPool(Model)->ItemsInUse(), 0);
    EXPECT_EQ(pool->FindPool(Smoke[2]) ? pool->FindPool(Smoke[2])->ItemsInUse() : 0, 0);
    EXPECT_EQ(hero->sceneObject()->parent(), nullptr);
    // Thrown out and killed while still counted seated, he leaves by the free left side at once.
    EXPECT_NEAR(Vec3::Distance(hero->transform().position(), bodyAt - right * car->ExitLeftMinDistance), 0.0f,
                1e-4f);
    EXPECT_TRUE(hero->Dead);
    EXPECT_FALSE(interactions->inVehicle);

    // The wreck is thrown up and sheds its wheels to the sides.
    Steps(1);
    EXPECT_GT(wreck->GetComponent<sky::RigidBody>()->velocity().y, 1.0f);
    auto* wreckCar = wreck->GetComponent<DestroyedCar>();
    ASSERT_EQ(wreckCar->StartedTranforms().size(), 2u);
    sky::SceneObject* leftWheel = wreckCar->LeftWheels.front()->sceneObject();
    sky::SceneObject* rightWheel = wreckCar->RightWheels.front()->sceneObject();
    EXPECT_EQ(leftWheel->parent(), nullptr);
    EXPECT_LT(wreckCar->LeftWheels.front()->velocity().x, 0.0f);
    EXPECT_GT(wreckCar->RightWheels.front()->velocity().x, 0.0f);

    // After its time the wreck puts its wheels back and goes.
    Seconds(4.8f);
    EXPECT_TRUE(pool->IsInUse(wreck));
    Seconds(0.3f);
    EXPECT_FALSE(pool->IsInUse(wreck));
    EXPECT_EQ(leftWheel->parent(), wreck);
    EXPECT_EQ(rightWheel->parent(), wreck);
    EXPECT_NEAR(Vec3::Distance(leftWheel->transform().localPosition(), {-1.1f, -0.3f, 1.3f}), 0.0f, 1e-5f);

    // The next take of the body finds it whole.
    DrivableVehicle* again = TakeCar();
    ASSERT_EQ(again, car);
    EXPECT_FALSE(status->Dead);
    EXPECT_FALSE(status->IsBurning());
    EXPECT_FLOAT_EQ(status->Health->Current, status->Health->Max);
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(status));
    EXPECT_EQ(status->CurrentSmokeState(), VehicleStatus::SmokeState::None);
}

TEST_F(StatusTest, TheCameraIgnoresTheDrivenVehicleUntilItIsLeftOrReturned) {
    auto* substrate = car->VehicleSubstrateColider->GetComponent<sky::Collider>();
    status->AdditionalColliders = {substrate};
    car->Drive(hero);
    EXPECT_NE(status->GetComponent<IgnoreCollision>(), nullptr);
    EXPECT_NE(substrate->GetComponent<IgnoreCollision>(), nullptr);
    car->GetOut();
    EXPECT_EQ(status->GetComponent<IgnoreCollision>(), nullptr);
    EXPECT_EQ(substrate->GetComponent<IgnoreCollision>(), nullptr);

    car->Drive(hero);
    pool->ReturnToPool(car);
    EXPECT_EQ(status->GetComponent<IgnoreCollision>(), nullptr);
    EXPECT_EQ(substrate->GetComponent<IgnoreCollision>(), nullptr);
    EXPECT_TRUE(status->IgnoreCollisionsInstance().empty());
}

} // namespace
