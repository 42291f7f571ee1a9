#include "PlayerFixture.h"

#include "character/SpeedEffect.h"
#include "character/VFXTriggerableOnFly.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/input/VirtualInput.h"

#include <cmath>
#include <vector>

namespace herotest {

// The hero with his own brain and the flight ability, the fly buttons on screen.
class FlightTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        motor->UseSuperFly = true;
        for (auto& button : motor->FlyInputs)
            button = SceneObject::Create("FlyButton");
        motor->StartSuperFlyEvent.Add([this] { ++starts; });
        motor->StopSuperFlyEvent.Add([this] { ++stops; });
    }
    // The Fly button pressed past the hero's toggle interval; the motor follows within the steps.
    void ToggleFlight() {
        Seconds(0.32f);
        Tap("Fly");
        Steps(2);
    }
    bool ButtonsShown() const {
        return motor->FlyInputs[0]->activeSelf() && motor->FlyInputs[1]->activeSelf();
    }
    bool ButtonsHidden() const {
        return !motor->FlyInputs[0]->activeSelf() && !motor->FlyInputs[1]->activeSelf();
    }

    int starts = 0, stops = 0;
};

TEST_F(FlightTest, TheFlyButtonStartsAndStopsFlightAndHidesItselfForItsCooldown) {
    const float drag = body->drag();
    Seconds(1.0f); // the cooldown counts from the scene's first second
    ToggleFlight();
    ASSERT_TRUE(motor->IsSuperFlyingNow());
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(body->drag(), 1.0f);
    EXPECT_TRUE(ButtonsHidden());
    const float started = motor->FlyInputsCooldownStart();

    // Landing again within the second: the buttons are not flipped back on.
    ToggleFlight();
    EXPECT_FALSE(motor->IsSuperFlyingNow());
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(body->drag(), drag);
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_FLOAT_EQ(motor->FlyInputsCooldownStart(), started);
    // They come back a second after the take-off.
    EXPECT_TRUE(StepUntil([&] { return ButtonsShown(); }, 1.0f));
    EXPECT_GE(Time::time(), started + motor->FlyInputsCD);

    // Past the cooldown a take-off and a landing each hide them again.
    ToggleFlight();
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(ButtonsHidden());
    Seconds(1.0f);
    EXPECT_TRUE(ButtonsShown());
    ToggleFlight();
    EXPECT_EQ(stops, 2);
    EXPECT_TRUE(ButtonsHidden());
    // The body stands upright again.
    EXPECT_NEAR(hero->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(hero->transform().eulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(motor->Capsule()->direction(), 1);
}

TEST_F(FlightTest, TheInvulnerabilityFlightLendsIsGivenBackOnce) {
    motor->SetCollisionInvulStatus(true);
    motor->SetExplosionInvulStatus(true);
    player->SetRDCollInvul(true); // another source, kept throughout
    auto counts = [&] { return std::pair(player->RDCollInvulCount(), player->RDExpInvulCount()); };
    EXPECT_EQ(counts(), std::pair(1, 0));
    ToggleFlight();
    EXPECT_EQ(counts(), std::pair(2, 1));
    ToggleFlight();
    EXPECT_EQ(counts(), std::pair(1, 0));

    // The ability switched off in flight: the motor's reset ends it and gives back at once.
    ToggleFlight();
    EXPECT_EQ(counts(), std::pair(2, 1));
    motor->UseSuperFly = false;
    motor->Reset();
    player->ResetMoveState();
    EXPECT_FALSE(motor->IsSuperFlyingNow());
    EXPECT_EQ(counts(), std::pair(1, 0));
    Seconds(0.5f);
    EXPECT_EQ(counts(), std::pair(1, 0));

    // A reset while flight stays on takes the counts up again only once.
    motor->UseSuperFly = true;
    ToggleFlight();
    motor->Reset();
    EXPECT_EQ(counts(), std::pair(2, 1));
    ToggleFlight();
    EXPECT_EQ(counts(), std::pair(1, 0));

    // Switching the collision kind off in flight gives back its one count; the landing no other.
    ToggleFlight();
    motor->SetCollisionInvulStatus(false);
    EXPECT_EQ(counts(), std::pair(1, 1));
    motor->SetCollisionInvulStatus(true); // on again mid-flight: nothing taken
    EXPECT_EQ(counts(), std::pair(1, 1));
    ToggleFlight();
    EXPECT_EQ(counts(), std::pair(1, 0));
    // Off outside flight changes nothing.
    motor->SetCollisionInvulStatus(false);
    motor->SetExplosionInvulStatus(false);
    EXPECT_EQ(counts(), std::pair(1, 0));
}

TEST_F(FlightTest, GlidingCarriesTheFallingHeroForwardAtGlideSpeed) {
    ASSERT_FALSE(motor->IsGliding());
    hero->transform().SetPosition({0, 60, 0});
    body->SetVelocity({15, 0, 0}); // sideways speed the glide does not keep
    ASSERT_TRUE(StepUntil([&] { return motor->IsGliding(); }, 3.0f));
    EXPECT_LT(body->velocity().y, -motor->fallToGlideSpeed);
    Steps(1);
    const Vector3 forward = hero->transform().forward();
    EXPECT_NEAR(body->velocity().x, forward.x * motor->superheroAirSpeed, 0.1f);
    EXPECT_NEAR(body->velocity().z, forward.z * motor->superheroAirSpeed, 0.1f);
    EXPECT_EQ(CameraManager::Instance()->GetCurrentCameraMode()->Type(), Modes::Type::Fly);

    // Taking off ends the glide.
    ToggleFlight();
    EXPECT_TRUE(motor->IsSuperFlyingNow());
    EXPECT_FALSE(motor->IsGliding());
    EXPECT_NE(CameraManager::Instance()->GetCurrentCameraMode()->Type(), Modes::Type::Fly);
}

TEST_F(FlightTest, AGlideNeedsFreeHeightBelowThatOnlyTriggersMayFill) {
    body->SetKinematic(true);
    hero->transform().SetPosition({0, 30, 0});
    Steps(1);
    EXPECT_TRUE(motor->EnoughHeightForGlide());
    SceneObject* roof = StaticBox("Roof", {0, 26.5f, 0}, {4, 1, 4}); // top 3 m below
    Steps(1);
    EXPECT_FALSE(motor->EnoughHeightForGlide());
    roof->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    EXPECT_TRUE(motor->EnoughHeightForGlide());
}

TEST_F(FlightTest, TheFlightFlamesFollowTheDefaultHerosFlight) {
    ToggleFlight();
    // Made while he flies: lit from the start.
    content::AddFlightEffects(hero);
    Steps(1);
    auto* effect = hero->GetComponentInChildren<VFXTriggerableOnFly>();
    ASSERT_NE(effect, nullptr);
    ParticleSystem* flame = effect->ParticleSystems.front().Get();
    EXPECT_TRUE(flame->isEmitting());
    ToggleFlight();
    EXPECT_FALSE(flame->isEmitting());
    ToggleFlight();
    EXPECT_TRUE(flame->isEmitting());
    // The body switched off or on puts them out.
    player->SetEnabled(false);
    EXPECT_FALSE(flame->isEmitting());
    player->SetEnabled(true);
    ToggleFlight();
    ToggleFlight();
    EXPECT_TRUE(flame->isEmitting());
    player->SetEnabled(false);
    player->SetEnabled(true);
    EXPECT_FALSE(flame->isEmitting());
    // Gone, it hears no more take-offs.
    Destroy(effect->sceneObject());
    Steps(1);
    ToggleFlight();
    ToggleFlight();
    EXPECT_EQ(motor->StartSuperFlyEvent.Count(), 1);
}

// ---------------------------------------------------------------- the flight movement

// The motor flown by a test brain, so the look point and the stick are the test's.
class FlightMovementTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        motor->UseSuperFly = true;
        player->defMoveState = Player::MoveState::Fly;
        brain->input.fly = true;
        Steps(2);
        ASSERT_TRUE(motor->IsSuperFlyingNow());
    }
    void Stick(float forward, bool sprint) {
        brain->input.inputMove = {0, forward, 0};
        brain->input.camMove = hero->transform().forward() * forward;
        brain->input.sprint = sprint;
    }
    // Pitch in degrees, positive nose down.
    float Pitch() const {
        const float x = hero->transform().eulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST_F(FlightMovementTest, NearTheGroundTheSprintCannotPitchUpOrDiveHigherUpItCan) {
    Stick(1.0f, true);
    brain->input.lookPos = hero->transform().position() + Vector3(0, 40, 50); // well above
    Seconds(0.5f);
    ASSERT_TRUE(motor->IsGrounded()); // the ground is within the sensor's reach
    EXPECT_GE(Pitch(), 0.0f);
    EXPECT_LE(Pitch(), motor->MaxAngleNearTheGround + 1e-3f);
    EXPECT_EQ(motor->Capsule()->direction(), 2);

    // Looking down, the flight stays level over the ground.
    brain->input.lookPos = hero->transform().position() + Vector3(0, -40, 50);
    Steps(3);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-3f);
    EXPECT_LE(Pitch(), motor->MaxAngleNearTheGround + 1e-3f);

    // High above it the same look pitches the body up.
    hero->transform().SetPosition({0, 50, 0});
    Steps(2);
    brain->input.lookPos = hero->transform().position() + Vector3(0, 40, 50);
    Steps(3);
    ASSERT_FALSE(motor->IsGrounded());
    EXPECT_LT(Pitch(), -10.0f);
}

TEST_F(FlightMovementTest, LettingGoOfTheStickKeepsTheSpeedThatOnlyTheDragTakes) {
    hero->transform().SetPosition({0, 30, 0});
    Stick(1.0f, false);
    Seconds(0.5f);
    const float cruising = Vec3::Magnitude(body->velocity());
    EXPECT_NEAR(cruising, motor->SuperFlySpeed * motor->moveToSprintMultiplier, 0.2f);
    Stick(0.0f, false);
    Seconds(0.5f);
    const float coasting = Vec3::Magnitude(body->velocity());
    EXPECT_GT(coasting, 0.5f * cruising);
    EXPECT_LT(coasting, 0.7f * cruising);
    EXPECT_FALSE(body->useGravity());
}

TEST_F(FlightMovementTest, APendingNearWallsResetCountsAsNearWallsForOneUpdate) {
    hero->transform().SetPosition({0, 30, 0});
    Steps(2);
    EXPECT_FALSE(motor->FlyNearWalls());
    EXPECT_EQ(motor->turnAnimMult, 1);
    // Sprinting with the look above would pitch the body up; near walls it keeps its rotation instead.
    Stick(1.0f, true);
    brain->input.lookPos = hero->transform().position() + Vector3(0, 40, 50);
    const Quaternion before = hero->transform().rotation();
    motor->ResetCollisionNormal();
    Steps(1);
    EXPECT_TRUE(motor->FlyNearWalls());
    EXPECT_EQ(motor->turnAnimMult, -1);
    EXPECT_NEAR(Quat::Angle(before, hero->transform().rotation()), 0.0f, 0.01f);
    Steps(1);
    EXPECT_FALSE(motor->FlyNearWalls());
    EXPECT_EQ(motor->turnAnimMult, 1);
    EXPECT_LT(Pitch(), -1.0f);
}

// ---------------------------------------------------------------- the speed lines

class SpeedEffectTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        SceneObject* o = SceneObject::Create("SpeedEffect");
        camera = SceneObject::Create("LinesCamera", o)->AddComponent<Camera>();
        root = SceneObject::Create("Lines", o);
        effect = o->AddComponent<SpeedEffect>();
        effect->m_SpeedEffectCamera = camera;
        effect->m_RootLines = root;
        for (int i = 0; i < 3; ++i)
            effect->lines.push_back(SceneObject::Create("Line", root));
        Steps(1);
    }
    Camera* camera = nullptr;
    SceneObject* root = nullptr;
    SpeedEffect* effect = nullptr;
};

