#include "PlayerFixture.h"

#include "character/ClimbingSensors.h"
#include "combat/WeaponController.h"
#include "platform/input/VirtualInput.h"

#include <string>

namespace herotest {

namespace {

const int kWalls = LayerMask::GetMask("ComplexStaticObject");

} // namespace

// The probe alone: its two points on a post facing a wall it can see through its rays.
class ClimbingSensorsTest : public SteppedTest {
protected:
    void SetUp() override {
        post = SceneObject::Create("Post");
        sensors = post->AddComponent<ClimbingSensors>();
        sensors->TopPoint = SceneObject::Create("TopPoint", post);
        sensors->TopPoint->transform().SetLocalPosition({0, 1.6f, 0});
        sensors->BottomPoint = SceneObject::Create("BottomPoint", post);
        sensors->BottomPoint->transform().SetLocalPosition({0, 0.5f, 0});
        sensors->playerTransform = post;
        sensors->HookLayerMask = kWalls;
        wall = StaticBox("Wall", {0, 5, 1.2f}, {4, 10, 1}, "ComplexStaticObject"); // face 0.7 m away
        Steps(1);
    }
    // One probe a physics step later; `wallThere` puts the wall in or takes it out first.
    bool Probe(bool wallThere) {
        wall->SetActive(wallThere);
        Steps(1);
        sensors->CheckWall(hasWall, toTop);
        return hasWall;
    }

    SceneObject* post = nullptr;
    SceneObject* wall = nullptr;
    ClimbingSensors* sensors = nullptr;
    bool hasWall = false, toTop = false;
};

TEST_F(ClimbingSensorsTest, ALostWallIsKeptForTenProbesCountedOverSeparateLosses) {
    EXPECT_TRUE(Probe(true));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Probe(false)) << i;
    EXPECT_TRUE(Probe(true));
    // Four grace probes are spent: six more are left.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Probe(false)) << i;
    EXPECT_FALSE(Probe(false));
    EXPECT_EQ(sensors->timer, 0);
    // Gone for good, until the wall is seen again; the count then starts afresh.
    EXPECT_FALSE(Probe(false));
    EXPECT_TRUE(Probe(true));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Probe(false)) << i;
    EXPECT_FALSE(Probe(false));
}

TEST_F(ClimbingSensorsTest, ProbesMoreThanHalfASecondApartGetNoGrace) {
    EXPECT_TRUE(Probe(true));
    Seconds(0.6f);
    EXPECT_FALSE(Probe(false));
}

TEST_F(ClimbingSensorsTest, OnlyTheLowerRayOnTheWallIsTheTopEdge) {
    EXPECT_TRUE(Probe(true));
    EXPECT_FALSE(toTop);
    // A metre-high parapet under the top ray, after a pause that leaves no grace.
    wall->SetActive(false);
    StaticBox("Parapet", {0, 0.5f, 1.2f}, {4, 1, 1}, "ComplexStaticObject");
    Seconds(0.6f);
    EXPECT_FALSE(Probe(false));
    EXPECT_TRUE(toTop);
}

TEST_F(ClimbingSensorsTest, AWallBeyondTheRaysOrOnAnotherLayerIsNotThere) {
    wall->SetActive(false);
    SceneObject* far = StaticBox("Far", {0, 5, 1.6f}, {4, 10, 1}, "ComplexStaticObject"); // face 1.1 m away
    EXPECT_FALSE(Probe(false));
    far->SetActive(false);
    StaticBox("Fence", {0, 5, 1.2f}, {4, 10, 1}, "SimpleStaticObject");
    EXPECT_FALSE(Probe(false));
    EXPECT_FALSE(toTop);
}

TEST_F(ClimbingSensorsTest, AJumpOffPausesTheProbeForItsTime) {
    EXPECT_TRUE(Probe(true));
    sensors->DisableSensorsForJumpOffTheWall();
    EXPECT_FALSE(Probe(true));
    EXPECT_FALSE(toTop);
    Seconds(0.9f);
    EXPECT_FALSE(Probe(true));
    Seconds(0.1f);
    EXPECT_FALSE(sensors->disabled);
    EXPECT_TRUE(Probe(true));
}

// The hero with his own brain, climbing an authored wall through the on-screen buttons.
class WallClimbTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        motor->EnableClimbWalls = true;
        // A 12 m wall a metre in front of the hero, its face towards him.
        wall = StaticBox("Wall", {0, 6, 2.5f}, {20, 12, 3}, "ComplexStaticObject");
        Steps(1);
    }
    // Jumps at the wall with the stick forward, holding the button while he rises clear of the ground
    // (a held jump keeps his hands off the wall); true once he is on it.
    bool JumpOntoTheWall(float stick = 1.0f) {
        VirtualInput::SetAxis("Vertical", stick);
        Tap("Jump", 0.4f);
        return StepUntil([&] { return motor->IsWallClimbing(); }, 0.2f);
    }

    SceneObject* wall = nullptr;
};

