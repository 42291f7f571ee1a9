/*
 * Walks the hero to a car door over a baked navigation mesh and checks the ways the walk ends:
 * arrival, stick input, a car too far off, or a timeout. The set-up places the obstacles, bakes,
 * and then raises the player's MoveToCar flag. The tests step the simulation and watch that flag
 * fall, with the navigation agent's enabled state showing whether it steers.
 */
#include "PlayerFixture.h"

#include "character/PlayerInteractionsManager.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "vehicles/DrivableVehicle.h"

namespace herotest {

namespace {

// A car parked behind a wall, its door point on the near side of the car; the hero walks there over a
// small navigation mesh.
class MoveToCarTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        const char* walkable = "SimpleStaticObject";
        StaticBox("Yard", {0, -0.5f, 6}, {24, 1, 30}, walkable);
        StaticBox("Wall", {0, 1.5f, 5}, {8, 3, 0.4f}, walkable);
        NavigationBakeSettings settings;
        settings.tileSize = 32;
        settings.threads = 2;
        settings.layerMask = LayerMask::GetMask(walkable);
        // Bakes after both boxes stand, since the mesh comes from the colliders present now. The
        // wall spans x -4 to 4 across the straight line to the door, so a path must round one end.
        ASSERT_TRUE(engine.System<NavigationWorld>().Bake(settings));

        car = SceneObject::Create("Car")->AddComponent<DrivableVehicle>();
        car->transform().SetPosition({1.5f, 0, 10});
        door = SceneObject::Create("Door");
        door->transform().SetPosition({0, 0, 10});
        interactions = SceneObject::Create("Interactions")->AddComponent<PlayerInteractionsManager>();
        interactions->LastDrivableVehicle = car;
        player->CarToMove = door;
        player->MoveToCar = true;
    }
    float DoorDistance() const {
        return Vec3::Distance(hero->transform().position(), door->transform().position());
    }

    DrivableVehicle* car = nullptr;
    SceneObject* door = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
};

TEST_F(MoveToCarTest, TheHeroWalksRoundTheWallToTheDoorAndGetsIn) {
    float nearest = DoorDistance();
    bool steered = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Sampled during the walk, because the agent is off again once the flag falls.
            nearest = std::min(nearest, DoorDistance());
            steered = steered || player->agent->enabled();
            return !player->MoveToCar;
        },
        15.0f));
    EXPECT_TRUE(steered);
    // DistanceForDoor is compared with the squared distance.
    EXPECT_LE(nearest * nearest, Player::DistanceForDoor + 0.05f);
    // The 0.5 s is the settling time in the base set-up; ending sooner than this sum means
    // arrival, not the timeout.
    EXPECT_LT(Time::time(), 0.5f + Player::MoveToCarTimeout);
    EXPECT_FALSE(player->agent->enabled());
}

TEST_F(MoveToCarTest, TheStickCancelsTheWalkAtOnce) {
    Seconds(1.0f);
    ASSERT_TRUE(player->MoveToCar);
    VirtualInput::SetAxis("Horizontal", 1.0f);
    Steps(3);
    EXPECT_FALSE(player->MoveToCar);
    EXPECT_FALSE(player->agent->enabled());
    VirtualInput::SetAxis("Horizontal", 0.0f);
}

TEST_F(MoveToCarTest, ACarTooFarAwayEndsTheWalkAndOneBlockedInTimesOutIntoTheSeat) {
    car->transform().SetPosition({0, 0, 20});
    Steps(2);
    EXPECT_FALSE(player->MoveToCar);

    // A door nobody can reach: after 10 s the hero gets in directly.
    car->transform().SetPosition({1.5f, 0, 10});
    door->transform().SetPosition({0, 8, 10}); // high above the car
    player->MoveToCar = true;
    // Checks half a second on either side of the limit.
    Seconds(Player::MoveToCarTimeout - 0.5f);
    EXPECT_TRUE(player->MoveToCar);
    Seconds(1.0f);
    EXPECT_FALSE(player->MoveToCar);
}

} // namespace

} // namespace herotest
