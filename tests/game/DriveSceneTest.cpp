// Driving in the game scene: the hero takes a parked car down a street on its wheels and leaves it; the
// garage near the first crossing swaps its vehicle.

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PoolManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Selectable.h"
#include "quests/Achievement.h"
#include "quests/GameEventManager.h"
#include "vehicles/CarController.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/GarageSensor.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Seats the hero in a parked car through the on-screen button, drives it with the virtual axes,
// and follows the exit until the car can be entered again. CarNear picks the car by its place in
// the street, and VehicleEvents notes what the event manager reports on the way. The garage test
// asks for a vehicle by template name and then looks at what the respawner holds. Both tests work
// by letting set stretches of game time pass and then reading the state.
DrivableCar* CarNear(const sky::Vector3& at) {
    // The first car within 1.5 metres wins, so the given spot should have no second car that
    // close. Null means none stands there.
    for (DrivableCar* car : sky::FindObjectsOfType<DrivableCar>())
        if (sky::Vec3::Distance(car->transform().position(), at) < 1.5f) return car;
    return nullptr;
}

// Keeps the notices in the order they arrive, so comparing one vector shows that each came, came
// once and came in turn.
struct VehicleEvents : Achievement {
    std::vector<std::string> lines;
    void GetIntoVehicleEvent(DrivableVehicle*) override { lines.push_back("in"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { lines.push_back("out"); }
};

class DriveSceneTest : public GameSceneTest {
protected:
    // The axes are static and outlive the engine. They are zeroed here because a failed ASSERT can
    // leave a test with the throttle still down, and the next test would start with it.
    void TearDown() override {
        sky::VirtualInput::SetAxis("Vertical", 0.0f);
        sky::VirtualInput::SetAxis("Horizontal", 0.0f);
        GameEventManager::Instance().activeAchievements.clear();
        GameSceneTest::TearDown();
    }
};

TEST_F(DriveSceneTest, TheHeroDrivesAParkedCarTwoHundredMetresDownTheStreetAndGetsOut) {
    Seconds(2.0f);
    DrivableCar* car = CarNear({7.5f, 0.0f, 30.0f});
    ASSERT_NE(car, nullptr);
    Player* hero = PlayerManager::Find()->Hero();
    VehicleEvents events;
    GameEventManager::Instance().activeAchievements.push_back(&events);
    log->Clear();

    // Beside its open side the hero is offered the car; the get-in button walks him in and seats him.
    auto* interactions = PlayerInteractionsManager::Find();
    sky::SceneObject* getIn = interactions->GetInVehicleButton.Get();
    sky::SceneObject* getOut = interactions->GetOutVehicleButton.Get();
    ASSERT_NE(getIn, nullptr);
    ASSERT_NE(getOut, nullptr);
    // A reference to the live transform: at the end it gives the place where the car was left, not
    // where it was parked.
    const sky::Transform& body = car->transform();
    hero->transform().SetPosition(body.position() + body.right() * 3.0f);
    hero->transform().SetRotation(body.rotation());
    Seconds(1.0f);
    // Makes sure that the offer is for this car before the button is pressed, as another one
    // nearby would spoil the drive.
    ASSERT_EQ(interactions->LastDrivableVehicle.Get(), car);
    ASSERT_TRUE(getIn->activeSelf());
    getIn->GetComponent<sky::Button>()->Press();
    // Walking to the door takes a varying time, so frames run until he is seated, 300 or ten
    // seconds at most.
    for (int i = 0; i < 300 && !interactions->inVehicle; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(interactions->inVehicle);
    auto* controller = dynamic_cast<CarController*>(car->Controller());
    ASSERT_NE(controller, nullptr);
    // Driving exchanges the parked car's substrate collider for the wheels; the exit below has to
    // bring the collider back.
    EXPECT_TRUE(car->Wheels->activeSelf());
    EXPECT_FALSE(car->VehicleSubstrateColider->activeSelf());
    ASSERT_NE(controller->Specific(), nullptr);
    Seconds(5.5f); // seated, and the get-out button is offered
    ASSERT_TRUE(getOut->activeInHierarchy());

    // Full throttle up the street; the car runs on its four wheels and keeps to its lane.
    const sky::Vector3 start = car->transform().position();
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    int frames = 0, grounded = 0, topGear = 0;
    // The cap of 900 frames is thirty seconds. A car that gets stuck ends the loop there and fails
    // the distance check instead of hanging the run.
    while (car->transform().position().z - start.z < 200.0f && frames < 30 * 30) {
        engine->Frame(kFrame);
        ++frames;
        grounded += controller->OnGround() ? 1 : 0;
        // The highest gear is kept, since the one in use at the finish may be lower.
        topGear = std::max(topGear, controller->CurrentGear());
        // Lane and tilt are tested in each frame, because a swerve that corrects itself would not
        // show at the end. An up.y of 0.95 is a lean of about 18 degrees.
        ASSERT_NEAR(car->transform().position().x, start.x, 1.0f);
        ASSERT_GT(car->transform().up().y, 0.95f);
    }
    EXPECT_GE(car->transform().position().z - start.z, 200.0f);
    // Short hops are allowed: of 600 frames more than 540 must be on the ground.
    EXPECT_GT(grounded, frames * 9 / 10);
    EXPECT_GE(topGear, 3);
    EXPECT_GT(controller->speed, 80.0f);

    // Braking: the tail-lights come on until it stands.
    sky::VirtualInput::SetAxis("Vertical", -1.0f);
    Seconds(0.2f);
    EXPECT_TRUE(controller->IsBraking());
    EXPECT_TRUE(controller->Specific()->Taillights.front()->activeSelf());
    // Braking has at most 450 frames, fifteen seconds, and the axis is let go as soon as the speed
    // is down to 1.
    for (int i = 0; i < 30 * 15 && controller->speed > 1.0f; ++i)
        engine->Frame(kFrame);
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_LT(controller->speed, 1.0f);
    EXPECT_GE(car->transform().position().z - start.z, 200.0f);

    // Out by the get-out button: the car stops and the door animation plays before the controller goes.
    ASSERT_TRUE(controller->EnabledToExit());
    getOut->GetComponent<sky::Button>()->Press();
    EXPECT_FALSE(interactions->inVehicle);
    // No frame has run since the press, so the car gives up its controller at once, while the exit
    // itself still has seconds to go.
    EXPECT_EQ(car->Controller(), nullptr);
    Seconds(2.5f);
    // Checked at 2.5 seconds and again at 3.5: the "out" notice has to fall between the two, after
    // the door animation and not with the press.
    EXPECT_EQ(events.lines, std::vector<std::string>{"in"});
    Seconds(1.0f);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"in", "out"}));
    // The controller pointer is still used after the exit, which relies on the pool keeping the
    // object instead of destroying it.
    EXPECT_FALSE(PoolManager::Instance().IsInUse(controller->sceneObject()));
    EXPECT_TRUE(car->VehicleSubstrateColider->activeSelf());
    EXPECT_TRUE(car->IsAbleToEnter());
    // He must no longer hang under the car, or he would be carried along with it.
    EXPECT_EQ(hero->sceneObject()->parent(), nullptr);
    EXPECT_LT(sky::Vec3::Distance(hero->transform().position(), body.position()), 4.0f);
    EXPECT_EQ(Errors(), 0);
}

