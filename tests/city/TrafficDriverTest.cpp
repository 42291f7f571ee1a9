// The traffic car driver on a straight two-way road of hand-made points, driving the city's sedan on flat
// ground under a camera at the origin that looks along +z.

#include "city/TrafficDriver.h"
#include "camera/CameraManager.h"
#include "content/Content.h"
#include "content/city/CityBuilder.h"
#include "content/vehicles/Vehicles.h"
#include "foundation/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/SteeringWheels.h"

#include "CityFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace sky;

namespace {

// One frame is 0.02 s of game time, so 50 steps make a second; the step counts and time tolerances
// below are worked out from it.
constexpr float kStep = 0.02f;

class TrafficDriverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { content::RegisterAll(); }

    // Builds the scene under an inactive root and switches it on once the managers, ground, camera
    // and road all exist, so nothing under it starts against a half-built scene. The fixed random
    // seed makes the drawn cruise speeds and honk intervals repeat from run to run.
    void SetUp() override {
        Random::InitState(7);
        root = SceneObject::Create("Game");
        root->SetActive(false);
        SceneObject::Create("PoolManager", root)->AddComponent<PoolManager>();
        SceneObject::Create("SectorManager", root)->AddComponent<SectorManager>();
        traffic = SceneObject::Create("TrafficManager", root)->AddComponent<TrafficManager>();
        SceneObject* ground = SceneObject::Create("Ground", root);
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, the height of the
        // road points.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({1000, 1, 1000});
        SceneObject* eye = SceneObject::Create("Main Camera", root);
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 2, 0});
        eye->AddComponent<Camera>();
        eye->AddComponent<CameraManager>();
        // A road along x = 0 from z = -400 to z = 400, points every 50 m, the one at z = 100 a 20 km/h zone.
        for (int i = 0; i <= 16; ++i)
            road.Point({0, 0, -400.0f + 50.0f * static_cast<float>(i)});
        // Point i lies at z = -400 + 50 * i, so the tests' indices read as positions: 7 is z =
        // -50, 8 is 0, 9 is 50 and 10 is 100.
        for (int i = 0; i < 16; ++i)
            road.Link(i, i + 1);
        road.map->Item(10).SpeedLimit = 20.0f;
        root->SetActive(true);
        pool = &PoolManager::Instance();
        Steps(1);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Frame(kStep);
    }
    // The half added before the cast rounds to the nearest step, so 2.1 s gives 105 steps even if
    // the float division lands just below that.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // A sedan on lane 1 of the segment from -> to, with its traffic driver started, as the spawner does it.
    TrafficDriver* StartCar(int from, int to, float maxSpeed = 140.0f) {
        Vector3 start, end;
        traffic->CalcTargetPoint(*road.map, road[from], road[to], 1, start, end);
        auto* car = pool->GetFromPool<DrivableCar>(content::VehicleTemplates::Sedan, start,
                                                   Quat::LookRotation(Vec3::Normalized(end - start)));
        car->MaxSpeed = maxSpeed;
        SceneObject* seat = car->VehiclePoints.TrafficDriverPosition.Get();
        auto* driver =
            pool->GetFromPool<TrafficDriver>(content::CityTemplates::TrafficDriver,
                                             seat->transform().position(), seat->transform().rotation());
        // The seat pose was given in world space, so the parent is set with the world pose kept.
        // CarOf relies on this link to get from a driver back to its car.
        driver->sceneObject()->SetParent(car->sceneObject(), true);
        driver->Init(road.map, car->MainRigidbody(), seat, &road[from], &road[to], 1);
        return driver;
    }
    static DrivableCar* CarOf(TrafficDriver* driver) {
        return driver->sceneObject()->parent()->GetComponent<DrivableCar>();
    }
    // Writes the pose to both the transform and the rigid body, so the driver's code and the
    // physics agree on it before the next step. Velocity is left as it was.
    static void Place(TrafficDriver* driver, const Vector3& at, const Quaternion& facing = Quat::Identity()) {
        RigidBody* rb = driver->RootBody.Get();
        rb->transform().SetPositionAndRotation(at, facing);
        rb->SetPosition(at);
        rb->SetRotation(facing);
    }
    // Anything solid in the look-ahead box.
    Collider* Obstacle() {
        // Made on first use and shared for the rest of the test. It stands well off the road,
        // because the tests hand it to OnTriggerStay themselves and no real contact is wanted.
        if (!obstacle) {
            SceneObject* o = SceneObject::Create("Obstacle", root);
            o->transform().SetPosition({50, 0, 50});
            obstacle = o->AddComponent<BoxCollider>();
        }
        return obstacle;
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine engine;
    SceneObject* root = nullptr;
    PoolManager* pool = nullptr;
    TrafficManager* traffic = nullptr;
    citytest::MapBuilder road;
    Collider* obstacle = nullptr;
};

