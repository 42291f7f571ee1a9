// The garage gate: a new garage vehicle appears only in a clear garage, without the hero in the current
// one or that one away, after parked vehicles are cleared out; a blocked spawn is retried every second.

#include "foundation/ObjectRespawner.h"
#include "vehicles/GarageSensor.h"

#include "CarFixture.h"

#include <gtest/gtest.h>

namespace vehicletest {
namespace {

const Vector3 kSpot{0.0f, 0.0f, 40.0f};

class GarageTest : public VehicleScene {
protected:
    void SetUp() override {
        VehicleScene::SetUp();
        RegisterCarTemplates();
        // The hero moves as a body, so the volume keeps feeling him while he stands in it.
        auto* body = hero->sceneObject()->AddComponent<sky::RigidBody>();
        body->SetKinematic(true);
        auto* spot = SceneObject::Create("GarageRespawner");
        spot->SetActive(false);
        spot->transform().SetPosition(kSpot);
        respawner = spot->AddComponent<ControlableObjectRespawner>();
        respawner->ObjectPrefab = Car;
        respawner->ObjectType = RespawnedObjectType::Entity;
        auto* volume = SceneObject::Create("GarageSensor");
        volume->SetLayer(Layer("Ignore Raycast"));
        volume->transform().SetPosition(kSpot + Vector3(0.0f, 1.5f, 0.0f));
        auto* box = volume->AddComponent<sky::BoxCollider>();
        box->SetSize({6.0f, 3.0f, 8.0f});
        box->SetTrigger(true);
        sensor = volume->AddComponent<GarageSensor>();
        sensor->GarageRespawner = respawner;
        spot->SetActive(true);
        Seconds(3.0f); // the first garage car parks and settles
        first = respawner->GetControlledObject();
    }
    // The template of what the garage holds now; empty when it holds nothing.
    std::string Held() const {
        sky::SceneObject* o = respawner->GetControlledObject();
        sky::Template* t = o ? pool->PrefabOf(o) : nullptr;
        return t ? t->name() : std::string();
    }
    // Seated in a vehicle: his own collider is off.
    void Seat(sky::SceneObject* vehicle) {
        hero->GetComponent<sky::CapsuleCollider>()->SetEnabled(vehicle == nullptr);
        hero->sceneObject()->SetParent(vehicle);
        if (vehicle)
            hero->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        else
            hero->transform().SetPosition({20.0f, 0.0f, 20.0f});
    }
    void MoveHero(const Vector3& to) {
        hero->transform().SetPosition(to);
        Steps(2);
    }

