// The rope in the city, aimed with the look pad and shot with its button: at a tower's front it flies the
// hero up onto the wall; at a bench on the sidewalk it tears the bench loose and pulls it in.

#include "character/Rope.h"
#include "foundation/PseudoDynamicObject.h"

#include "PlayFixture.h"

namespace {

class RopePlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        EnableAbilities();
        rope = hero->GetComponentInChildren<Rope>();
        ASSERT_NE(rope, nullptr);
    }
    Rope* rope = nullptr;
};

TEST_F(RopePlayTest, ShotAtATowerFrontTheRopeFliesHimOntoTheWall) {
    // 20 m south of the tower on the block north-east of the crossing (its south face at z = 15).
    StartAt({30, 0, -5}, 0);
    ASSERT_TRUE(AimAt({30, 9, 15}));
    const float stamina = Stamina();
    Tap("ShootRope");
    EXPECT_TRUE(motor->IsRopeFlying());
    // The rope's cost, and a jump's: he leaves the ground with the pull.
    EXPECT_NEAR(stamina - Stamina(), motor->StaminaCost + hero->StaminaPerJump, 0.01f);
    bool flew = false;
    for (int i = 0; i < 150 && !motor->IsWallClimbing(); ++i) {
        engine->Frame(kFrame);
        flew = flew || motor->CurrentRopeState() == AnimationController::RopeShootState::Flying;
    }
    EXPECT_TRUE(flew);
    ASSERT_TRUE(motor->IsWallClimbing());
    // Half a metre off the wall, up where the rope hit (a metre below the hit), facing it, rope put away.
    EXPECT_NEAR(At().z, 15.0f - 0.5f, 0.05f);
    EXPECT_GT(At().y, 5.0f);
    EXPECT_GT(hero->transform().forward().z, 0.99f);
    EXPECT_FALSE(rope->RopeEnabled());
    EXPECT_FALSE(motor->IsRopeFlying());

    // He hangs there; a jump with the stick pulled back throws him off the wall, down onto the street.
    Seconds(1.0f);
    EXPECT_TRUE(motor->IsWallClimbing());
    Stick(0, -1);
    Tap("Jump");
    EXPECT_FALSE(motor->IsWallClimbing());
    for (int i = 0; i < 200 && !motor->IsGrounded(); ++i)
        engine->Frame(kFrame);
    EXPECT_TRUE(motor->IsGrounded());
    EXPECT_LT(At().z, 15.0f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RopePlayTest, ShotAtABenchTheRopeTearsItLooseAndPullsItIn) {
    // On the street east of the block south-east of the crossing, 10 m from the bench on its sidewalk.
    const sky::Vector3 bench(87.0f, 0.45f, -50.0f);
    StartAt({97, 0, -50}, 270);
    ASSERT_TRUE(AimAt(bench));
    Tap("ShootRope");
    sky::SceneObject* caught = rope->MovingTarget();
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->name(), "Bench_5_4");
    EXPECT_EQ(caught->GetComponent<sky::RigidBody>(), nullptr); // still standing until the pull
    const float before = sky::Vec3::Distance(caught->transform().position(), At());
    Seconds(2.0f);
    EXPECT_NE(caught->GetComponent<sky::RigidBody>(), nullptr); // torn loose
    EXPECT_LT(sky::Vec3::Distance(caught->transform().position(), At()), before - 4.0f);
    EXPECT_FALSE(rope->RopeEnabled());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