TEST_F(TrafficDriverTest, CruisesAtTwentyToThirtyNinePercentOfTopSpeedCappedAtOneHundred) {
    // The bounds are 20 % and 39 % of the top speed in km/h. For 200 that is 40 to 78; for 400 it
    // would be 80 to 156, which the cap cuts to 100.
    const struct {
        float maxSpeed, low, high;
    } cases[] = {{200.0f, 40.0f, 78.0f}, {400.0f, 80.0f, 100.0f}, {140.0f, 28.0f, 54.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxSpeed);
        TrafficDriver* driver = StartCar(2, 3, c.maxSpeed);
        for (int i = 0; i < 40; ++i) {
            // Each further Init draws a new cruise speed for the same car, so 40 draws sample the
            // range without spawning 40 cars.
            driver->Init(road.map, driver->RootBody.Get(), driver->InitialPoint.Get(), &road[2], &road[3], 1);
            ASSERT_GE(driver->cruiseVel, c.low - 1e-3f);
            ASSERT_LE(driver->cruiseVel, c.high + 1e-3f);
            const float share = driver->cruiseVel / c.maxSpeed * 100.0f;
            // Below the cap the speed must be a whole percentage of the top speed. At the cap the
            // drawn percentage can no longer be read back, so it is not checked.
            if (driver->cruiseVel < 100.0f) {
                EXPECT_NEAR(share, std::round(share), 1e-3f);
            }
        }
        pool->ReturnToPool(CarOf(driver));
    }
}

TEST_F(TrafficDriverTest, TheNextPointsSpeedLimitAppliesWithinThirtyMetresAndABlockedRoadStops) {
    // The driver is sent straight from point 7 to point 10, which makes the 20 km/h point its next
    // one over the whole stretch from z = -50 to 100.
    TrafficDriver* driver = StartCar(7, 10);
    driver->IsControlled = false;
    driver->cruiseVel = 60.0f;
    // The limited point is at z = 100, so z = 69 is 31 m short of it and keeps 60 km/h, while z =
    // 71 is 29 m short and drops to 20.
    const struct { float z, kmh; } cases[] = {{0.0f, 60.0f}, {69.0f, 60.0f}, {71.0f, 20.0f}, {95.0f, 20.0f}};
    for (const auto& c : cases) {
        Place(driver, {-1.5f, 0.3f, c.z});
        // The factor turns km/h into m/s: 60 becomes 16.67 and 20 becomes 5.56.
        EXPECT_NEAR(driver->CalcCurrentCruiseVel(), c.kmh * 0.2777778f, 1e-4f) << c.z;
    }
    // The car still stands at z = 95 inside the slow zone, so this also shows that a blocked road
    // overrides the point's limit.
    driver->roadBlocked = true;
    EXPECT_EQ(driver->CalcCurrentCruiseVel(), 0.0f);
}

TEST_F(TrafficDriverTest, OffTheLaneItSteersBackAtHalfTheSpeedFactor) {
    TrafficDriver* driver = StartCar(7, 8);
    Seconds(1.5f); // on its wheels, driving
    ASSERT_TRUE(CarOf(driver)->OnGround);
    const Vector3 lane = driver->startLine;
    // The height of the settled car is reused for each placement, so the wheels stay on the ground
    // and only the sideways offset changes.
    const float y = driver->RootBody->position().y;
    const float cruise = driver->cruiseVel * 0.2777778f;
    // Offsets are metres along x from the lane line. 0.2 m still counts as on the line, and 0.5 m
    // to either side counts as off it and halves the wanted speed.
    const struct {
        float beside;
        bool offLine;
        float factor;
    } cases[] = {{0.0f, false, 1.0f}, {0.2f, false, 1.0f}, {0.5f, true, 0.5f}, {-0.5f, true, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beside);
        Place(driver, {lane.x + c.beside, y, -40.0f});
        Steps(1);
        EXPECT_EQ(driver->OffLine(), c.offLine);
        EXPECT_NEAR(driver->DesiredSpeed(), c.factor * cruise, 0.02f * cruise);
        if (c.offLine) {
            // The steered wheels turn toward the lane: to the left (-) when the car is right of it.
            const float angle = CarOf(driver)->SteeringWheels()->Wheels.front()->steerAngle;
            // The product is negative on both sides: at +0.5 the wheels must turn to a negative
            // angle, at -0.5 to a positive one.
            EXPECT_LT(angle * c.beside, 0.0f) << angle;
        }
    }
    // Across the lane, as at a right-angle turn, it slows to a fifth of its cruise speed.
    Place(driver, {lane.x, y, -40.0f}, Quat::Euler(0.0f, 90.0f, 0.0f));
    Steps(1);
    EXPECT_NEAR(driver->DesiredSpeed(), 0.2f * cruise, 0.02f * cruise);
}

