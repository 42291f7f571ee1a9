// The tank in the game scene: the hero gets in without an animation, drives it up the street on its
// tracks, turns it on the spot, fires the cannon along the barrel and gets out with the barrel raised.

#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "combat/RangeWeaponProjectile.h"
#include "content/vehicles/Tank.h"
#include "controls/ControlPanel.h"
#include "foundation/PoolManager.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Selectable.h"
#include "vehicles/DrivableTank.h"
#include "vehicles/TankController.h"
#include "vehicles/TankGunController.h"

#include "GameSceneFixture.h"

#include <gtest/gtest.h>

namespace {

DrivableTank* TankNear(const sky::Vector3& at) {
    for (DrivableTank* tank : sky::FindObjectsOfType<DrivableTank>())
        if (sky::Vec3::Distance(tank->transform().position(), at) < 1.5f) return tank;
    return nullptr;
}

float Heading(const sky::Transform& t) {
    return t.eulerAngles().y;
}

class TankSceneTest : public GameSceneTest {
protected:
    void TearDown() override {
        sky::VirtualInput::SetAxis("Vertical", 0.0f);
        sky::VirtualInput::SetAxis("Horizontal", 0.0f);
        sky::VirtualInput::SetButtonUp("Fire");
        GameSceneTest::TearDown();
    }
};

TEST_F(TankSceneTest, TheHeroDrivesTheTankTurnsItOnTheSpotFiresAndGetsOut) {
    Seconds(2.0f);
    DrivableTank* tank = TankNear({content::TankPlan::X, 0.0f, content::TankPlan::Z});
    ASSERT_NE(tank, nullptr);
    Player* hero = PlayerManager::Find()->Hero();
    auto* interactions = PlayerInteractionsManager::Find();
    sky::SceneObject* getIn = interactions->GetInVehicleButton.Get();
    ASSERT_NE(getIn, nullptr);
    log->Clear();

    const sky::Transform& body = tank->transform();
    hero->transform().SetPosition(body.position() + body.right() * 3.5f);
    Seconds(1.0f);
    ASSERT_EQ(interactions->LastDrivableVehicle.Get(), tank);
    ASSERT_TRUE(getIn->activeSelf());
    getIn->GetComponent<sky::Button>()->Press();
    for (int i = 0; i < 300 && !interactions->inVehicle; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(interactions->inVehicle);
    auto* controller = dynamic_cast<TankController*>(tank->Controller());
    ASSERT_NE(controller, nullptr);
    TankGunController* gun = tank->Gun();
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(gun->Cannon(), nullptr);
    EXPECT_EQ(controller->WheelParticles().size(), 12u);
    EXPECT_NE(controller->NormalExhaust(), nullptr);
    EXPECT_NE(controller->HeavyExhaust(), nullptr);
    Seconds(2.0f); // settled on its wheels

    // Full throttle up the street: every wheel drives, the tracks scroll and the dust shows.
    const sky::Vector3 start = body.position();
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    int frames = 0;
    while (body.position().z - start.z < 60.0f && frames < 30 * 20) {
        engine->Frame(kFrame);
        ++frames;
        ASSERT_GT(body.up().y, 0.9f);
    }
    EXPECT_GE(body.position().z - start.z, 60.0f);
    EXPECT_NEAR(body.position().x, start.x, 2.0f);
    EXPECT_GT(controller->Speed(), 25.0f);
    EXPECT_GT(controller->EngineRpm(), controller->MinEngineRPM);
    EXPECT_TRUE(controller->WheelParticles().front()->isPlaying());
    EXPECT_TRUE(controller->HeavyExhaust()->isPlaying());
    EXPECT_GT(controller->RotationLeft()[3], 0.0f);
    EXPECT_NE(tank->TrackObjectLeft->material()->mainTextureOffset().x, 0.0f);

    // Pulling back brakes it to a stand, then the steer alone turns it round on the spot.
    sky::VirtualInput::SetAxis("Vertical", -1.0f);
    for (int i = 0; i < 30 * 10 && controller->Speed() > 1.0f; ++i)
        engine->Frame(kFrame);
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    Seconds(1.0f);
    const sky::Vector3 stopped = body.position();
    const float heading = Heading(body);
    sky::VirtualInput::SetAxis("Horizontal", 1.0f);
    Seconds(2.0f);
    sky::VirtualInput::SetAxis("Horizontal", 0.0f);
    EXPECT_GT(std::abs(sky::Mathf::DeltaAngle(heading, Heading(body))), 30.0f);
    EXPECT_LT(sky::Vec3::Distance(body.position(), stopped), 3.0f);
    Seconds(1.0f);

    // Fire: one shell leaves along the barrel, the turret kicks back and the cannon reloads.
    RangeWeaponProjectile* cannon = gun->Cannon();
    int shots = 0;
    const sky::ListenerId counting = cannon->PerformAttackEvent.Add([&](Weapon*) { ++shots; });
    sky::VirtualInput::SetButtonDown("Fire");
    Seconds(0.5f);
    sky::VirtualInput::SetButtonUp("Fire");
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(cannon->IsRecharging);
    EXPECT_GT(body.up().y, 0.9f);
    Seconds(3.0f);
    EXPECT_FALSE(cannon->IsRecharging);
    cannon->PerformAttackEvent.Remove(counting);

    // Out by the tank panel's get-out button, at once: the turret controller goes back and the barrel
    // points 25° up.
    sky::SceneObject* slot = TankControlPanel::Instance().sceneObject()->FindPath("GetOutButton");
    ASSERT_NE(slot, nullptr);
    auto* getOut = slot->GetComponentInChildren<sky::Button>();
    ASSERT_NE(getOut, nullptr);
    ASSERT_TRUE(getOut->sceneObject()->activeInHierarchy());
    getOut->Press();
    Seconds(0.5f);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(tank->Controller(), nullptr);
    EXPECT_EQ(tank->Gun(), nullptr);
    EXPECT_FALSE(PoolManager::Instance().IsInUse(gun->sceneObject()));
    EXPECT_TRUE(controller->WheelParticles().empty());
    EXPECT_NEAR(sky::Mathf::DeltaAngle(0.0f, tank->MainGun->transform().eulerAngles().x), -25.0f, 0.5f);
    EXPECT_EQ(Errors(), 0);
}

} // namespace