    ControlableObjectRespawner* respawner = nullptr;
    GarageSensor* sensor = nullptr;
    sky::SceneObject* first = nullptr;
};

TEST_F(GarageTest, AFreeGarageSwapsTheVehicleAtOnce) {
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GarageSensor::Instance(), sensor);
    EXPECT_EQ(sensor->EnteredVehicles().size(), 1u);
    EXPECT_FALSE(sensor->GarageOccupied());
    sensor->SpawnNewVehicle(DrivenCar);
    EXPECT_FALSE(pool->IsInUse(first));
    EXPECT_EQ(Held(), DrivenCar);
    EXPECT_LT(sky::Vec3::Distance(respawner->GetControlledObject()->transform().position(), kSpot), 0.1f);
    EXPECT_FALSE(sensor->SpawnRequest());
    EXPECT_TRUE(sensor->NewVehicle().empty());
}

TEST_F(GarageTest, TheHeroStandingInsideHoldsTheSpawnUntilHeStepsOut) {
    MoveHero(kSpot + Vector3(2.5f, 0.0f, 3.0f));
    EXPECT_TRUE(sensor->GarageOccupied());
    sensor->SpawnNewVehicle(DrivenCar);
    EXPECT_TRUE(sensor->SpawnRequest());
    EXPECT_EQ(respawner->ObjectPrefab, DrivenCar); // switched already
    EXPECT_EQ(respawner->GetControlledObject(), first);
    Seconds(2.0f); // retried every second, still blocked
    EXPECT_EQ(respawner->GetControlledObject(), first);

    // His last steps inside still count at the next retry; the one after finds the garage clear.
    MoveHero({20.0f, 0.0f, 20.0f});
    Seconds(2.0f);
    EXPECT_EQ(Held(), DrivenCar);
    EXPECT_FALSE(pool->IsInUse(first));
    EXPECT_FALSE(sensor->SpawnRequest());
}

TEST_F(GarageTest, NoSpawnWhileTheHeroSitsInTheGarageVehicleOrItIsAway) {
    // Seated in it.
    Seat(first);
    sensor->SpawnNewVehicle(DrivenCar);
    EXPECT_TRUE(sensor->SpawnRequest());
    EXPECT_EQ(respawner->ObjectPrefab, DrivenCar);
    Seconds(1.5f);
    EXPECT_EQ(respawner->GetControlledObject(), first);
    EXPECT_TRUE(pool->IsInUse(first));

    // Driven away and left in the city: still no spawn.
    Seat(nullptr);
    first->transform().SetPosition({40.0f, 0.0f, -40.0f});
    Seconds(2.5f);
    EXPECT_TRUE(sensor->EnteredVehicles().empty());
    EXPECT_EQ(respawner->GetControlledObject(), first);
    EXPECT_TRUE(sensor->SpawnRequest());
    // Once that car is gone the next retry brings the new one.
    pool->ReturnToPool(first);
    Seconds(1.0f);
    EXPECT_EQ(Held(), DrivenCar);
}

TEST_F(GarageTest, OtherParkedVehiclesAreClearedAwayButNotOneTheHeroSitsIn) {
    auto* stray = pool->GetFromPool<DrivableVehicle>(DrivenCar, kSpot + Vector3(2.2f, 0.0f, 0.0f),
                                                     sky::Quat::Identity());
    Seconds(3.0f); // settled: a parked car's own colliders stop counting as visitors
    ASSERT_EQ(sensor->EnteredVehicles().size(), 2u);
    Seat(stray->sceneObject());
    EXPECT_FALSE(sensor->CheckSpawnAvaible());
    EXPECT_FALSE(pool->IsInUse(first));               // the garage car goes
    EXPECT_TRUE(pool->IsInUse(stray->sceneObject())); // the hero's stays
    Seat(nullptr);
    sensor->SpawnNewVehicle(Car);
    EXPECT_FALSE(pool->IsInUse(stray->sceneObject()));
    EXPECT_EQ(Held(), Car);
}

TEST_F(GarageTest, AVehiclePooledFromTheGarageIsForgottenAndNotTakenBackLater) {
    auto* stray = pool->GetFromPool<DrivableVehicle>(DrivenCar, kSpot + Vector3(2.2f, 0.0f, 0.0f),
                                                     sky::Quat::Identity());
    Steps(3);
    ASSERT_EQ(sensor->EnteredVehicles().size(), 2u);
    pool->ReturnToPool(stray->sceneObject()); // no exit from the engine
    EXPECT_EQ(sensor->EnteredVehicles().size(), 1u);
    // The same copy taken again elsewhere is nobody's business in the garage.
    auto* again =
        pool->GetFromPool<DrivableVehicle>(DrivenCar, {-40.0f, 0.0f, -40.0f}, sky::Quat::Identity());
    ASSERT_EQ(again, stray);
    sensor->SpawnNewVehicle(DrivenCar);
    Seconds(2.0f); // the stray's own colliders were felt in the last second
    EXPECT_TRUE(pool->IsInUse(again->sceneObject()));
    EXPECT_EQ(Held(), DrivenCar);
}

TEST_F(GarageTest, DisablingDropsTheRequestAndEnablingSpawnsTheHeldVehicle) {
    Seat(first);
    sensor->SpawnNewVehicle(DrivenCar);
    ASSERT_TRUE(sensor->SpawnRequest());
    sensor->SetEnabled(false);
    EXPECT_FALSE(sensor->SpawnRequest());
    EXPECT_EQ(sensor->NewVehicle(), DrivenCar);
    Seat(nullptr);
    Seconds(2.0f); // nothing retries while disabled
    EXPECT_EQ(respawner->GetControlledObject(), first);
    sensor->SetEnabled(true);
    EXPECT_EQ(Held(), DrivenCar);
}

} // namespace
} // namespace vehicletest
