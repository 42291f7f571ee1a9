/*
 * Drives the hero through virtual buttons and axes, or by calling his landing callback directly,
 * and checks what the player makes of it. One input passes through the player's state to the
 * motor's input record, the camera configuration and the stats, so the tests often compare several
 * of these after the same press. Steps are run between a press and its checks because the player
 * reads input while stepping. Later tests cover landings, death and resurrection, and a second
 * fixture arms the hero to test aiming.
 */
#include "PlayerFixture.h"

#include "city/RagdollWakeUper.h"
#include "combat/WeaponController.h"
#include "content/combat/Weapons.h"
#include "platform/physics/Collider.h"

namespace herotest {

namespace {

using State = Player::MoveState;

TEST_F(PlayerTest, FlyTogglesOncePerPressAndNotAgainWithinTheInterval) {
    // Without this flag the Fly button has no effect, as the next test shows.
    motor->UseSuperFly = true;
    Tap("Fly");
    Steps(2);
    EXPECT_TRUE(player->IsFlying());
    EXPECT_EQ(player->state, State::Fly);
    EXPECT_TRUE(motor->CurrentInput().fly);
    EXPECT_EQ(CameraConfiguration(), "SuperFly");

    // A second press 0.1 s later leaves flight on.
    Tap("Fly");
    Steps(2);
    EXPECT_TRUE(player->IsFlying());

    // Past the interval a press switches it off again.
    Seconds(0.3f);
    Tap("Fly");
    Steps(2);
    EXPECT_FALSE(player->IsFlying());
    EXPECT_EQ(player->state, State::Default);
    EXPECT_EQ(CameraConfiguration(), "Default");
}

TEST_F(PlayerTest, FlyDoesNothingWithoutSuperFlight) {
    Tap("Fly");
    Steps(2);
    EXPECT_FALSE(player->IsFlying());
    EXPECT_EQ(player->state, State::Default);
}

TEST_F(PlayerTest, SprintSpendsStaminaStopsWhenItRunsOutAndRefillsAfterTheDelay) {
    CharacterStat& stamina = player->stats.stamina;
    VirtualInput::SetAxis("Vertical", 1.0f);
    VirtualInput::SetButtonDown("Sprint");
    Seconds(1.0f);
    EXPECT_EQ(player->state, State::Sprint);
    EXPECT_TRUE(motor->CurrentInput().sprint);
    EXPECT_EQ(CameraConfiguration(), "Sprint");
    EXPECT_TRUE(Effect<SprintShake>()->Playing());
    EXPECT_LT(stamina.Current, stamina.Max);
    // A second of holding the button may cost at most one second's price.
    EXPECT_GT(stamina.Current, stamina.Max - 1.0f * player->StaminaPerSprint);

    // Less stamina left than a second's sprint costs: the sprint input is dropped.
    stamina.Set(0.45f);
    Seconds(0.5f);
    // Regeneration during this half second must not lift the stamina back over the price, or the
    // sprint could start again.
    EXPECT_LT(stamina.Current, player->StaminaPerSprint);
    EXPECT_EQ(player->state, State::Default);
    EXPECT_FALSE(motor->CurrentInput().sprint);
    EXPECT_FALSE(Effect<SprintShake>()->Playing());
    EXPECT_EQ(CameraConfiguration(), "Default");

    // Let go and stand: nothing comes back until 1.5 s after the last spend, then it regenerates.
    VirtualInput::SetButtonUp("Sprint");
    // Refilled by hand while the button is up, so that the next press has stamina to spend and
    // sets a fresh time of last spending.
    stamina.Set(50.0f);
    VirtualInput::SetButtonDown("Sprint");
    Seconds(0.5f);
    VirtualInput::SetButtonUp("Sprint");
    VirtualInput::SetAxis("Vertical", 0.0f);
    Steps(1);
    const float spent = stamina.Current;
    EXPECT_LT(spent, 50.0f);
    // 1.3 s plus the single step above stays inside the 1.5 s delay, so the value must not move at
    // all.
    Seconds(1.3f);
    EXPECT_FLOAT_EQ(stamina.Current, spent);
    // Now about 2.3 s have passed since the spending stopped, which leaves some 0.8 s of
    // regeneration; the check asks for at least half a second's worth.
    Seconds(1.0f);
    EXPECT_GT(stamina.Current, spent + 0.5f * stamina.RegenPerSecond());
}

TEST_F(PlayerTest, SprintingInTheAirIsDefaultAndAJumpCostsStamina) {
    CharacterStat& stamina = player->stats.stamina;
    VirtualInput::SetButtonDown("Sprint");
    VirtualInput::SetAxis("Vertical", 1.0f);
    VirtualInput::SetButtonDown("Jump");
    StepUntil([&] { return !motor->IsGrounded(); }, 1.0f);
    VirtualInput::SetButtonUp("Jump");
    Steps(2);
    ASSERT_FALSE(motor->IsGrounded());
    EXPECT_EQ(player->state, State::Default);
    // Sprinting before take-off can only lower the stamina further, so the jump's price is an
    // upper bound here, with 0.01 of tolerance.
    EXPECT_LT(stamina.Current, stamina.Max - player->StaminaPerJump + 0.01f);
}

TEST_F(PlayerTest, CrouchAndTheWalkInputShapeTheMotorsRecord) {
    VirtualInput::SetButtonDown("Crouch");
    Steps(2);
    EXPECT_EQ(player->state, State::Crouch);
    EXPECT_TRUE(motor->CurrentInput().crouch);
    EXPECT_EQ(CameraConfiguration(), "Crouch");
    VirtualInput::SetButtonUp("Crouch");

    VirtualInput::SetAxis("Vertical", 1.0f);
    Seconds(0.5f);
    const float run = sky::Vec3::Magnitude(motor->CurrentInput().camMove);
    VirtualInput::SetButtonDown("Walk");
    Steps(2);
    // Walk halves the move vector and leaves the stick alone.
    EXPECT_NEAR(sky::Vec3::Magnitude(motor->CurrentInput().camMove), run * 0.5f, 1e-3f);
    // WalkByDefault turns the button's meaning round: with Walk still held, the hero is back at
    // full run.
    player->WalkByDefault = true;
    Steps(1);
    EXPECT_NEAR(sky::Vec3::Magnitude(motor->CurrentInput().camMove), run, 1e-3f);
}

TEST_F(PlayerTest, TheLookPointIsAlwaysAheadOfTheHero) {
    // The camera behind and above, looking forward and down: its forward is used as it is.
    const Vector3 look = player->LookVector();
    EXPECT_GT(sky::Vec3::Dot(look, hero->transform().forward()), 0.0f);
    // Turned to face the hero, its forward is mirrored to the front.
    SceneObject* cam = player->cam.Get();
    ASSERT_NE(cam, nullptr);
    cam->transform().SetRotation(Quat::LookRotation({0.3f, -0.2f, -1.0f}));
    const Vector3 c = cam->transform().forward();
    const Vector3 f = hero->transform().forward();
    const Vector3 mirrored = player->LookVector();
    // The hero faces +z, so mirroring to his front flips z and keeps x: a camera forward of about
    // (0.28, -0.19, -0.94) gives x 0.28 and z 0.94.
    EXPECT_NEAR(mirrored.z, -c.z, 1e-5f);
    EXPECT_NEAR(mirrored.x, c.x, 1e-5f);
    EXPECT_GT(sky::Vec3::Dot(mirrored, f), 0.0f);
}

// ---------------------------------------------------------------- landings

TEST_F(PlayerTest, HardLandingsHurtByTheExcessSpeedSquaredAndKnockDown) {
    struct Case {
        float speed;
        float damage;
        bool knocked;
    };
    // The two cases fit a limit of 10 m/s: (14 - 10) squared is 16, while 10 itself costs nothing
    // and leaves him standing.
    for (const Case c : {Case{14.0f, 16.0f, true}, Case{10.0f, 0.0f, false}}) {
        SCOPED_TRACE(c.speed);
        // Clears the knock-down and restores full health, so that the second case is measured from
        // the maximum again.
        player->ResetRagdoll();
        player->Health->Setup();
        // Calls the landing callback directly with a downward velocity, so no real fall blurs the
        // numbers.
        motor->OnFallImpactCallback({0, -c.speed, 0});
        EXPECT_FLOAT_EQ(player->Health->Current, player->Health->Max - c.damage);
        EXPECT_EQ(player->CurrentRagdoll() != nullptr, c.knocked);
        // Before 5 s since the load the camera does not dip.
        EXPECT_FALSE(Effect<Fall>()->Playing());
    }
    Seconds(5.0f);
    player->ResetRagdoll();
    motor->OnFallImpactCallback({0, -10.0f, 0});
    EXPECT_TRUE(Effect<Fall>()->Playing());
    EXPECT_FLOAT_EQ(Effect<Fall>()->ImpactVelocity, 10.0f);
}

TEST_F(PlayerTest, ALandingThatKillsLaysTheBodyDownForGood) {
    // A landing at 14 m/s costs 16, more than the 10 left, so this one is fatal.
    player->Health->Set(10.0f);
    motor->OnFallImpactCallback({0, -14.0f, 0});
    EXPECT_TRUE(player->Dead);
    SceneObject* ragdoll = player->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    // Searched for through the whole ragdoll: with no such component on it, the body stays down.
    EXPECT_EQ(ragdoll->GetComponentInChildren<RagdollWakeUper>(), nullptr);
}

// Real falls this time: ignoring drag, 2 m ends at about 6.3 m/s, below the harmful speed, and 12
// m at about 15.3 m/s, well above it.
TEST_F(PlayerTest, AFallFromTwelveMetresHurtsAndOneFromTwoDoesNot) {
    hero->transform().SetPosition({0, 2, 0});
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(player->Health->Current, player->Health->Max);
    hero->transform().SetPosition({0, 12, 0});
    // Stops at the first loss of health, before regeneration can hide it.
    ASSERT_TRUE(StepUntil([&] { return player->Health->Current < player->Health->Max; }, 3.0f));
    EXPECT_NE(player->CurrentRagdoll(), nullptr);
}

TEST_F(PlayerTest, AResetInputLeavesALivingHeroAsHeIs) {
    // Neither full nor zero, so that both a refill and a death would show.
    player->Health->Set(40.0f);
    Tap("Reset");
    Steps(2);
    EXPECT_FALSE(player->Dead);
    EXPECT_NEAR(player->Health->Current, 40.0f, 0.2f); // only the regeneration of those steps
}

TEST_F(PlayerTest, ResurrectionStandsTheHeroUpWholeUnderTheCamera) {
    player->Die();
    ASSERT_TRUE(player->Dead);
    EXPECT_NE(player->CurrentRagdoll(), nullptr);
    EXPECT_FALSE(hero->activeSelf());
    // Drained after the death, so that the full stamina below can only come from the resurrection.
    player->stats.stamina.Set(3.0f);
    player->Resurrect(true);
    EXPECT_FALSE(player->Dead);
    EXPECT_TRUE(hero->activeSelf());
    EXPECT_EQ(player->CurrentRagdoll(), nullptr);
    EXPECT_FLOAT_EQ(player->Health->Current, player->Health->Max);
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, player->stats.stamina.Max);
    EXPECT_EQ(CameraManager::Instance()->CameraTarget.Get(), hero);
    // The camera's target is right at once, while its mode is compared after a few steps.
    Steps(5);
    EXPECT_EQ(CameraManager::Instance()->GetCurrentCameraMode(),
              CameraManager::Instance()->ActivateModeOnStart.Get());
}

TEST_F(PlayerTest, TheHerosDeathIsReportedByTheDeathScreenNotTheRegistry) {
    int died = 0;
    // Counts calls to the event; dying through Die must leave it silent although Dead is set.
    player->DiedEvent.Add([&] { ++died; });
    player->Die();
    EXPECT_TRUE(player->Dead);
    EXPECT_EQ(died, 0);
}

TEST_F(PlayerTest, FlyingAboveTheLimitHurtsEveryStep) {
    motor->UseSuperFly = true;
    Tap("Fly");
    Steps(1);
    ASSERT_TRUE(player->IsFlying());
    // A kinematic body ignores gravity and forces, so the hero stays above the limit for the whole
    // second.
    body->SetKinematic(true);
    hero->transform().SetPosition({0, motor->MaxHigh + 10.0f, 0});
    EXPECT_TRUE(player->ToHighToFly());
    const float before = player->Health->Current;
    Seconds(1.0f);
    // Less the health that regenerates meanwhile.
    EXPECT_NEAR(before - player->Health->Current,
                motor->OverHighDamagePerTic - player->Health->RegenPerSecond(), 0.1f);
}

// ---------------------------------------------------------------- aiming a gun

class ArmedPlayerTest : public PlayerTest {
protected:
    // The aiming tests need a ranged weapon in hand. A failed assertion here keeps the test body
    // from running, so a wrong slot cannot pass for an aiming fault.
    void SetUp() override {
        PlayerTest::SetUp();
        hero->GetComponent<WeaponController>()->ChooseSlot(content::HeroSlots::Additional);
        Steps(1);
        ASSERT_EQ(player->GetWeaponType(), WeaponArchetype::Ranged);
    }
};

// The player's state is Aim both ways; the camera configuration is what tells them apart. The
// buttons are released in between so that the second half starts from Default.
TEST_F(ArmedPlayerTest, AimingAloneChoosesMeleeAimAndFiringFirstChoosesAim) {
    VirtualInput::SetButtonDown("Aim");
    Steps(2);
    EXPECT_EQ(player->state, State::Aim);
    EXPECT_EQ(CameraConfiguration(), "MeleeAim");
    VirtualInput::SetButtonUp("Aim");
    Steps(2);
    EXPECT_EQ(player->state, State::Default);
    EXPECT_EQ(CameraConfiguration(), "Default");

    VirtualInput::SetButtonDown("Fire");
    Steps(2);
    EXPECT_EQ(player->state, State::Aim);
    EXPECT_TRUE(player->CurrentAttackState().Aim);
    EXPECT_EQ(CameraConfiguration(), "Aim");
    VirtualInput::SetButtonUp("Fire");
}

// The attack is held in two places: the state handed to the motor is emptied during the walk,
// while the weapon controller's target parameters still hold the method that was asked for.
TEST_F(ArmedPlayerTest, WalkingToACarClearsTheAttackTheMotorSeesButNotTheRequest) {
    WeaponController* weapons = hero->GetComponent<WeaponController>();
    player->MoveToCar = true;
    VirtualInput::SetButtonDown("Fire");
    Steps(3);
    EXPECT_FALSE(player->CurrentAttackState().CanAttack);
    EXPECT_EQ(player->CurrentAttackState().RangedAttackState, RangedAttackState::None);
    EXPECT_EQ(weapons->attackTargetParameters.AttackMethod, AttackMethod::Attack);
    VirtualInput::SetButtonUp("Fire");
}

} // namespace

} // namespace herotest