TEST_F(TrafficDriverTest, BlockedItBrakesAndGoesOnFromARampOfZero0Point3SecondsAfterTheContact) {
    TrafficDriver* driver = StartCar(7, 8);
    Seconds(4.0f);
    ASSERT_GT(driver->speed, 3.0f);
    ASSERT_GT(driver->accelerationImitation, 0.9f);
    float brake = 0.0f;
    // 25 steps keep the contact alive for half a second. It is renewed before each frame because
    // the block runs out 0.3 s after the last one.
    for (int i = 0; i < 25; ++i) {
        driver->OnTriggerStay(Obstacle());
        Steps(1);
        EXPECT_EQ(driver->CalcCurrentCruiseVel(), 0.0f);
        EXPECT_EQ(driver->accelerationImitation, 0.0f);
        // Once the car has all but stopped there is nothing left to brake, so throttle and brake
        // force are checked only above 0.15 m/s.
        if (driver->speed > 0.15f) {
            EXPECT_TRUE(driver->Braking());
            EXPECT_EQ(driver->Throttle(), -1.0f);
            EXPECT_GT(driver->onBrakeForceMultiplier, brake); // rising toward 3
            EXPECT_LT(driver->onBrakeForceMultiplier, 3.0f);
            brake = driver->onBrakeForceMultiplier;
        }
    }
    const float slowed = driver->speed;
    Steps(14); // 0.28 s after the last contact
    EXPECT_TRUE(driver->roadBlocked);
    // Now 17 steps, or 0.34 s, have passed since the last contact. The block is over and the
    // acceleration ramp has only just left zero.
    Steps(3);
    EXPECT_FALSE(driver->roadBlocked);
    EXPECT_LT(driver->accelerationImitation, 0.02f);
    // The car may still lose speed just after it is released, so the recovery is measured from the
    // lowest speed seen and not from the speed at release.
    float slowest = slowed;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        slowest = std::min(slowest, driver->speed);
    }
    EXPECT_GT(driver->accelerationImitation, 0.65f);
    EXPECT_EQ(driver->Throttle(), 1.0f);
    EXPECT_GT(driver->speed, slowest + 0.5f); // under way again
}

TEST_F(TrafficDriverTest, AWaitingCarHonksAfterThreeSecondsThenEveryThreeToFifteen) {
    TrafficDriver* driver = StartCar(7, 8);
    Seconds(1.0f);
    std::vector<float> honks;
    float previous = driver->klaxonTimeout;
    EXPECT_EQ(previous, TrafficDriver::KlaxonTimeoutMin);
    for (int i = 0; i < static_cast<int>(60.0f / kStep); ++i) {
        driver->OnTriggerStay(Obstacle());
        Steps(1);
        // The timeout counts down while the car waits and is raised only when a honk sets the next
        // interval, so a rise from one frame to the next marks a honk.
        if (driver->klaxonTimeout > previous) honks.push_back(static_cast<float>(i + 1) * kStep);
        previous = driver->klaxonTimeout;
    }
    // Even with the longest intervals, honks fall at about 3, 18, 33 and 48 s, so 60 s must hold
    // at least four.
    ASSERT_GE(honks.size(), 4u);
    EXPECT_NEAR(honks[0], 3.0f, 2 * kStep);
    for (size_t i = 1; i < honks.size(); ++i) {
        EXPECT_GE(honks[i] - honks[i - 1], 3.0f - kStep);
        EXPECT_LE(honks[i] - honks[i - 1], 15.0f + 2 * kStep);
    }
    // Free again, the countdown waits at 3.
    Seconds(0.5f);
    EXPECT_EQ(driver->klaxonTimeout, TrafficDriver::KlaxonTimeoutMin);
}