// Checks the garage's starting vehicle, then a swap by template name, through the object its
// respawner controls.
TEST_F(DriveSceneTest, TheGarageHoldsTheCompactAndSwapsItForAChosenCar) {
    Seconds(3.0f);
    GarageSensor* garage = GarageSensor::Instance();
    ASSERT_NE(garage, nullptr);
    ControlableObjectRespawner* respawner = garage->GarageRespawner.Get();
    ASSERT_NE(respawner, nullptr);
    sky::SceneObject* parked = respawner->GetControlledObject();
    ASSERT_NE(parked, nullptr);
    // The pool remembers which prefab a copy was made from, so the template is compared and not
    // the copy's own name.
    EXPECT_EQ(PoolManager::Instance().PrefabOf(parked)->name(), content::VehicleTemplates::Compact);
    Seconds(3.0f); // settled
    log->Clear();
    garage->SpawnNewVehicle(content::VehicleTemplates::SportsCar);
    // The swap is a request carried out over the following frames; SpawnRequest being false
    // further down shows that it has been used up.
    Seconds(2.0f);
    sky::SceneObject* chosen = respawner->GetControlledObject();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(PoolManager::Instance().PrefabOf(chosen)->name(), content::VehicleTemplates::SportsCar);
    // The height counts too, so a car left hanging or pushed aside by the old one would miss the
    // half-metre limit.
    EXPECT_LT(sky::Vec3::Distance(chosen->transform().position(),
                                  {content::GaragePlan::X, 0.0f, content::GaragePlan::Z}),
              0.5f);
    EXPECT_FALSE(garage->SpawnRequest());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
