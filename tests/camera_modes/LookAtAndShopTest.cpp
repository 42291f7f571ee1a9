/*
 * Exercises two camera modes on the shared rig: one that turns the camera towards a point or a
 * followed object, and one that glides to a fixed place in front of a stand. Each fixture makes
 * its mode current during SetUp; the tests then set targets, run frames of 0.02 s, and compare the
 * camera's pose with expected angles, distances and times. Tests that steer the look-at mode by
 * hand first clear the followed target, so that following doesn't set a target of its own.
 */
#include "ModesFixture.h"

#include "camera/LookAtCameraMode.h"
#include "camera/ShopCameraMode.h"

using namespace modes_test;

namespace {

class LookAtTest : public SingleModeTest<LookAtCameraMode, LookAtConfig> {
protected:
    // A mode that only turns where it is told to.
    void StopFollowing() { director->SetCameraTarget(nullptr); }
    // Angle in degrees between the view direction and the line to the point; 0 means the point is
    // dead centre.
    float AngleTo(const Vector3& point) const {
        return Vec3::Angle(Forward(), point - camera->transform().position());
    }
};

TEST_F(LookAtTest, TuningAndActivationAimAtWhatTheCameraFaces) {
    Config* config = mode->Configuration();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(director->GetCameraModeByType(Modes::Type::LookAt), mode);
    EXPECT_FLOAT_EQ(config->GetFloat("FOV"), 60.0f);
    EXPECT_FLOAT_EQ(config->GetFloatMin("FOV"), 20.0f);
    EXPECT_FLOAT_EQ(config->GetFloatMax("FOV"), 100.0f);
    EXPECT_TRUE(config->GetBool("InterpolateTarget"));
    EXPECT_FALSE(config->GetBool("Orthographic"));
    EXPECT_FLOAT_EQ(mode->targetTimeout, -1.0f);

    // Activation looks for what lies ahead: a wall 6 in front, else a point 100 away.
    camera->transform().SetPositionAndRotation({0, 1, 0}, Quat::Identity());
    mode->OnActivate();
    EXPECT_NEAR(mode->cameraTarget.z, 100.0f, 1e-3f);
    // The box is 1 thick around z = 6.5, so its near face is at 6. Box also syncs the physics
    // scene, which lets OnActivate find it without a frame in between.
    Box("wall", {0, 1, 6.5f}, {10, 10, 1});
    mode->OnActivate();
    EXPECT_NEAR(mode->cameraTarget.z, 6.0f, 1e-3f);
    EXPECT_NEAR(mode->targetDistance, 6.0f, 1e-3f);
    engine.Frame(kStep);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(LookAtTest, ATurnEndsOnTheRotationAskedForAndReportsItOnce) {
    StopFollowing();
    mode->Configuration()->SetBool("Default", "InterpolateTarget", false);
    int finished = 0;
    mode->RegisterFinishCallback([&] { ++finished; });
    // Lies straight along +x from the camera, 90 degrees from a view along +z, which is what the
    // last check compares with.
    const Vector3 point = camera->transform().position() + Vector3(10, 0, 0);
    mode->LookAt(point, 0.5f);
    EXPECT_FLOAT_EQ(mode->targetTimeoutMax, 0.5f);
    Frames(24); // 0.48 s
    EXPECT_EQ(finished, 0);
    // Brings the turn to 0.52 s, just past the 0.5 s asked for.
    Frames(2);
    EXPECT_EQ(finished, 1);
    const float turned = AngleTo(point);
    Frames(20);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(AngleTo(point), turned); // nothing moves once the turn is over
    EXPECT_LT(turned, 90.0f);                // it turned towards the point
}

TEST_F(LookAtTest, InterpolatedTargetMovesAFractionOfTwiceTheFrameTime) {
    StopFollowing();
    mode->cameraTarget = {0, 2, 10};
    // Passing the camera's own position leaves it in place, so the mode just turns. One frame
    // moves the target by 2 × 0.02 = 0.04 of the 10 units, to x = 0.4, and the view is expected on
    // that moved point in the same frame.
    mode->LookAt(camera->transform().position(), {10, 2, 10}, 1.0f);
    Frames(1);
    EXPECT_NEAR(mode->cameraTarget.x, 10.0f * 2.0f * kStep, 1e-4f);
    EXPECT_NEAR(AngleTo(mode->cameraTarget), 0.0f, 1e-2f);
}

TEST_F(LookAtTest, AFollowedObjectIsLookedAtJustAboveIt) {
    hero->transform().SetPosition({8, 0, 6});
    Seconds(4.0f);
    EXPECT_NEAR(AngleTo(hero->transform().position() + Vec3::up), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(mode->targetTimeoutMax, 0.1f);
}

// The followed object is a stand in a room away from the city.
class ShopCameraTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        room = SceneObject::Create("room");
        room->transform().SetPosition({50, 0, 0});
        // Parented before BuildCamera, because the position finder exists as soon as SetUp ends
        // and hangs under the stand's parent. Passing false keeps the local pose instead of the
        // world one.
        hero->transform().SetParent(&room->transform(), false);
        hero->transform().SetLocalPosition({0, 1, 0});
        hero->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
        mode = AddMode<ShopCameraMode, EmptyConfig>("Shop");
        mode->Indent = {0, 0.5f, 3};
        mode->CameraSpeed = 2.0f;
        BuildCamera(mode);
    }
    SceneObject* room = nullptr;
    ShopCameraMode* mode = nullptr;
};

TEST_F(ShopCameraTest, GlidesToOnePlaceInFrontOfTheStand) {
    SceneObject* finder = mode->positionFinder.Get();
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->name(), "Position Finder");
    EXPECT_EQ(finder->transform().parent(), &room->transform());
    director->SetCameraTarget(&hero->transform());
    // The two children are the stand and the finder; setting the same target again must not add a
    // third.
    EXPECT_EQ(room->children().size(), 2u) << "made once";
    // The stand is at (50, 1, 0) and turned 90 degrees, so its forward is +x. The indent (0, 0.5,
    // 3) then lands on (50 + 3, 1 + 0.5, 0).
    const Vector3 place = finder->transform().position();
    EXPECT_NEAR(Vec3::Distance(place, {53, 1.5f, 0}), 0.0f, 1e-4f); // 3 ahead of the stand, along +x

    mode->SetCameraConfigMode("Aim"); // no tuning: nothing happens
    // BuildCamera puts the camera about 53 units from this place, far more than 5 s at 2 units per
    // second would cover, so CameraSpeed can't be read as a constant speed.
    Seconds(5.0f);
    EXPECT_LT(Vec3::Distance(camera->transform().position(), place), 1e-2f);
    EXPECT_LT(Quat::Angle(camera->transform().rotation(), finder->transform().rotation()), 0.1f);
}

} // namespace
