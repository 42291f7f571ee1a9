/*
 * Runs the chase cameras one at a time behind a hero that the tests move, and checks direction,
 * distance and speed after a stretch of frames. The vehicle tests also feed look input through
 * VirtualInput. Expected angles are in degrees, with yaw 0 along +z and downward elevations
 * negative. The typed suite at the end puts four modes through the same steps with no time
 * passing.
 */
#include "ModesFixture.h"

#include "camera/CarConfig.h"
#include "camera/DeadCameraMode.h"
#include "camera/DeadConfig.h"
#include "camera/FlyCameraMode.h"
#include "camera/FlyConfig.h"
#include "camera/ThirdPersonCameraMode.h"
#include "camera/ThirdPersonConfig.h"
#include "camera/VehicleCameraMode.h"
#include "platform/core/Time.h"
#include "platform/input/VirtualInput.h"

using namespace modes_test;

class VehicleCameraTest : public SingleModeTest<VehicleCameraMode, CarConfig> {
protected:
    // The axes are shared by the process, so input left on by a failed test would turn the camera
    // in the next one.
    void TearDown() override {
        VirtualInput::SetAxis("Horizontal_R", 0.0f);
        VirtualInput::SetAxis("Vertical_R", 0.0f);
    }
};

TEST_F(VehicleCameraTest, FollowsTheVehicleEveryStepAndPullsBackWithSpeed) {
    struct Case {
        float speed;
        float distance; // "Distance" 2 plus 2 × clamp01(0.03 × speed)
    };
    // At 10 the factor is 0.03 × 10 = 0.3, giving 2 + 0.6 = 2.6. At 40 it would be 1.2 but is held
    // at 1, giving the full 4.
    const Case cases[] = {{0.0f, 2.0f}, {10.0f, 2.6f}, {40.0f, 4.0f}};
    Seconds(3.0f); // drawn in from where the camera started
    for (const Case& c : cases) {
        Move({0, 0, c.speed}, 2.0f);
        EXPECT_NEAR(mode->targetPos.z, hero->transform().position().z, 1e-3f) << c.speed;
        EXPECT_NEAR(Vec3::Magnitude(mode->targetVelocity), c.speed, 1e-2f) << c.speed;
        EXPECT_NEAR(mode->targetDistance, c.distance, 0.01f) << c.speed;
    }
}

TEST_F(VehicleCameraTest, TurnsBehindTheMotionAboveTwentyKmhAndStopsFollowingBelowTwo) {
    // 10 units/s (36 km/h) to the right of the way the car faces.
    Move({10, 0, 0}, 1.0f);
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.01f) << "held behind the car for the first second";
    Move({10, 0, 0}, 0.1f);
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.5f) << "the turn waits a second after the last look input";
    Move({10, 0, 0}, 3.0f);
    EXPECT_NEAR(YawOf(Forward()), 90.0f, 0.5f);
    EXPECT_TRUE(mode->autoCameraVelocityTurn);

    // Still followed at 3.6 km/h, which alone would not start a turn.
    Move({0, 0, 1}, 4.0f);
    // 3.6 km/h lies between the two limits: too slow to start following but fast enough to keep it
    // up, so the result depends on the turn begun above.
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.5f);
    EXPECT_TRUE(mode->autoCameraVelocityTurn);

    // Under 2 km/h the following ends and the camera stays.
    Move({-0.5f, 0, 0}, 3.0f);
    // 0.5 units/s is 1.8 km/h. Had the camera still followed, this motion to the left would have
    // turned it towards -90.
    EXPECT_FALSE(mode->autoCameraVelocityTurn);
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.5f);
}

TEST_F(VehicleCameraTest, LookInputTurnsWithinThePitchLimitsAndDelaysTheTurnBack) {
    // Gets past the first second, in which the camera is held behind the car.
    Seconds(1.1f);
    VirtualInput::SetAxis("Vertical_R", -1.0f);
    Frames(3);
    EXPECT_NEAR(ElevationOf(Forward()), -80.0f, 0.01f);
    VirtualInput::SetAxis("Vertical_R", 1.0f);
    Frames(3);
    EXPECT_NEAR(ElevationOf(Forward()), 80.0f, 0.01f);
    VirtualInput::SetAxis("Vertical_R", 0.0f);

    VirtualInput::SetAxis("Horizontal_R", 0.1f);
    // A single frame only, because the turn is added per frame: a second one would double the 0.8
    // radians, about 45.8 degrees.
    Frames(1);
    VirtualInput::SetAxis("Horizontal_R", 0.0f);
    const float turned = YawOf(Forward());
    EXPECT_NEAR(turned, 0.8f * Mathf::Rad2Deg, 0.01f) << "0.1 × 8 radians, not scaled by time";
    Move({0, 0, 10}, 1.0f);
    EXPECT_NEAR(YawOf(Forward()), turned, 0.01f) << "no turn-back within a second of looking";
    Move({0, 0, 10}, 3.0f);
    EXPECT_NEAR(YawOf(Forward()), 0.0f, 0.5f);
    EXPECT_NEAR(ElevationOf(Forward()), 0.0f, 0.5f) << "levelled to the default pitch";
}

