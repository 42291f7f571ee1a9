// Flying in the game scene: the hero takes the helicopter from its helipad on the roof, waits out the
// entry and the spin-up, climbs, flies up the street firing both guns, comes down and gets out.

#include "camera/CameraManager.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "content/vehicles/Vehicles.h"
#include "controls/ControlPanel.h"
#include "foundation/PoolManager.h"
#include "foundation/StashManager.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Selectable.h"
#include "quests/Achievement.h"
#include "quests/GameEventManager.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterGunController.h"

#include "GameSceneFixture.h"

#include <string>
#include <vector>

namespace {

struct VehicleEvents : Achievement {
    std::vector<std::string> lines;
    void GetIntoVehicleEvent(DrivableVehicle*) override { lines.push_back("in"); }
    void GetOutVehicleEvent(DrivableVehicle*) override { lines.push_back("out"); }
};

class HelicopterSceneTest : public GameSceneTest {
protected:
    void TearDown() override {
        for (const char* axis : {"Vertical", "Horizontal", "Vertical_Heli"})
            sky::VirtualInput::SetAxis(axis, 0.0f);
        GameEventManager::Instance().activeAchievements.clear();
        GameSceneTest::TearDown();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine->Frame(kFrame);
    }
};

TEST_F(HelicopterSceneTest, TheHeroFliesTheHelicopterFromItsHelipadFiringBothGunsAndLandsIt) {
    Seconds(2.0f);
    std::vector<DrivableHelicopter*> copters = sky::FindObjectsOfType<DrivableHelicopter>();
    ASSERT_EQ(copters.size(), 1u);
    DrivableHelicopter* copter = copters.front();
    sky::SceneObject* pad = StashManager::Instance()->RootCity->FindDeep("Helipad");
    ASSERT_NE(pad, nullptr);
    const sky::Vector3 spot = copter->transform().position();
    EXPECT_NEAR(spot.x, pad->transform().position().x, 0.5f);
    EXPECT_NEAR(spot.y, pad->transform().position().y + 0.1f, 0.3f); // standing on the pad, on the roof
    EXPECT_GT(spot.y, 10.0f);

    Player* hero = PlayerManager::Find()->Hero();
    auto* interactions = PlayerInteractionsManager::Find();
    sky::SceneObject* getIn = interactions->GetInVehicleButton.Get();
    sky::SceneObject* getOut = HelicopterControlPanel::Instance().GetOutButton.Get();
    ASSERT_NE(getIn, nullptr);
    ASSERT_NE(getOut, nullptr);
    VehicleEvents events;
    GameEventManager::Instance().activeAchievements.push_back(&events);
    log->Clear();

    // Set down on the pad beside its door, the hero is offered the helicopter and gets in by the button.
    const sky::Transform& body = copter->transform();
    hero->transform().SetPosition(body.position() + body.right() * 3.0f + sky::Vector3(0.0f, 0.2f, 0.0f));
    hero->transform().SetRotation(body.rotation());
    Seconds(1.0f);
    ASSERT_EQ(interactions->LastDrivableVehicle.Get(), copter);
    ASSERT_TRUE(getIn->activeSelf());
    getIn->GetComponent<sky::Button>()->Press();
    for (int i = 0; i < 300 && !interactions->inVehicle; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(interactions->inVehicle);
    auto* flight = copter->FlightController();
    ASSERT_NE(flight, nullptr);
    HelicopterGunController* guns = copter->Guns();
    ASSERT_NE(guns, nullptr);
    EXPECT_EQ(events.lines, std::vector<std::string>{"in"});

    // The controls and the camera take over after the entry; the blades spin up until it can fly.
    EXPECT_FALSE(flight->InitializedGetter());
    Seconds(5.2f);
    ASSERT_TRUE(flight->InitializedGetter());
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), copter->sceneObject());
    EXPECT_TRUE(flight->IsGrounded());
    sky::VirtualInput::SetAxis("Vertical_Heli", 1.0f);
    for (int i = 0; i < 30 * 12 && !flight->AvaibleToFly(); ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(flight->AvaibleToFly());

    // Up from the roof, then ahead over the street east of it, level and upright.
    Seconds(3.0f);
    sky::VirtualInput::SetAxis("Vertical_Heli", 0.0f);
    EXPECT_FALSE(flight->IsGrounded());
    EXPECT_GT(copter->transform().position().y, spot.y + 15.0f);
    const sky::Vector3 start = copter->transform().position(), ahead = body.forward();
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    Seconds(2.0f);
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_GT(sky::Vec3::Dot(copter->transform().position() - start, ahead), 10.0f);
    EXPECT_GT(copter->transform().up().y, 0.8f);

    // Both guns in the air.
    int shots = 0, rockets = 0;
    guns->Minigun()->PerformAttackEvent.Add([&](Weapon*) { ++shots; });
    guns->Launcher()->PerformAttackEvent.Add([&](Weapon*) { ++rockets; });
    sky::VirtualInput::SetButtonDown("Fire");
    sky::VirtualInput::SetButtonDown("Fire2");
    Seconds(1.0f);
    sky::VirtualInput::SetButtonUp("Fire");
    sky::VirtualInput::SetButtonUp("Fire2");
    EXPECT_GT(shots, 5);
    EXPECT_GT(rockets, 1);

    // Down until it stands again, and out by the button: the controller goes once the cabin has shut.
    sky::VirtualInput::SetAxis("Vertical_Heli", -1.0f);
    for (int i = 0; i < 30 * 30 && !flight->IsGrounded(); ++i)
        engine->Frame(kFrame);
    sky::VirtualInput::SetAxis("Vertical_Heli", 0.0f);
    ASSERT_TRUE(flight->IsGrounded());
    Seconds(2.0f);
    EXPECT_GT(copter->transform().up().y, 0.95f);
    ASSERT_TRUE(getOut->activeInHierarchy());
    auto* getOutButton = getOut->GetComponentInChildren<sky::Button>();
    ASSERT_NE(getOutButton, nullptr);
    getOutButton->Press();
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_EQ(copter->Controller(), nullptr);
    EXPECT_EQ(copter->Guns(), nullptr);
    Seconds(2.0f);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"in", "out"}));
    EXPECT_FALSE(PoolManager::Instance().IsInUse(flight->sceneObject()));
    EXPECT_EQ(hero->sceneObject()->parent(), nullptr);
    EXPECT_LT(sky::Vec3::Distance(hero->transform().position(), copter->transform().position()), 5.0f);
    EXPECT_LE(copter->CurrentBladesRotateSpeed(), 10.0f); // spinning down
    EXPECT_EQ(Errors(), 0);
}

} // namespace