TEST_F(WallClimbTest, AJumpAtAWallClimbsItFacingItAndGoesOverTheTop) {
    hero->transform().SetRotation(Quat::Euler(0, 15, 0));
    ASSERT_TRUE(JumpOntoTheWall());
    EXPECT_TRUE(motor->hasWall());
    EXPECT_EQ(CameraConfiguration(), "WallClimb");
    EXPECT_FALSE(body->useGravity());

    // Pressed into the wall, turned to face it, climbing at the clip's pace.
    Seconds(0.5f);
    EXPECT_NEAR(motor->CurrentWallNormal().z, -1.0f, 1e-3f);
    EXPECT_NEAR(hero->transform().eulerAngles().y, 0.0f, 1.0f);
    const float from = hero->transform().position().y;
    Seconds(1.0f);
    EXPECT_NEAR(hero->transform().position().y - from, content::HeroClipSpeeds::WallClimb * 0.8f, 0.5f);
    EXPECT_TRUE(motor->IsWallClimbing());

    // At the top edge the hero is carried over it and stands on the roof.
    EXPECT_TRUE(StepUntil([&] { return motor->IsTweening(); }, 8.0f));
    VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_TRUE(StepUntil([&] { return motor->IsGrounded() && !motor->IsWallClimbing(); }, 2.0f));
    Seconds(0.5f);
    EXPECT_NEAR(hero->transform().position().y, 12.0f, 0.1f);
    EXPECT_GT(hero->transform().position().z, 1.0f);
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    EXPECT_FALSE(motor->hasWall());
    EXPECT_EQ(CameraConfiguration(), "Default");
}

TEST_F(WallClimbTest, JumpingOffPushesAwayAlongTheWallNormalAndPausesTheProbe) {
    ASSERT_TRUE(JumpOntoTheWall());
    Seconds(0.5f);
    ASSERT_NEAR(motor->CurrentWallNormal().z, -1.0f, 1e-3f);
    VirtualInput::SetAxis("Vertical", 0.0f);
    // Pressed into the wall at the climbing speed until the jump.
    const float along = body->velocity().z;
    EXPECT_NEAR(along, motor->ClimbingForwardSpeed, 1e-3f);
    VirtualInput::SetButtonDown("Jump");
    ASSERT_TRUE(StepUntil([&] { return !motor->IsWallClimbing(); }, 0.1f));
    VirtualInput::SetButtonUp("Jump");
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    // 500 along the normal on a 75 kg body.
    EXPECT_NEAR(body->velocity().z - along, -motor->JumpOffTheWallForce / body->mass(), 0.1f);
    EXPECT_TRUE(motor->Sensors()->disabled);
    Steps(2);
    EXPECT_FALSE(motor->hasWall());
    EXPECT_EQ(CameraConfiguration(), "Default");
    EXPECT_TRUE(body->useGravity());
    EXPECT_LT(hero->transform().position().z, 0.6f);
    Seconds(1.1f);
    EXPECT_FALSE(motor->Sensors()->disabled);
}

TEST_F(WallClimbTest, AJumpOnTheWallBeforeTouchingItStaysOnIt) {
    // Kept off the wall, the hero never learns its normal: a jump cannot push him off.
    motor->ClimbingForwardSpeed = 0.0f;
    wall->SetActive(false);
    StaticBox("FarWall", {0, 6, 2.2f}, {20, 12, 3}, "ComplexStaticObject"); // face 0.4 m off the capsule
    Steps(1);
    ASSERT_TRUE(JumpOntoTheWall(0.0f));
    Seconds(0.3f);
    ASSERT_EQ(motor->CurrentWallNormal(), Vec3::zero);
    Tap("Jump");
    EXPECT_TRUE(motor->IsWallClimbing());
    EXPECT_FALSE(motor->Sensors()->disabled);
}

TEST_F(WallClimbTest, WithoutTheAbilityOrOnTheGroundThereIsNoClimbing) {
    // Standing against the wall on the ground is not climbing it.
    VirtualInput::SetAxis("Vertical", 1.0f);
    Seconds(1.0f);
    EXPECT_FALSE(motor->IsWallClimbing());
    EXPECT_FALSE(motor->hasWall());
    EXPECT_EQ(CameraConfiguration(), "Default");
    motor->EnableClimbWalls = false;
    EXPECT_FALSE(JumpOntoTheWall());
    Seconds(1.0f);
    EXPECT_FALSE(motor->IsWallClimbing());
    EXPECT_FALSE(motor->hasWall());
    EXPECT_EQ(CameraConfiguration(), "Default");
}

} // namespace herotest
