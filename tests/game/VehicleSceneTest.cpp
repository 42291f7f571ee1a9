// The hero and the city's parked cars: offered by the get-in button, walked to, driven and left again.

#include "camera/CameraManager.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/DriverStatus.h"
#include "controls/Controls.h"
#include "frontend/MiniMap.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Selectable.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"

#include "GameSceneFixture.h"

namespace {

TEST_F(GameSceneTest, TheHeroGetsIntoAParkedCarByTheGetInButtonAndOutByTheGetOutButton) {
    Seconds(2.0f);
    Player* hero = PlayerManager::Find()->Hero();
    auto* interactions = PlayerInteractionsManager::Find();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(interactions, nullptr);
    std::vector<DrivableVehicle*> cars = sky::FindObjectsOfType<DrivableVehicle>();
    ASSERT_FALSE(cars.empty());
    DrivableVehicle* car = cars.front();
    sky::SceneObject* getIn = interactions->GetInVehicleButton.Get();
    sky::SceneObject* getOut = interactions->GetOutVehicleButton.Get();
    ASSERT_NE(getIn, nullptr);
    ASSERT_NE(getOut, nullptr);
    EXPECT_FALSE(getIn->activeSelf());

    // Set down a step from the car's open side, the hero is offered it.
    const sky::Transform& body = car->transform();
    hero->transform().SetPosition(body.position() + body.right() * 3.0f);
    hero->transform().SetRotation(body.rotation());
    Seconds(1.0f);
    EXPECT_EQ(interactions->LastDrivableVehicle.Get(), car);
    EXPECT_TRUE(getIn->activeSelf());
    EXPECT_EQ(Errors(), 0);

    // The button walks him to the door; at the door he takes the seat and the car's controls come up.
    getIn->GetComponent<sky::Button>()->Press();
    EXPECT_TRUE(hero->MoveToCar);
    for (int i = 0; i < 300 && !interactions->inVehicle; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(interactions->inVehicle);
    EXPECT_FALSE(hero->MoveToCar);
    EXPECT_EQ(hero->sceneObject()->parent(), car->sceneObject());
    ASSERT_NE(car->Controller(), nullptr);
    EXPECT_TRUE(interactions->IsDrivingAVehicle());
    EXPECT_TRUE(car->Wheels->activeSelf());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), car->sceneObject());
    ASSERT_NE(MiniMap::Instance(), nullptr);
    EXPECT_EQ(MiniMap::Instance()->Target.Get(), car->sceneObject()) << "the map follows the car";
    EXPECT_EQ(car->CurrentDriver.Get(), hero->InitiatedDriverStatus.Get());
    ASSERT_NE(hero->InitiatedDriverStatus.Get(), nullptr);
    EXPECT_EQ(PlayerManager::Find()->PlayerAsTarget(), hero->InitiatedDriverStatus.Get());
    EXPECT_FALSE(hero->enabled());
    EXPECT_TRUE(hero->MainRigidbody()->isKinematic());
    // The hips settle on the seat; the get-out button comes 5 s after the seating.
    Seconds(4.0f);
    EXPECT_TRUE(interactions->sitInVehicle);
    EXPECT_EQ(interactions->CharacterHips()->parent(), interactions->DriverHips()->parent());
    EXPECT_FALSE(getOut->activeSelf());
    Seconds(1.5f);
    EXPECT_TRUE(getOut->activeInHierarchy());
    EXPECT_FALSE(getIn->activeSelf());
    EXPECT_TRUE(interactions->IsPossibleGetOut());

    // Out by the door: on foot beside the car, the car parked again, the seat gone.
    getOut->GetComponent<sky::Button>()->Press();
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(interactions->sitInVehicle);
    EXPECT_EQ(car->Controller(), nullptr);
    EXPECT_EQ(hero->InitiatedDriverStatus.Get(), nullptr);
    EXPECT_EQ(car->CurrentDriver.Get(), nullptr);
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), hero->sceneObject());
    EXPECT_EQ(MiniMap::Instance()->Target.Get(), hero->sceneObject());
    Seconds(3.0f);
    EXPECT_EQ(hero->sceneObject()->parent(), nullptr);
    EXPECT_TRUE(hero->enabled());
    EXPECT_FALSE(hero->MainRigidbody()->isKinematic());
    EXPECT_EQ(interactions->CharacterHips()->parent(), interactions->SkeletonOfCharacter());
    EXPECT_GT(sky::Vec3::Distance(hero->transform().position(), body.position()), 1.0f);
    EXPECT_LT(sky::Vec3::Distance(hero->transform().position(), body.position()), 4.0f);
    // Offered again 5 s after leaving.
    Seconds(2.5f);
    EXPECT_FALSE(car->Wheels->activeSelf()); // parked again once the door has shut
    EXPECT_TRUE(getIn->activeSelf());
    EXPECT_FALSE(getOut->activeSelf());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