using FlyCameraTest = SingleModeTest<FlyCameraMode, FlyConfig>;

TEST_F(FlyCameraTest, PlacesItselfFromTheTargetEachFrameAndDipsWithTheFlight) {
    // 60 frames a second against 50 physics steps: the frame's own placement wins.
    const Vector3 glide{0, -5, 5 * std::sqrt(3.0f)}; // 30 degrees down
    for (int i = 0; i < 30; ++i) {
        // Moves the hero by one frame's share of the glide, whose length is 10 (5 down, 8.66
        // ahead), the speed expected below.
        hero->transform().SetPosition(hero->transform().position() + glide / 60.0f);
        engine.Frame(1.0f / 60.0f);
        ASSERT_NEAR(Vec3::Distance(mode->targetPos, hero->transform().position()), 0.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(ElevationOf(Forward()), -30.0f, 0.5f) << "held behind along the flight";
    EXPECT_NEAR(Vec3::Magnitude(mode->targetVelocity), 10.0f, 0.01f);
    // Pull-back from the filtered speed: 2 × 0.3.
    EXPECT_NEAR(mode->rollbackDistance, 0.6f, 0.01f);
}

using DeadCameraTest = SingleModeTest<DeadCameraMode, DeadConfig>;

TEST_F(DeadCameraTest, CirclesTheBodyAtItsAngleAndDistance) {
    Frames(1);
    const float yaw = YawOf(Forward());
    Seconds(1.0f);
    // The camera circles at half a radian a second, about 28.6 degrees; DeltaAngle keeps the
    // result right if the yaw wraps round.
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, YawOf(Forward())), 0.5f * Mathf::Rad2Deg, 0.1f);
    EXPECT_NEAR(ElevationOf(Forward()), -50.0f, 0.01f);
    Seconds(2.0f);
    EXPECT_NEAR(mode->targetDistance, 2.0f, 0.01f) << "drawn in from where the camera was";
    EXPECT_NEAR(Vec3::Distance(camera->transform().position(), hero->transform().position()), 2.0f, 0.01f);
}

TEST_F(DeadCameraTest, ObstacleBringsTheCameraNearer) {
    // A ceiling 1.2 above the body along the camera's 50-degree line back up.
    Box("ceiling", {0, 1.2f + 0.5f, 0}, {40, 1, 40});
    Seconds(3.0f);
    // The box is 1 high and centred at 1.7, so its underside is at 1.2. Along the 50-degree line
    // that is 1.2 / 0.766 = 1.57 away, and less 0.5 of clearance leaves about 1.07, well short of
    // the usual 2.
    const float free = 1.2f / std::sin(50.0f * Mathf::Deg2Rad) - 0.5f;
    EXPECT_NEAR(mode->targetDistance, free, 0.05f);
    EXPECT_LT(camera->transform().position().y, 1.2f);
}

// Every mode with time standing still

template <class Fixture> class ZeroDeltaTest : public Fixture {};
using AllModes =
    ::testing::Types<SingleModeTest<ThirdPersonCameraMode, ThirdPersonConfig>,
                     SingleModeTest<VehicleCameraMode, CarConfig>, SingleModeTest<FlyCameraMode, FlyConfig>,
                     SingleModeTest<DeadCameraMode, DeadConfig>>;
TYPED_TEST_SUITE(ZeroDeltaTest, AllModes);

TYPED_TEST(ZeroDeltaTest, NoFrameDeltaLeavesEveryValueFinite) {
    // The base class depends on the template parameter, so its members have to be reached through
    // this.
    auto* mode = this->mode;
    this->Frames(3, 0.0f);
    // The hero moves while scaled time stands still. Dividing that distance by a zero delta would
    // give infinity or NaN, which a smoothed value would then carry on.
    Time::SetTimeScale(0.0f);
    this->Move({3, 0, 1}, 0.2f);
    // The scale is shared, so it is put back before the normal movement that follows. That
    // stretch, and the zero frames after it, would spread a bad value into the results checked
    // below.
    Time::SetTimeScale(1.0f);
    this->Move({3, 0, 1}, 0.2f);
    this->Frames(2, 0.0f);
    EXPECT_TRUE(Finite(this->camera->transform().position()));
    EXPECT_TRUE(Finite(this->camera->transform().forward()));
    EXPECT_TRUE(std::isfinite(mode->targetDistance));
    EXPECT_TRUE(Finite(mode->cameraTarget));
}
