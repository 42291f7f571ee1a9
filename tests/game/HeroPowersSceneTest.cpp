// The hero's powers in the game scene: the abilities switched on as the shop's items do it, played through
// the on-screen buttons against the city's own buildings.

#include "camera/CameraManager.h"
#include "camera/CameraMode.h"
#include "camera/Config.h"
#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "content/items/ItemCatalogue.h"
#include "foundation/DontGoThroughThings.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"

#include "GameSceneFixture.h"

#include <string>

namespace {

class HeroPowersSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        hero = PlayerManager::Find()->Hero();
        ASSERT_NE(hero, nullptr);
        motor = hero->GetComponent<AnimationController>();
        body = hero->GetComponent<sky::RigidBody>();
        Seconds(1.0f);
    }
    template <class T> T* Item(int id) const {
        return dynamic_cast<T*>(ItemsManager::Instance()->GetItem(id));
    }
    std::string Configuration() const {
        CameraMode* mode = CameraManager::Instance()->GetCurrentCameraMode();
        return mode && mode->Configuration() ? mode->Configuration()->GetCurrentMode() : "";
    }
    void Hold(const char* button, float seconds) {
        sky::VirtualInput::SetButtonDown(button);
        Seconds(seconds);
        sky::VirtualInput::SetButtonUp(button);
    }

    Player* hero = nullptr;
    AnimationController* motor = nullptr;
    sky::RigidBody* body = nullptr;
};

TEST_F(HeroPowersSceneTest, TheHeroClimbsATowerJumpsOffAndFliesWithFlamesAndSpeedLines) {
    auto* climb = Item<GameItemWallClimb>(content::ItemIds::WallClimb);
    auto* flight = Item<GameItemFly>(content::ItemIds::SuperFly);
    ASSERT_NE(climb, nullptr);
    ASSERT_NE(flight, nullptr);
    climb->Enable();
    flight->Enable();
    ASSERT_TRUE(motor->EnableClimbWalls);
    ASSERT_TRUE(motor->UseSuperFly);
    ASSERT_EQ(motor->FlyInputs[0]->name(), "Fly");
    ASSERT_EQ(motor->FlyInputs[1]->name(), "Fly");

    // Two metres before the south face of the tower on the block north-east of the crossing, the camera
    // looking at it over his shoulder.
    hero->transform().SetPosition({30, 0, 13});
    Seconds(1.5f);
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    Hold("Jump", 0.4f);
    Seconds(0.3f);
    ASSERT_TRUE(motor->IsWallClimbing());
    EXPECT_EQ(Configuration(), "WallClimb");
    const float from = hero->transform().position().y;
    Seconds(1.0f);
    EXPECT_GT(hero->transform().position().y, from + 1.0f);
    EXPECT_TRUE(motor->IsWallClimbing());

    // Off the wall, then up into the air with the fly button.
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    Hold("Jump", 0.1f);
    EXPECT_FALSE(motor->IsWallClimbing());
    Seconds(0.3f);
    Hold("Fly", 0.1f);
    Seconds(0.1f);
    ASSERT_TRUE(motor->IsSuperFlyingNow());
    EXPECT_FALSE(motor->FlyInputs[0]->activeSelf());
    sky::SceneObject* flames = hero->sceneObject()->FindChild("FlightEffects");
    ASSERT_NE(flames, nullptr);
    EXPECT_TRUE(flames->FindChild("FootFlames")->GetComponent<sky::ParticleSystem>()->isEmitting());

    // Out over the street, clear of the towers, a flying sprint is fast enough for the speed lines.
    const sky::Vector3 street(0, 20, -30);
    hero->transform().SetPosition(street);
    hero->GetComponent<DontGoThroughThings>()->SetPrevPostion(street);
    Seconds(0.5f);
    sky::SceneObject* lines = sky::Camera::main()->sceneObject()->FindDeep("Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->activeSelf());
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    sky::VirtualInput::SetButtonDown("Sprint");
    Seconds(1.0f);
    EXPECT_GT(sky::Vec3::Magnitude(body->velocity()), 20.0f);
    EXPECT_TRUE(lines->activeSelf());
    sky::VirtualInput::SetButtonUp("Sprint");
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_TRUE(motor->FlyInputs[0]->activeSelf()); // back after the cooldown

    // Landing: the flames go out, the body stands up.
    Hold("Fly", 0.1f);
    Seconds(0.1f);
    EXPECT_FALSE(motor->IsSuperFlyingNow());
    EXPECT_FALSE(flames->FindChild("FootFlames")->GetComponent<sky::ParticleSystem>()->isEmitting());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
