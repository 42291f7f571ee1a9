// Driving in the game scene: the hero takes a parked car down a street on its wheels and leaves it.

#include "character/Player.h"
#include "character/PlayerManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableCar.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

namespace {

DrivableCar* CarNear(const sky::Vector3& at) {
    for (DrivableCar* car : sky::FindObjectsOfType<DrivableCar>())
        if (sky::Vec3::Distance(car->transform().position(), at) < 1.5f) return car;
    return nullptr;
}

TEST_F(GameSceneTest, Explore) {
    Seconds(2.0f);
    DrivableCar* car = CarNear({7.5f, 0.0f, 30.0f});
    ASSERT_NE(car, nullptr);
    Player* hero = PlayerManager::Find()->Hero();
    car->Drive(hero);
    auto* c = dynamic_cast<CarController*>(car->Controller());
    ASSERT_NE(c, nullptr);
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    for (int i = 0; i < 40; ++i) {
        Seconds(0.5f);
        auto p = car->transform().position();
        printf("t=%.1f pos=(%.2f %.2f %.2f) speed=%.1f gear=%d effect=%.2f ground=%d up=%.3f\n", i * 0.5f, p.x, p.y, p.z,
               c->speed, c->CurrentGear(), c->GearEffect(), c->OnGround(), car->transform().up().y);
    }
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
}

} // namespace