TEST_F(TrafficDriverTest, ACarGoesBackOnlyOutsideTheActiveSectorsUnseenAndAfterItsFirstTwoSeconds) {
    // The active block is the 3 x 3 sectors around the camera's: z from -100 to 200. All three start at
    // z = -50, inside, and stop driving; the body's own sector check has run there.
    TrafficDriver* behind = StartCar(7, 8);
    TrafficDriver* ahead = StartCar(7, 8);
    TrafficDriver* inside = StartCar(7, 8);
    Steps(1);
    for (TrafficDriver* d : {behind, ahead, inside})
        d->IsControlled = false;
    const float y = behind->RootBody->position().y;
    Place(behind, {-1.5f, y, -250.0f}); // outside, behind the camera
    Place(ahead, {-1.5f, y, 260.0f});   // outside, in view
    // The check is called by hand, so the outcome depends on the placement just made and not on
    // when the engine would next run it.
    behind->SlowUpdate();
    EXPECT_TRUE(pool->IsInUse(CarOf(behind)->sceneObject())) << "its start point is active for 2 s";
    Seconds(2.1f);
    // The cars are uncontrolled but still physical during the wait, so they are put back at exact
    // positions before the check that counts.
    Place(behind, {-1.5f, y, -250.0f});
    Place(ahead, {-1.5f, y, 260.0f});
    for (TrafficDriver* d : {behind, ahead, inside})
        d->SlowUpdate();
    // Only this car meets both conditions. The one ahead is outside the sectors but in view, and
    // the one inside is behind the camera but within the active block.
    EXPECT_FALSE(pool->IsInUse(CarOf(behind)->sceneObject()));
    EXPECT_TRUE(pool->IsInUse(CarOf(ahead)->sceneObject()));
    EXPECT_TRUE(pool->IsInUse(CarOf(inside)->sceneObject()));
}

TEST_F(TrafficDriverTest, ItStartsAtTheSpeedOfTheCarAheadAtZeroBeforeABlockerOrElseAtItsCruiseSpeed) {
    TrafficDriver* leader = StartCar(8, 9);
    Seconds(3.0f);
    ASSERT_GT(leader->speed, 3.0f);
    // Both face exactly the same way, as two cars spawned on one lane do.
    leader->RootBody->SetRotation(Quat::Identity());
    leader->RootBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    TrafficDriver* follower = StartCar(7, 8);
    follower->RootBody->SetRotation(Quat::Identity());
    follower->RootBody->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The contact with the leader is reported by hand, as the follower starts about 50 m or more
    // behind it. It must arrive before the next step, while the start speed is still undecided.
    follower->OnTriggerStay(CarOf(leader)->GetComponentInChildren<BoxCollider>());
    Steps(1);
    EXPECT_LT(Vec3::Distance(follower->RootBody->velocity(), leader->RootBody->velocity()), 1e-3f);
    EXPECT_FALSE(follower->calculateStartSpeed);

    SceneObject* blocker = SceneObject::Create("Blocker", root);
    blocker->SetLayer(LayerMask::NameToLayer(TrafficDriver::PseudoObstaclesLayerName));
    auto* box = blocker->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    // Driven from point 8 to 7, this car heads toward -z, away from the leader. The trigger on the
    // pseudo-obstacle layer stands for a closed road, so it must start at rest.
    TrafficDriver* atRed = StartCar(8, 7);
    atRed->OnTriggerStay(box);
    Steps(1);
    EXPECT_LT(Vec3::Magnitude(atRed->RootBody->velocity()), 0.3f);
    EXPECT_FALSE(atRed->calculateStartSpeed);

    TrafficDriver* alone = StartCar(9, 10);
    // With nothing reported ahead, the driver keeps waiting: the start speed is still open after
    // 0.5 s and settled by 1.1 s, when the car is given its cruise speed.
    Seconds(0.5f);
    EXPECT_TRUE(alone->calculateStartSpeed);
    Seconds(0.6f);
    EXPECT_FALSE(alone->calculateStartSpeed);
    EXPECT_GT(alone->RootBody->velocity().z, 0.7f * alone->cruiseVel * 0.2777778f);
}

} // namespace
