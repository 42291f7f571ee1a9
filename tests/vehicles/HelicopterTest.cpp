// The helicopter: blades, sound and drag of the body alone, the flight controller's climb, tilt and yaw,
// the entry and both kinds of exit, drowning, the guns and the template check.

#include "combat/RangeWeaponProjectile.h"
#include "combat/RangedWeapon.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "vehicles/HelicopterSpecific.h"

#include "HelicopterFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace vehicletest {
namespace {

// Plays a pooled helicopter through fixed steps of simulated time and compares what happens with
// rates worked out from kStep, the step length. FlyAt gives a test a driven helicopter with full
// blades and its entry over; tests about the entry, or ones that change the body before the hero
// gets in, use TakeHelicopter and Drive themselves. Input comes either by calling VerticalControl
// and TiltControl directly, where one call stands for one step and no time passes, or through
// VirtualInput, which needs Steps or Seconds to take effect. Virtual axes and buttons keep their
// value until the test resets them.
constexpr float kStep = 0.02f;

// ---------------------------------------------------------------- the body alone

TEST_F(HelicopterScene, UnattendedBladesSpinDownWithTheirSoundPitchAndTheAirDrag) {
    copter = TakeHelicopter({0.0f, 0.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    EXPECT_EQ(copter->CurrentBladesRotateSpeed(), 0.0f);
    EXPECT_EQ(copter->MaxBladeRotateSpeed(), 20.0f);
    auto* sound = copter->sceneObject()->FindDeep("BladesSound")->GetComponent<sky::AudioSource>();
    sky::RigidBody* rb = copter->MainRigidbody();
    // Taken before the step, so that the rotor's turn in that one step can be measured against it.
    const sky::Quaternion rotor = copter->BigBlade->transform().localRotation();

    copter->SetBladesRotateSpeed(10.0f);
    Steps(1);
    // Without a driver the blades lose 1 a second, so one step leaves 9.98. Pitch and drag are
    // that speed over the maximum of 20, 0.499 each, and the rotor turns 9.98 degrees: the speed
    // counts degrees per step.
    EXPECT_NEAR(copter->CurrentBladesRotateSpeed(), 10.0f - kStep, 1e-5f);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_NEAR(sound->pitch, (10.0f - kStep) / 20.0f, 1e-5f);
    EXPECT_NEAR(rb->drag(), (10.0f - kStep) / 20.0f, 1e-5f); // RigidbodyMaxDrag 1 at full blade speed
    EXPECT_NEAR(sky::Quat::Angle(rotor, copter->BigBlade->transform().localRotation()), 10.0f - kStep, 1e-2f);

    // At 1 a second the remaining 9.98 is used up just before these ten seconds end, and the speed
    // has to stop at exactly 0 instead of running negative.
    Seconds(10.0f);
    EXPECT_EQ(copter->CurrentBladesRotateSpeed(), 0.0f);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_EQ(rb->drag(), 0.0f);
}

// AddObstacle answers whether it added one, and the extra obstacles are switched along with it: on
// with the first call, off with RemoveObstacle.
TEST_F(HelicopterScene, TheExtraObstaclesComeAndGoWithTheBodysObstacle) {
    copter = TakeHelicopter({0.0f, 0.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    EXPECT_FALSE(copter->AdditionalObstacles->activeSelf());
    EXPECT_TRUE(copter->AddObstacle());
    EXPECT_TRUE(copter->AdditionalObstacles->activeSelf());
    EXPECT_FALSE(copter->AddObstacle()); // already one
    copter->RemoveObstacle();
    EXPECT_FALSE(copter->AdditionalObstacles->activeSelf());
}

// ---------------------------------------------------------------- climb, tilt and yaw

TEST_F(HelicopterScene, ClimbBuildsUpDecaysReversesAndIsPushedDownFromTheCeiling) {
    // VerticalControl is called directly below, so the force changes step by step while the
    // helicopter stays where it is. The assertion on 0 makes sure that the entry left no force
    // behind.
    HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    ASSERT_EQ(flight->VerticalForce(), 0.0f);

    // Held from rest: 0.2 more each step up to 20, and no further.
    flight->VerticalControl(1.0f);
    EXPECT_NEAR(flight->VerticalForce(), 0.2f, 1e-5f);
    // Starts at 1 because one call is already made: 50 calls at 0.2 give 10.
    for (int i = 1; i < 50; ++i)
        flight->VerticalControl(1.0f);
    EXPECT_NEAR(flight->VerticalForce(), 10.0f, 1e-3f);
    // These bring the count to 130 calls, which would add up to 26 without the limit.
    for (int i = 0; i < 80; ++i)
        flight->VerticalControl(1.0f);
    EXPECT_EQ(flight->VerticalForce(), 20.0f);

    // Released: toward 0 by the step length's share of itself each step.
    flight->VerticalControl(0.0f);
    // 20 × 0.98 is 19.6, and the next call gives 19.208. Losing a share instead of a fixed amount,
    // the force nears 0 without crossing it.
    EXPECT_NEAR(flight->VerticalForce(), 20.0f * (1.0f - kStep), 1e-4f);
    flight->VerticalControl(0.0f);
    EXPECT_NEAR(flight->VerticalForce(), 20.0f * (1.0f - kStep) * (1.0f - kStep), 1e-4f);

    // Reversed: six times faster toward 0, until within 0.05 of it; then it builds the other way.
    float before = flight->VerticalForce();
    flight->VerticalControl(-1.0f);
    // Six times the share is 12 percent a step: 19.208 × 0.88 is about 16.9.
    EXPECT_NEAR(flight->VerticalForce(), before * (1.0f - 6.0f * kStep), 1e-4f);
    int steps = 0;
    // Here before keeps the last value that was not negative, however many steps it takes. From
    // 16.9 about 46 calls lead to roughly 0.047, the first value under 0.05; the next call
    // subtracts 0.2 instead of a share and gives about -0.153. The count of 200 ends the loop if
    // the force should stay above 0.
    while (flight->VerticalForce() >= 0.0f && steps++ < 200) {
        before = flight->VerticalForce();
        flight->VerticalControl(-1.0f);
    }
    EXPECT_LT(before, 0.05f);
    EXPECT_NEAR(flight->VerticalForce(), before - 0.2f, 1e-5f);
    flight->VerticalControl(-1.0f);
    EXPECT_NEAR(flight->VerticalForce(), before - 0.4f, 1e-5f);

    // At the ceiling the climb is -20 whatever the input.
    copter->transform().SetPosition({0.0f, 300.0f, 0.0f});
    for (float v : {1.0f, 0.0f, -1.0f}) {
        flight->VerticalControl(v);
        EXPECT_EQ(flight->VerticalForce(), -20.0f) << "input " << v;
    }
    // One metre below the ceiling the ordinary rule is back. Input 1 opposes the -20 left from
    // above, so the force shrinks by the reversal's 12 percent to -17.6 and does not jump to a
    // climb.
    copter->transform().SetPosition({0.0f, 299.0f, 0.0f});
    flight->VerticalControl(1.0f);
    EXPECT_NEAR(flight->VerticalForce(), -20.0f * (1.0f - 6.0f * kStep), 1e-4f);
}

TEST_F(HelicopterScene, HeldClimbInputLiftsTheHelicopterOffTheGround) {
    HelicopterController* flight = FlyAt({0.0f, 0.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    ASSERT_TRUE(flight->InitializedGetter());
    EXPECT_TRUE(flight->IsGrounded());
    EXPECT_TRUE(copter->IsGrounded());
    // FlyAt left the blades at their maximum of 20, well over flying speed, so gravity is off and
    // the height is the controller's matter.
    EXPECT_TRUE(flight->AvaibleToFly());
    EXPECT_FALSE(copter->MainRigidbody()->useGravity());
    sky::VirtualInput::SetAxis("Vertical_Heli", 1.0f);
    Seconds(3.0f);
    // Resetting the axis runs no step, so the checks below still see the state at the end of the
    // three seconds.
    sky::VirtualInput::SetAxis("Vertical_Heli", 0.0f);
    EXPECT_GT(copter->transform().position().y, 10.0f);
    EXPECT_FALSE(flight->IsGrounded());
    EXPECT_FALSE(copter->IsGrounded());
}

TEST_F(HelicopterScene, BladesBelowFlyingSpeedLeaveTheHelicopterToGravity) {
    HelicopterController* flight = FlyAt({0.0f, 0.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    // Sets the blades back from full speed to 5, short of the roughly 10 that flight takes.
    copter->SetBladesRotateSpeed(5.0f);
    sky::VirtualInput::SetAxis("Vertical_Heli", 1.0f);
    Steps(1);
    EXPECT_NEAR(copter->CurrentBladesRotateSpeed(), 5.0f + kStep, 1e-5f); // spinning up
    EXPECT_FALSE(flight->AvaibleToFly());
    EXPECT_TRUE(copter->MainRigidbody()->useGravity());
    // One more second brings the blades only to about 6.02, so the climb input, though still held,
    // must leave the force at 0.
    Seconds(1.0f);
    sky::VirtualInput::SetAxis("Vertical_Heli", 0.0f);
    EXPECT_EQ(flight->VerticalForce(), 0.0f);
    EXPECT_LT(copter->transform().position().y, 0.5f);
}

TEST_F(HelicopterScene, PitchAndRollFollowTheInputsAndReturnToLevelWhenReleased) {
    HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    // Each call adds 1 degree of pitch and 0.5 of forward push, so ten give 10 and 5. The pitch
    // reaches the transform within the call, which is why no step is needed before the angles are
    // read.
    for (int i = 0; i < 10; ++i)
        flight->TiltControl(1.0f, 0.0f);
    EXPECT_NEAR(flight->XTiltAngle(), 10.0f, 1e-4f);
    EXPECT_NEAR(flight->ZForce(), 5.0f, 1e-4f);
    EXPECT_NEAR(copter->transform().localEulerAngles().x, 10.0f, 1e-2f);

    // Forward released: pitch and forward push each lose the step length's share.
    flight->TiltControl(0.0f, 0.0f);
    EXPECT_NEAR(flight->XTiltAngle(), 10.0f * (1.0f - kStep), 1e-4f);
    EXPECT_NEAR(flight->ZForce(), 5.0f * (1.0f - kStep), 1e-4f);

    // Sideways: roll by z, the sideways push against it; both held at their limits.
    for (int i = 0; i < 60; ++i)
        flight->TiltControl(0.0f, -1.0f);
    // At the rates seen for pitch, the roll would reach its limit in 30 calls and the push in 50,
    // so 60 calls are enough to show both clamped.
    EXPECT_NEAR(flight->ZTiltAngle(), -30.0f, 1e-4f);
    EXPECT_NEAR(flight->XForce(), 25.0f, 1e-4f);
    flight->TiltControl(0.0f, 0.0f);
    EXPECT_NEAR(flight->ZTiltAngle(), -30.0f * (1.0f - kStep), 1e-4f);
    EXPECT_NEAR(flight->XForce(), 25.0f * (1.0f - kStep), 1e-4f);
}

TEST_F(HelicopterScene, ForwardInputCarriesTheHelicopterForwardLevelInHeight) {
    HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    // Two seconds are 100 steps. Full pitch is there after 30 of them, and the rest is spent
    // gaining speed at that limit.
    Seconds(2.0f);
    sky::VirtualInput::SetAxis("Vertical", 0.0f);
    EXPECT_NEAR(flight->XTiltAngle(), 30.0f, 1e-3f);
    const Vector3 v = copter->MainRigidbody()->velocity();
    EXPECT_GT(v.z, 10.0f);
    EXPECT_NEAR(v.y, 0.0f, 0.5f); // the push has no vertical part
    Seconds(5.0f);
    // Five seconds are 250 steps of decay, but the bound asks for only 200: 30 × 0.98^200 is about
    // 0.53 degrees, while 250 steps come to about 0.19.
    EXPECT_LT(std::fabs(flight->XTiltAngle()), 30.0f * std::pow(1.0f - kStep, 200.0f) + 1e-3f);
}

TEST_F(HelicopterScene, TheHelicopterTurnsToFaceWhereTheCameraLooks) {
    HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    // The camera turns to look east, beside the helicopter.
    camera->transform().SetPosition({-15.0f, 45.0f, 0.0f});
    camera->transform().SetRotation(sky::Quat::Euler({0.0f, 90.0f, 0.0f}));
    Steps(1);
    // From north to east is a positive turn about the up axis, so a single step already shows
    // whether the helicopter takes the right way round.
    EXPECT_GT(copter->MainRigidbody()->angularVelocity().y, 0.0f);
    Seconds(6.0f);
    // 0.97 is the cosine of about 14 degrees, the error still allowed. The low turn rate checked
    // next tells a settled heading from one that is just swinging past east.
    EXPECT_GT(sky::Vec3::Dot(copter->transform().forward(), sky::Vec3::right), 0.97f);
    EXPECT_NEAR(copter->MainRigidbody()->angularVelocity().y, 0.0f, 0.2f);
}

// ---------------------------------------------------------------- getting in and out

TEST_F(HelicopterScene, TheControlsTakeOverFiveSecondsAfterGettingInWithTheCabinOpened) {
    // FlyAt would skip the very seconds tested here, so the helicopter is taken and driven by
    // hand, with its blades at rest.
    copter = TakeHelicopter({0.0f, 0.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    copter->Drive(hero);
    auto* flight = copter->FlightController();
    ASSERT_NE(flight, nullptr);
    auto* model = dynamic_cast<HelicopterSpecific*>(flight->VehicleSpecific.Get());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->CabinAnimator->GetBool(HelicopterSpecific::EnterAnimatorBool));
    EXPECT_FALSE(flight->InitializedGetter());
    // Climb is held from the start, so blades still at rest after 4.9 s show that input does not
    // cut the entry short.
    sky::VirtualInput::SetAxis("Vertical_Heli", 1.0f);
    Seconds(4.9f);
    EXPECT_FALSE(flight->InitializedGetter());
    EXPECT_EQ(copter->CurrentBladesRotateSpeed(), 0.0f); // no spin-up yet
    // 4.9 and 5.1 s enclose the takeover, which also sets the angular drag to 2 and starts the
    // blades.
    Seconds(0.2f);
    EXPECT_TRUE(flight->InitializedGetter());
    EXPECT_EQ(copter->MainRigidbody()->angularDrag(), 2.0f);
    EXPECT_GT(copter->CurrentBladesRotateSpeed(), 0.0f);
    // About ten seconds of spin-up from rest before it may fly.
    Seconds(9.9f);
    EXPECT_FALSE(flight->AvaibleToFly());
    // The blades gain 1 a second and stand near 10, half their maximum, so the checks on either
    // side of this wait enclose the speed at which flight begins.
    Seconds(0.2f);
    EXPECT_TRUE(flight->AvaibleToFly());
    sky::VirtualInput::SetAxis("Vertical_Heli", 0.0f);
}

TEST_F(HelicopterScene, LeavingOnTheGroundLimitsTheBladesAndHandsTheControllerBackAfterTheCabinAnimation) {
    HelicopterController* flight = FlyAt({0.0f, 0.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    Steps(1);
    ASSERT_TRUE(flight->IsGrounded());
    auto* model = dynamic_cast<HelicopterSpecific*>(flight->VehicleSpecific.Get());
    ASSERT_NE(model, nullptr);
    // Empties the bus log, so that the comparison further down sees only lines from the exit.
    busLog.lines.clear();
    copter->GetOut();
    // Controller() is empty at once, while the object behind flight stays out of the pool until
    // the cabin animation is over. The two must not be taken for the same moment.
    EXPECT_EQ(copter->Controller(), nullptr);
    EXPECT_TRUE(copter->IsGrounded());
    EXPECT_FALSE(model->CabinAnimator->GetBool(HelicopterSpecific::EnterAnimatorBool));
    sky::RigidBody* rb = copter->MainRigidbody();
    EXPECT_TRUE(rb->useGravity());
    EXPECT_EQ(rb->angularDrag(), 0.05f);
    // GetOut itself cuts the full speed of 20 to 10. From there the blades run down at the
    // unattended rate, to 9.98 after one step.
    EXPECT_EQ(copter->CurrentBladesRotateSpeed(), 10.0f);
    Steps(1);
    EXPECT_NEAR(copter->CurrentBladesRotateSpeed(), 10.0f - kStep, 1e-5f); // spinning down alone

    // With one step already run, this wait stops about 0.08 s short of the animation's end and the
    // next goes about 0.12 s past it, which ties both the event and the return to the pool to that
    // moment.
    Seconds(model->GetOutAnimationTime - 0.1f);
    EXPECT_TRUE(busLog.lines.empty());
    EXPECT_TRUE(pool->IsInUse(flight->sceneObject()));
    Seconds(0.2f);
    EXPECT_EQ(busLog.lines, std::vector<std::string>{"out"});
    EXPECT_FALSE(pool->IsInUse(flight->sceneObject()));
}

TEST_F(HelicopterScene, ABodyPooledDuringTheExitGetsNoLateGetOutEvent) {
    HelicopterController* flight = FlyAt({0.0f, 0.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    busLog.lines.clear();
    copter->GetOut();
    Seconds(0.5f);
    // The body goes back while its controller is still waiting out the exit. The controller has to
    // go back with it, or the wait would end for a body that is no longer in use.
    pool->ReturnToPool(copter->sceneObject());
    EXPECT_FALSE(pool->IsInUse(flight->sceneObject()));
    // Gives a leftover wait time to run out, so that a late event or a logged error would show.
    Seconds(2.0f);
    EXPECT_TRUE(busLog.lines.empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HelicopterScene, LeavingDuringTheEntryNeverFliesTheEmptyHelicopter) {
    copter = TakeHelicopter({0.0f, 0.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    copter->Drive(hero);
    auto* flight = copter->FlightController();
    ASSERT_NE(flight, nullptr);
    Seconds(4.5f); // the exit's wait reaches past the end of the entry
    copter->GetOut();
    Seconds(0.7f);
    // The checks below mean something only while the controller is still out: 5.2 s after the
    // drive began, past the end of the entry, it could still take over.
    ASSERT_TRUE(pool->IsInUse(flight->sceneObject()));
    EXPECT_FALSE(flight->InitializedGetter());
    // A takeover writes this angular drag to the body, so any other value shows that none took
    // place.
    EXPECT_NE(copter->MainRigidbody()->angularDrag(), flight->RigidbodyAngularDrag);
    Seconds(2.0f);
    EXPECT_EQ(copter->CurrentBladesRotateSpeed(), 0.0f);
}

TEST_F(HelicopterScene, AnExitInTheAirTipsTheHelicopterOverAfterTheJump) {
    HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    Steps(1);
    ASSERT_FALSE(copter->IsGrounded());
    // Both axes are kept from before the exit, because the body's own axes turn with it once it
    // rolls.
    const Vector3 right = copter->transform().right();
    const Vector3 forward = copter->transform().forward();
    copter->GetOut();
    sky::RigidBody* rb = copter->MainRigidbody();
    // 2.6 s and then 2.74 s after the exit enclose the tip-over. Until it comes, the body has
    // neither gravity nor sideways speed.
    Seconds(2.6f);
    EXPECT_FALSE(rb->useGravity()); // still hanging in the air
    EXPECT_NEAR(sky::Vec3::Dot(rb->velocity(), right), 0.0f, 0.05f);
    Seconds(0.14f);
    EXPECT_TRUE(rb->useGravity());
    EXPECT_EQ(rb->angularDrag(), 0.05f);
    EXPECT_GT(sky::Vec3::Dot(rb->velocity(), right), 1.5f);
    // Rolling about its backward axis by 2 rad/s² for one step.
    EXPECT_NEAR(sky::Vec3::Dot(rb->angularVelocity(), -forward), 2.0f * kStep, 0.005f);
    const float height = copter->transform().position().y;
    Seconds(2.0f);
    EXPECT_LT(copter->transform().position().y, height - 5.0f);
    // The roll of about 0.04 rad/s checked above makes some 0.08 rad in two seconds, and the sine
    // of that clears 0.02.
    EXPECT_GT(sky::Vec3::Dot(copter->transform().up(), right), 0.02f); // its top toward the push
}

TEST_F(HelicopterScene, NoTipOverAfterAQuickReEntryOrOnceTheBodyWasPooled) {
    for (bool reEnter : {true, false}) {
        SCOPED_TRACE(reEnter ? "re-entered" : "pooled");
        HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
        ASSERT_NE(flight, nullptr);
        Steps(1);
        copter->GetOut();
        Seconds(1.0f);
        if (reEnter) {
            copter->Drive(hero);
        } else {
            pool->ReturnToPool(copter->sceneObject());
            copter = TakeHelicopter({0.0f, 40.0f, 0.0f});
        }
        sky::RigidBody* rb = copter->MainRigidbody();
        // A marker value: the tip-over would write 0.05 and a finished entry 2, so a surviving 1
        // shows that neither touched the body.
        rb->SetAngularDrag(1.0f);
        // Ends 3.5 s after the exit, well past the 2.7 s or so at which the tip-over would come,
        // yet only 2.5 s into the new entry, which takes five.
        Seconds(2.5f);
        EXPECT_FALSE(rb->useGravity());
        EXPECT_EQ(rb->angularDrag(), 1.0f);
        EXPECT_NEAR(sky::Vec3::Magnitude(rb->velocity()), 0.0f, 0.05f);
        // Only the re-entered helicopter has a driver to let out; the one fresh from the pool was
        // not driven.
        if (reEnter) copter->GetOut();
        Seconds(2.0f);
        pool->ReturnToPool(copter->sceneObject());
    }
}

TEST_F(HelicopterScene, DrowningStopsTheEngineLimitsTheBladesAndPushesTheHelicopterDown) {
    auto* lake = SceneObject::Create("Water");
    lake->SetLayer(Layer("Water"));
    lake->transform().SetPosition({150.0f, 0.0f, 0.0f}); // beyond the ground
    auto* volume = lake->AddComponent<sky::BoxCollider>();
    // With its centre 500 lower, the box reaches from y = 0 down to -1000, and from 140 to 160 in
    // x. The helicopter at x = 150 and y = -1.5 therefore starts just under the surface.
    volume->SetSize({20.0f, 1000.0f, 20.0f}); // deep enough to sink in all through the test
    volume->SetCenter({0.0f, -500.0f, 0.0f});
    volume->SetTrigger(true);
    HelicopterController* flight = FlyAt({150.0f, -1.5f, 0.0f});
    ASSERT_NE(flight, nullptr);
    Steps(2);
    EXPECT_FALSE(flight->engineEnabled);
    EXPECT_FALSE(flight->InitializedGetter());
    // The blades are limited to 10 and go on slowing from there, hence strictly less than 10.
    EXPECT_LT(copter->CurrentBladesRotateSpeed(), 10.0f);
    EXPECT_LT(flight->VerticalForce(), 0.0f);
    // Compared one step later: the blades must keep losing 0.02 a step, although nobody has called
    // GetOut.
    const float blades = copter->CurrentBladesRotateSpeed();
    Steps(1);
    EXPECT_NEAR(copter->CurrentBladesRotateSpeed(), blades - kStep, 1e-5f);
    Seconds(1.0f);
    EXPECT_LT(copter->MainRigidbody()->velocity().y, -1.0f);
    EXPECT_FALSE(flight->InitializedGetter());
}

// ---------------------------------------------------------------- guns

TEST_F(HelicopterScene, TheGunsComeFromThePoolWithTheDriveAndGoBackWithTheExit) {
    copter = TakeHelicopter({0.0f, 0.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    copter->Drive(hero);
    HelicopterGunController* guns = copter->Guns();
    ASSERT_NE(guns, nullptr);
    EXPECT_EQ(guns->sceneObject()->parent(), copter->sceneObject());
    RangedWeapon* minigun = guns->Minigun();
    RangeWeaponProjectile* launcher = guns->Launcher();
    ASSERT_NE(minigun, nullptr);
    ASSERT_NE(launcher, nullptr);
    // These links point into this one helicopter, so a drive has to set them on weapons that come
    // from a shared pool.
    EXPECT_EQ(minigun->sceneObject()->parent(), copter->MinigunPoint.Get());
    EXPECT_EQ(minigun->Muzzle.Get(), copter->MinigunPoint.Get());
    EXPECT_EQ(minigun->WeaponOwner(), hero);
    EXPECT_EQ(launcher->sceneObject()->parent(), copter->RocketsPoints.front().Get());
    EXPECT_EQ(launcher->BaseRigidbody.Get(), copter->MainRigidbody());

    copter->GetOut();
    // The guns go back within GetOut itself, while the flight controller waits for the cabin
    // animation.
    EXPECT_EQ(copter->Guns(), nullptr);
    EXPECT_FALSE(pool->IsInUse(guns->sceneObject()));
    EXPECT_FALSE(pool->IsInUse(minigun->sceneObject()));
    EXPECT_FALSE(pool->IsInUse(launcher->sceneObject()));
    // The weapons are pooled and not destroyed, so a handler left on them would still be called
    // when their next user fires.
    EXPECT_TRUE(minigun->InflictDamageEvent.Empty());
    EXPECT_TRUE(launcher->PerformAttackEvent.Empty());

    // Pooled while driven, the body hands its guns back too.
    Seconds(2.0f);
    copter->Drive(hero);
    guns = copter->Guns();
    ASSERT_NE(guns, nullptr);
    // No GetOut comes first, so returning the body has to release the guns by itself.
    pool->ReturnToPool(copter->sceneObject());
    EXPECT_FALSE(pool->IsInUse(guns->sceneObject()));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(HelicopterScene, TheGunsFireOnlyInTheAir) {
    HelicopterController* flight = FlyAt({0.0f, 0.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    HelicopterGunController* guns = copter->Guns();
    ASSERT_NE(guns, nullptr);
    int minigunShots = 0, rockets = 0;
    // The counters hang on the weapons' own events, so they count attacks made and not buttons
    // pressed.
    guns->Minigun()->PerformAttackEvent.Add([&](Weapon*) { ++minigunShots; });
    guns->Launcher()->PerformAttackEvent.Add([&](Weapon*) { ++rockets; });
    Hold("Fire", true);
    Hold("Fire2", true);
    Seconds(1.0f);
    EXPECT_EQ(minigunShots, 0);
    EXPECT_EQ(rockets, 0);
    // 0.5 is what the fixture set; finding it unchanged shows that guns on the ground leave the
    // indicator alone.
    EXPECT_EQ(indicator->fillAmount(), 0.5f);

    Hold("Fire", false);
    Hold("Fire2", false);
    copter->transform().SetPosition({0.0f, 30.0f, 0.0f});
    // Both buttons are up during these steps, so the controller can notice the height and the
    // indicator can settle before any shot.
    Steps(2);
    ASSERT_FALSE(flight->IsGrounded());
    EXPECT_EQ(indicator->fillAmount(), 0.0f); // nothing to reload yet
    Hold("Fire", true);
    Hold("Fire2", true);
    Seconds(1.0f);
    EXPECT_GT(minigunShots, 5);
    EXPECT_GT(rockets, 1);
    EXPECT_LT(guns->Minigun()->GetAmmoInCartrige(), guns->Minigun()->AmmoCartridgeCapacity);
    Hold("Fire", false);
    Hold("Fire2", false);

    // A cartridge of four rockets, then the reload shows on the indicator.
    Hold("Fire2", true);
    Seconds(1.0f);
    Hold("Fire2", false);
    ASSERT_TRUE(guns->Launcher()->IsRecharging);
    // One step lets the indicator pick up the reload. A fill strictly between 0 and 1 means a
    // reload under way, neither untouched nor complete.
    Steps(1);
    EXPECT_GT(indicator->fillAmount(), 0.0f);
    EXPECT_LT(indicator->fillAmount(), 1.0f);
}

TEST_F(HelicopterScene, RocketsLeaveFromEachRocketPointInTurn) {
    copter = TakeHelicopter({0.0f, 40.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    // Done before Drive sets up the guns. With three points, four rockets are enough to see the
    // order wrap round.
    copter->RocketsPoints.resize(3);
    copter->Drive(hero);
    copter->SetBladesRotateSpeed(20.0f);
    Seconds(5.1f);
    RangeWeaponProjectile* launcher = copter->Guns()->Launcher();
    std::vector<std::string> points;
    // The muzzle is read at the moment of the shot, because the launcher moves on to another point
    // between rockets.
    launcher->PerformAttackEvent.Add([&](Weapon*) { points.push_back(launcher->Muzzle->name()); });
    Hold("Fire2", true);
    // Ends with the fourth rocket or after 200 steps, four seconds, so a launcher that stays
    // silent fails the comparison below and does not hang the test.
    for (int i = 0; i < 200 && points.size() < 4; ++i)
        Steps(1);
    Hold("Fire2", false);
    const std::string p0 = copter->RocketsPoints[0]->name(), p1 = copter->RocketsPoints[1]->name(),
                      p2 = copter->RocketsPoints[2]->name();
    EXPECT_EQ(points, (std::vector<std::string>{p0, p1, p2, p0}));
    // Four shots over three points use 0, 1, 2 and 0 again, which leaves 1 for the next.
    EXPECT_EQ(copter->Guns()->CurrentLauncherPointIndex(), 1);
}

TEST_F(HelicopterScene, AShotAimedBehindTheHelicopterIsMirroredForward) {
    copter = TakeHelicopter({0.0f, 40.0f, 0.0f});
    ASSERT_NE(copter, nullptr);
    // Facing east makes forward +x and left +z, so a result worked out along the world's z axis
    // would not fit the cases.
    copter->transform().SetRotation(sky::Quat::Euler({0.0f, 90.0f, 0.0f})); // facing east
    copter->Drive(hero);
    HelicopterGunController* guns = copter->Guns();
    ASSERT_NE(guns, nullptr);
    struct Case {
        Vector3 shot, expected;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},       // ahead: kept
        {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},      // straight behind: nothing backward is left
        {{-0.6f, 0.0f, 0.8f}, {0.0f, 0.0f, 0.8f}},      // behind and to the left: the side part stays
        {{-0.48f, 0.6f, -0.64f}, {0.0f, 0.6f, -0.64f}}, // behind, up and to the right
        {{0.6f, -0.8f, 0.0f}, {0.6f, -0.8f, 0.0f}},     // ahead and down
    };
    for (const Case& c : cases) {
        // Only a negative part along forward is taken out, and the rest is not stretched back to
        // length 1: (-0.48, 0.6, -0.64) loses its -0.48 and nothing else.
        const Vector3 got = guns->ForwardShot(c.shot);
        EXPECT_NEAR(sky::Vec3::Distance(got, c.expected), 0.0f, 1e-5f)
            << c.shot.x << "," << c.shot.y << "," << c.shot.z;
    }

    // Through a real shot: the crosshair looks back past the helicopter's tail.
    copter->SetBladesRotateSpeed(20.0f);
    Seconds(5.1f);
    camera->transform().SetPosition({20.0f, 42.0f, 0.0f});
    // Yaw 270 looks along -x from x = 20, against the nose direction and 2 above the helicopter's
    // height.
    camera->transform().SetRotation(sky::Quat::Euler({0.0f, 270.0f, 0.0f}));
    RangedWeapon* minigun = guns->Minigun();
    minigun->IgnoreMuzzleDirection = true;
    // Without spread, and with the muzzle's direction ignored, the crosshair alone sets the shot's
    // direction, so its parts can be checked closely.
    minigun->ScatterAngle = 0.0f;
    Hold("Fire", true);
    Steps(1);
    Hold("Fire", false);
    ASSERT_GT(minigun->GetAmmoInCartrige(), 0);
    // Less than a full cartridge proves that a round left, so the direction read next belongs to
    // this shot.
    ASSERT_LT(minigun->GetAmmoInCartrige(), minigun->AmmoCartridgeCapacity);
    // In the helicopter's own axes z runs along the nose, so 0 there means that the backward part
    // is gone.
    const Vector3 local = copter->transform().InverseTransformDirection(minigun->LastHitDirectionVector);
    EXPECT_NEAR(local.z, 0.0f, 1e-4f);
    EXPECT_GT(std::fabs(local.y), 0.01f); // aimed down from above: the downward part survives
}

TEST_F(HelicopterScene, TheMinigunHurtsWhatItHitsAsBulletsOfTheDriver) {
    HelicopterController* flight = FlyAt({0.0f, 40.0f, 0.0f});
    ASSERT_NE(flight, nullptr);
    // Records the hit, then passes it to HitEntity so that health drops as well.
    struct Victim : HitEntity {
        int hits = 0;
        // Starts as something other than Bullet, so that the later check cannot pass on the
        // initial value.
        DamageType type = DamageType::Collision;
        HitEntity* by = nullptr;
        void OnHit(DamageType t, HitEntity* owner, float damage, const Vector3& pos, const Vector3& vec,
                   float reduction) override {
            ++hits;
            type = t;
            by = owner;
            HitEntity::OnHit(t, owner, damage, pos, vec, reduction);
        }
    };
    // On the crosshair, 30 m ahead of the camera.
    auto* o = SceneObject::Create("Victim");
    o->SetLayer(Layer("Character"));
    // From the camera at (0, 45, -15) this comes to (0, 45, 30), in front of the helicopter at z =
    // 0.
    o->transform().SetPosition(camera->transform().position() + camera->transform().forward() * 45.0f);
    auto* capsule = o->AddComponent<sky::CapsuleCollider>();
    capsule->SetRadius(1.0f);
    capsule->SetHeight(3.0f);
    auto* victim = o->AddComponent<Victim>();
    victim->Faction = Faction::Gang;
    victim->MainCollider = capsule;
    victim->Initialization(true, false);
    copter->Guns()->Minigun()->ScatterAngle = 0.0f;
    const float health = victim->Health->Current;
    Hold("Fire", true);
    // One step with the button down lets a single round go, so the health check can expect Damage
    // exactly once.
    Steps(1);
    Hold("Fire", false);
    ASSERT_EQ(victim->hits, 1);
    EXPECT_EQ(victim->type, DamageType::Bullet);
    EXPECT_EQ(victim->by, hero);
    EXPECT_NEAR(victim->Health->Current, health - copter->Guns()->Minigun()->Damage, 1e-3f);
}

// ---------------------------------------------------------------- the template check

struct RefusedCase {
    // Serves both as the name the broken template is registered under and as the label of the case
    // in test output.
    const char* name;
    const char* controller;
    // The end of the refusal message, compared word for word.
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class HelicopterTemplateCheck : public HelicopterScene, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(HelicopterTemplateCheck, AHelicopterWithoutAUsableFlightControllerIsRefused) {
    const RefusedCase& c = GetParam();
    // Registered for both cases, though only one of them points to it.
    sky::Engine::RegisterTemplate("Test.Heli.ZeroBlades", [](SceneObject& o) {
        o.AddComponent<HelicopterController>()->MaxBladesRotateSpeed = 0.0f;
    });
    sky::Engine::RegisterTemplate(c.name, [controller = c.controller](SceneObject& o) {
        // Builds the real helicopter first and then swaps just the controller, so that nothing
        // else can be the cause of the refusal.
        sky::Engine::Get().FindTemplate(content::VehicleTemplates::Helicopter)->Build(o);
        o.GetComponent<DrivableHelicopter>()->VehicleControllerPrefab = controller;
    });
    try {
        pool->GetFromPool(c.name);
        // Reached only if the pool accepted the template.
        FAIL() << "refused nothing";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("Vehicle template '") + c.name + "' is refused: " + c.why);
    }
    // A refused template must leave no pool behind under its name.
    EXPECT_EQ(pool->FindPool(c.name), nullptr);
}

// One controller is of the wrong type. The other has the right type but a maximum blade speed of
// 0, the number that sound pitch and drag are divided by.
INSTANTIATE_TEST_SUITE_P(Controllers, HelicopterTemplateCheck,
                         ::testing::Values(
                             RefusedCase{
                                 "Test.Heli.CarController", Controller,
                                 "its controller template 'Test.Car.Controller' has no HelicopterController"},
                             RefusedCase{"Test.Heli.NoBlades", "Test.Heli.ZeroBlades",
                                         "MaxBladesRotateSpeed of its controller is 0 or less"}));

} // namespace
} // namespace vehicletest