TEST_F(SpeedEffectTest, TheLinesShowOnlyAboveTheSpeedAndComeNearerWithIt) {
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(camera->enabled());
    hero->transform().SetPosition({0, 200, 0});
    ASSERT_TRUE(StepUntil([&] { return Vec3::Magnitude(body->velocity()) > 8.0f; }, 2.0f));
    Steps(1);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(camera->enabled());
    const float v2 = Vec3::SqrMagnitude(body->velocity());
    const float k = (v2 - 25.0f) / (400.0f - 25.0f);
    // The frame's reading may be a step behind the body: allow a little.
    EXPECT_NEAR(root->transform().localPosition().z, -8.0f + 4.0f * k, 0.3f);
    EXPECT_LE(std::fabs(root->transform().localEulerAngles().z > 180
                            ? root->transform().localEulerAngles().z - 360
                            : root->transform().localEulerAngles().z),
              0.5f + 1e-3f);
    for (const auto& line : effect->lines)
        EXPECT_NEAR(line->transform().localPosition().z, 10.0f, 0.5f + 1e-4f);

    // Equal thresholds: the lines sit as near as they go, never at a division by nothing.
    effect->velocityForEnableEffect = effect->velocityForMaxEffect = 5.0f;
    effect->Start();
    Steps(1);
    EXPECT_FLOAT_EQ(root->transform().localPosition().z, effect->maxZPos);

    // A body switched off shows none.
    hero->SetActive(false);
    Steps(1);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(camera->enabled());
}

} // namespace herotest
