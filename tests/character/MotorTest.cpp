#include "HeroFixture.h"

#include "character/TargetManager.h"
#include "platform/animation/Animator.h"
#include "vehicles/VehicleType.h"

#include <cmath>
#include <vector>

namespace herotest {

namespace {

float Yaw(const SceneObject* o) {
    return o->transform().eulerAngles().y;
}

// Signed degrees from the body's forward to a world point, about the up axis.
float AngleTo(const SceneObject* o, const Vector3& point) {
    Vector3 local = o->transform().InverseTransformPoint(point);
    return std::atan2(local.x, local.z) * Mathf::Rad2Deg;
}

} // namespace

class MotorTest : public HeroTest {
protected:
    Animator* animator() const { return hero->GetComponent<Animator>(); }
    // Presses jump for exactly one step.
    void PressJump() {
        brain->input.jump = true;
        Steps(1);
        brain->input.jump = false;
    }
    // Metres per second over the horizontal ground, measured over `seconds`.
    float MeasuredSpeed(float seconds) {
        Vector3 from = hero->transform().position();
        Seconds(seconds);
        return Vec3::Magnitude(Horizontal(hero->transform().position() - from)) / seconds;
    }
};

TEST_F(MotorTest, TheStepWritesItsWorkingVelocityOnceAtTheEnd) {
    // A listener inside the step that sets the body's velocity by hand is overwritten by the working copy.
    int jumps = 0;
    motor->JumpEvent.Add([&] {
        ++jumps;
        body->SetVelocity({0, 50, 0});
    });
    const int before = brain->moves;
    PressJump();
    EXPECT_EQ(brain->moves, before + 1);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(motor->CurAnimState(), AnimState::Jump);
    EXPECT_NEAR(body->velocity().y, motor->jumpPower, 1e-3f);

    // Without an animator nothing happens, not even the input is kept.
    motor->SetAnimator(nullptr);
    AnimationController::Input crouching;
    crouching.crouch = true;
    motor->Move(crouching);
    EXPECT_FALSE(motor->CurrentInput().crouch);
}

TEST_F(MotorTest, GroundedSpeedIsTheClipSpeedTimesTheMoveMultiplier) {
    using S = content::HeroClipSpeeds;
    struct Case {
        float stick;
        bool sprint;
        float moveMult;
        float forwardAmount, speed;
    } cases[] = {
        {0.5f, false, 1.0f, 0.4f, S::Walk},
        {0.5f, false, 1.5f, 0.4f, S::Walk * 1.5f},
        {1.0f, false, 1.0f, 0.8f, S::Run},
        {1.0f, true, 1.0f, 1.0f, S::Sprint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "stick " << c.stick << " sprint " << c.sprint << " mult " << c.moveMult);
        motor->SetSpeedMults({c.moveMult, 1.0f});
        brain->input.camMove = hero->transform().forward() * c.stick;
        brain->input.inputMove = {0, c.stick, 0};
        brain->input.sprint = c.sprint;
        Seconds(1.0f); // "Forward" settles
        EXPECT_NEAR(motor->GetForwardAmount(), c.forwardAmount, 1e-4f);
        EXPECT_NEAR(MeasuredSpeed(0.5f), c.speed, 0.02f * c.speed);
        EXPECT_TRUE(motor->IsGrounded());
        EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f);
        brain->input = {};
        brain->input.lookPos = hero->transform().position() + hero->transform().forward() * 50.0f;
        Seconds(0.5f);
    }
}

TEST_F(MotorTest, StandingStillHoldsTheBodyWithHighFriction) {
    auto* capsule = hero->GetComponent<CapsuleCollider>();
    Steps(1);
    EXPECT_EQ(capsule->material().name, motor->advancedSettings.highFrictionMaterial.name);
    body->SetVelocity({3, 0, 2});
    Steps(1);
    EXPECT_NEAR(Vec3::Magnitude(Horizontal(body->velocity())), 0.0f, 1e-4f);

    brain->input.camMove = {0, 0, 0.5f};
    Steps(1);
    EXPECT_EQ(capsule->material().name, motor->advancedSettings.zeroFrictionMaterial.name);
    const int frozen = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    EXPECT_EQ(body->constraints() & frozen, frozen);
}

