// A parked car up the street from the crossing: walking up beside it offers it, the get-in button seats
// the hero in it, and the car panel's get-out button, shown a while after, lets him out beside it.

#include "character/PlayerInteractionsManager.h"

#include "PlayFixture.h"

namespace {

class VehiclePlayTest : public PlayTest {
protected:
    // The touchable button inside one of the hero's vehicle slots, when it is shown.
    static sky::SceneObject* SlotButton(const char* slot) {
        sky::SceneObject* o = Widget(slot);
        sky::SceneObject* button = o ? o->FindChild("Button") : nullptr;
        return button && button->activeInHierarchy() ? button : nullptr;
    }
};

TEST_F(VehiclePlayTest, HeWalksUpToAParkedCarGetsInAndGetsOut) {
    auto* interactions = PlayerInteractionsManager::Find();
    ASSERT_NE(interactions, nullptr);
    // The sedan parked at the kerb 30 m north of the crossing; he walks up the street beside it.
    const sky::Vector3 car(7.5f, 0.0f, 30.0f);
    StartAt({4.5f, 0, 20}, 0);
    EXPECT_EQ(SlotButton("GetInButton"), nullptr);
    Stick(0, 1);
    for (int i = 0; i < 300 && !SlotButton("GetInButton"); ++i)
        engine->Frame(kFrame);
    ReleaseStick();
    Seconds(0.5f); // standing: any push of the stick would call the walk to the door off
    ASSERT_NE(SlotButton("GetInButton"), nullptr);
    EXPECT_LT(sky::Vec3::Distance(At(), car), 6.0f);

    Tap(SlotButton("GetInButton"));
    for (int i = 0; i < 400 && !interactions->sitInVehicle; ++i)
        engine->Frame(kFrame);
    ASSERT_TRUE(interactions->inVehicle);
    EXPECT_TRUE(interactions->sitInVehicle);
    EXPECT_LT(sky::Vec3::Distance(At(), car), 2.0f);
    EXPECT_EQ(SlotButton("GetInButton"), nullptr);

    // The car panel's get-out button comes a few seconds after he sits down.
    for (int i = 0; i < 300 && !SlotButton("GetOutButton"); ++i)
        engine->Frame(kFrame);
    ASSERT_NE(SlotButton("GetOutButton"), nullptr);
    Tap(SlotButton("GetOutButton"));
    for (int i = 0; i < 150 && interactions->inVehicle; ++i)
        engine->Frame(kFrame);
    EXPECT_FALSE(interactions->inVehicle);
    EXPECT_FALSE(interactions->sitInVehicle);
    Seconds(1.0f);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_LT(sky::Vec3::Distance(At(), car), 4.0f);
    EXPECT_GT(sky::Vec3::Distance(At(), car), 0.8f); // beside it, not in it
    EXPECT_EQ(Errors(), 0);
}

} // namespace