TEST_F(MotorTest, CrouchShrinksTheCapsuleAtItsRateAndBlocksJumping) {
    auto* capsule = hero->GetComponent<CapsuleCollider>();
    const float full = motor->OriginalHeight();
    brain->input.crouch = true;
    Steps(1);
    EXPECT_EQ(motor->CurAnimState(), AnimState::Crouch);
    EXPECT_TRUE(animator()->GetBool("Crouch"));
    EXPECT_NEAR(capsule->height(), full - 4.0f * kStep, 1e-4f);
    EXPECT_NEAR(capsule->center().y, full * 0.5f - 2.0f * kStep, 1e-4f);
    Seconds(1.0f);
    EXPECT_NEAR(capsule->height(), full * 0.6f, 0.011f);
    EXPECT_NEAR(capsule->center().y, full * 0.6f * 0.5f, 1e-4f);

    PressJump();
    EXPECT_EQ(motor->CurAnimState(), AnimState::Crouch);
    EXPECT_TRUE(motor->IsGrounded());

    brain->input.crouch = false;
    Seconds(1.0f);
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    EXPECT_NEAR(capsule->height(), full, 0.011f);
}

TEST_F(MotorTest, TheBodyTurnsTowardsTheMoveAndStandingTowardsALookPointFarBehind) {
    // A move to the right turns the body until it faces the move.
    brain->input.camMove = {0.5f, 0, 0};
    Seconds(2.0f);
    EXPECT_NEAR(Yaw(hero), 90.0f, 2.0f);

    // Standing, a look point more than 100 degrees off turns the body until it is 100 degrees off.
    brain->input.camMove = {};
    Seconds(0.5f);
    const Vector3 behind =
        hero->transform().position() - hero->transform().forward() * 10.0f + hero->transform().right() * 4.0f;
    brain->input.lookPos = behind;
    const float start = AngleTo(hero, behind);
    ASSERT_GT(std::fabs(start), 100.0f);
    Seconds(3.0f);
    EXPECT_NEAR(std::fabs(AngleTo(hero, behind)), 100.0f, 1.0f);
    EXPECT_GT(AngleTo(hero, behind) * start, 0.0f); // turned towards it, not past it
}

TEST_F(MotorTest, AJumpRisesThenLandsWithTheVelocityOfStepsBefore) {
    std::vector<Vector3> impacts;
    motor->OnFallImpactCallback = [&](const Vector3& v) { impacts.push_back(v); };
    PressJump();
    EXPECT_FALSE(motor->IsGrounded());
    // Rising faster than half the jump speed: the ground below does not end the jump.
    Steps(3);
    EXPECT_EQ(motor->CurAnimState(), AnimState::Jump);
    EXPECT_FALSE(motor->IsGrounded());
    EXPECT_TRUE(body->useGravity());

    float highest = 0.0f;
    int steps = 0;
    while (!motor->IsGrounded() && steps++ < 300) {
        Steps(1);
        highest = std::max(highest, hero->transform().position().y);
    }
    ASSERT_TRUE(motor->IsGrounded());
    EXPECT_NEAR(highest, 12.0f * 12.0f / (2 * 9.81f), 0.5f);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_LT(impacts[0].y, -8.0f); // sampled before the impact, not the zero of the landing
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    EXPECT_FALSE(body->useGravity());

    // No new jump within the repeat delay of the last airborne step.
    PressJump();
    EXPECT_NE(motor->CurAnimState(), AnimState::Jump);
    Seconds(0.5f);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.05f); // stuck back onto the ground
    PressJump();
    EXPECT_EQ(motor->CurAnimState(), AnimState::Jump);
}

TEST_F(MotorTest, JumpIsRefusedWhileAimingAndUnderALowCeiling) {
    brain->attack.Aim = true;
    Steps(1);
    EXPECT_EQ(motor->CurAnimState(), AnimState::MoveAim);
    PressJump();
    EXPECT_EQ(motor->CurAnimState(), AnimState::MoveAim);
    brain->attack.Aim = false;
    Seconds(0.5f);

    // The ceiling ray starts 0.2 below the capsule's top corner and looks 0.7 up.
    StaticBox("Ceiling", {0, 2.25f + 0.5f, 0}, {4, 1, 4}, "Default");
    PressJump();
    EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
    EXPECT_TRUE(motor->IsGrounded());
}

TEST_F(MotorTest, AFastFallIsClampedAndGlidesWithRoomBelow) {
    body->SetPosition({0, 400, 0});
    body->SetVelocity({0, -150, 0});
    Steps(1);
    EXPECT_FALSE(motor->IsGrounded());
    EXPECT_TRUE(motor->IsGliding());
    EXPECT_FALSE(motor->NeedCollisionCheckInCurrentState());
    // The step wrote -110; the simulation that follows added one step of gravity.
    EXPECT_NEAR(body->velocity().y, -motor->MaxFallSpeed - 9.81f * kStep, 0.02f);
    // Gliding carries the body along its heading.
    EXPECT_NEAR(Vec3::Dot(Horizontal(body->velocity()), hero->transform().forward()),
                motor->superheroAirSpeed, 0.05f);
}

TEST_F(MotorTest, StateRulesDieWinsAndOnlyResetLeavesDeath) {
    struct Step {
        bool die, crouch, aim, reset;
        AnimState expected;
    } steps[] = {
        {false, true, true, false, AnimState::Crouch}, {false, false, true, false, AnimState::MoveAim},
        {true, true, true, false, AnimState::Death},   {false, true, true, false, AnimState::Death},
        {false, false, false, true, AnimState::Move},  {false, false, false, false, AnimState::Move},
    };
    for (const Step& s : steps) {
        brain->input.die = s.die;
        brain->input.crouch = s.crouch;
        brain->input.reset = s.reset;
        brain->attack.Aim = s.aim;
        Steps(1);
        EXPECT_EQ(motor->CurAnimState(), s.expected) << s.die << s.crouch << s.aim << s.reset;
    }
}

TEST_F(MotorTest, AnimatorParameterEdges) {
    brain->drive = false;
    auto* aiming = SceneObject::Create("TargetManager")->AddComponent<TargetManager>();
    AnimationController::Input in = brain->input;
    AttackState attack = Idle();
    in.AttackState = &attack;

    // Both in one step: "Die" stays set and "Reset" cleared.
    in.reset = in.die = true;
    motor->Move(in);
    EXPECT_TRUE(animator()->GetBool("Die"));
    EXPECT_FALSE(animator()->GetBool("Reset"));
    in.reset = in.die = false;

    // An Idle melee state still swings and hides the crosshair; None lowers the swing, then shows it.
    attack.MeleeAttackState = MeleeAttackState::Idle;
    motor->Move(in);
    EXPECT_TRUE(animator()->GetBool("DoMelee"));
    EXPECT_EQ(animator()->GetInteger("Melee"), -1);
    EXPECT_TRUE(aiming->HideCrosshair);
    attack.MeleeAttackState = MeleeAttackState::None;
    motor->Move(in);
    EXPECT_FALSE(animator()->GetBool("DoMelee"));
    EXPECT_TRUE(aiming->HideCrosshair);
    motor->Move(in);
    EXPECT_FALSE(aiming->HideCrosshair);

    // The animator speed follows a multiplier of 1 or more while moving, never one below 1.
    in.camMove = {0, 0, 1};
    for (auto [mult, speed] : {std::pair{0.5f, 1.0f}, std::pair{1.5f, 1.5f}}) {
        animator()->speed = 1.0f;
        motor->SetSpeedMults({1.0f, mult});
        motor->Move(in);
        EXPECT_FLOAT_EQ(animator()->speed, speed);
    }
}

TEST_F(MotorTest, AGetOutEndsAfterItsClipAndResetNeverLeavesTheBodyInIt) {
    SceneObject* seat = SceneObject::Create("Seat");
    hero->SetParent(seat);
    hero->transform().SetRotation(Quat::Euler(10, 30, 0));

    // A get-in schedules nothing.
    motor->GetInOutVehicle(VehicleType::Car, true, false, true, false, false);
    EXPECT_FALSE(motor->IsGettingInOrOut());
    EXPECT_FALSE(motor->IsInvoking("ExitAnimEnd"));

    motor->ExitAnimStart();
    EXPECT_FALSE(player->enabled());
    motor->GetInOutVehicle(VehicleType::Car, false, false, true, false, false);
    EXPECT_TRUE(motor->IsGettingInOrOut());
    EXPECT_TRUE(motor->NeedSpeedCheckInCurrentState());
    EXPECT_EQ(animator()->GetInteger("VehicleType"), static_cast<int>(VehicleType::Car));
    EXPECT_TRUE(animator()->GetBool("CharacterLeftFromVehicle"));
    // Ends 0.7 of the playing clip later (the idle clip, 2 s).
    Seconds(1.3f);
    EXPECT_TRUE(motor->IsGettingInOrOut());
    Seconds(0.2f);
    EXPECT_FALSE(motor->IsGettingInOrOut());
    EXPECT_TRUE(player->enabled());
    EXPECT_EQ(hero->parent(), nullptr);
    EXPECT_NEAR(hero->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(hero), 30.0f, 1e-3f);

    // A reset during a get-out leaves the state at once and cancels the pending end.
    hero->SetParent(seat);
    motor->ExitAnimStart();
    motor->GetInOutVehicle(VehicleType::Car, false, false, false, false, false);
    motor->Reset();
    EXPECT_FALSE(motor->IsGettingInOrOut());
    EXPECT_TRUE(player->enabled());
    EXPECT_FALSE(motor->IsInvoking("ExitAnimEnd"));
    Seconds(2.0f);
    EXPECT_EQ(hero->parent(), seat);
}

} // namespace herotest
