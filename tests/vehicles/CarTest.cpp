// The car body and its driving controller: gears, pull and wheel torques, top speed, engine pitch,
// brakes and tail-lights, scratch sparks, the door animation and its lock, and the delayed exit.

#include "foundation/TemplatePrototype.h"
#include "platform/core/Time.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/Collision.h"

#include "CarFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vehicletest {
namespace {

// Lets the parked car settle before each test. Tests that need ground contact go through
// DriveOnWheels; those that set the controller's state by hand and call one method can do with
// DriveCar.
class CarTest : public CarTestScene {
protected:
    void SetUp() override {
        CarTestScene::SetUp();
        Steps(5); // settled on its substrate
    }
    // The car driven, rolling on its wheels on the ground.
    TestCarController* DriveOnWheels() {
        // Seating the hero switches the wheels on, but they need time to come down and touch the
        // ground. The 25 steps last half a second at 0.02 s each.
        TestCarController* c = DriveCar();
        Steps(25);
        return c;
    }
    // Takes km/h, as the controller's speeds are, and sets m/s: 40 km/h becomes about 11.1 m/s. A
    // negative value rolls the car backwards.
    void SetForwardSpeed(float kmh) {
        car->MainRigidbody()->SetVelocity(car->transform().forward() * (kmh / 3.6f));
    }
    // The axes are static and outlive the fixture, so a throttle left on would drive the car of
    // the next test.
    void TearDown() override {
        sky::VirtualInput::SetAxis("Vertical", 0.0f);
        sky::VirtualInput::SetAxis("Horizontal", 0.0f);
        CarTestScene::TearDown();
    }
};

// Follows the ground flag through its three states: parked, driven and lifted. The controller's
// own OnGround and its permission to exit must agree with the body's flag.
TEST_F(CarTest, TheBodyFindsItsWheelsAndOnlyAGroundedWheelCountsAsGround) {
    ASSERT_NE(car->SteeringWheels(), nullptr);
    EXPECT_EQ(car->WheelColliders().size(), 4u);
    EXPECT_FALSE(car->OnGround); // parked: the wheels are off
    TestCarController* c = DriveOnWheels();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(car->OnGround);
    EXPECT_TRUE(c->OnGround());
    EXPECT_TRUE(c->EnabledToExit());
    EXPECT_EQ(c->Wheels().size(), 4u);
    EXPECT_EQ(c->SteerWheels().size(), 2u);
    // Lifted clear of the ground no wheel touches it any more.
    car->MainRigidbody()->SetUseGravity(false);
    car->transform().SetPosition({0.0f, 30.0f, 0.0f});
    car->MainRigidbody()->SetVelocity(sky::Vec3::zero);
    Steps(2); // the body reads its wheels before the step moves it
    EXPECT_FALSE(car->OnGround);
    EXPECT_FALSE(c->OnGround());
    EXPECT_FALSE(c->EnabledToExit());
}

TEST_F(CarTest, InitSetsGearSpanTimeoutSoundsAndFreesTheBrakes) {
    TestCarController* c = DriveCar();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Inited());
    EXPECT_FLOAT_EQ(c->SpeedToNextGear(), 14.0f); // (100 - 30) / 5
    EXPECT_NEAR(c->ShiftGearTimeOut(), 1.1904762f, 1e-5f);
    for (const auto& wheel : c->Wheels())
        EXPECT_EQ(wheel->brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(c->EngineAudioSource->pitch, CarController::StartPitch);
    EXPECT_EQ(c->BrakeAudioSource->clip->name(), "Brake");
    EXPECT_TRUE(c->BrakeAudioSource->loop);
    // The model's clips are written into the shared sound set.
    const auto* sounds = TemplateComponent<VehicleSound>(CarSounds);
    // The set's template starts with the single clip SetEngine; three clips show that the model's
    // list replaced it and was not appended.
    ASSERT_EQ(sounds->EngineSounds.size(), 3u);
    EXPECT_EQ(sounds->EngineSounds[1]->name(), "Gear1");
    EXPECT_EQ(sounds->GearShiftSound->name(), "Shift");

    // A top speed of 0 leaves nothing to divide by: the same timeout, and no gear ever engages.
    car->GetOut();
    // Outlasts the delayed exit, which takes about 3 s, so the car is free to be driven again.
    Seconds(4.0f);
    // Has to change before the next DriveCar, because the gear span is worked out when the
    // controller is set up.
    car->MaxSpeed = 0.0f;
    c = DriveCar();
    EXPECT_EQ(c->SpeedToNextGear(), 0.0f);
    EXPECT_NEAR(c->ShiftGearTimeOut(), 1.1904762f, 1e-5f);
    // A moving car in first gear with the timer run out takes ShiftGears past its early holds, to
    // where a span of 0 would matter. A division by it would show up as infinity or NaN in the
    // checks below.
    c->speed = 5.0f;
    c->currGear = 1;
    c->shiftGearTimer = 0.0f;
    c->ShiftGears(1.0f);
    c->ProceedEnginePitchSound(1.0f);
    EXPECT_TRUE(std::isfinite(c->GearEffect()));
    EXPECT_TRUE(std::isfinite(c->EngineAudioSource->pitch));
}

// One row of the gear table: the state written into the controller, the throttle passed to
// ShiftGears, and the gear expected after that single call.
struct GearCase {
    const char* what;
    int gear;
    float speed; // km/h, with S = 14
    float throttle;
    float timer;
    int expectedGear;
};

class GearTable : public CarTest, public ::testing::WithParamInterface<GearCase> {};

// Writes the whole gear state by hand and calls ShiftGears once, with no step in between that
// could change speed or timer.
TEST_P(GearTable, ShiftsByTheGearSpans) {
    const GearCase& g = GetParam();
    TestCarController* c = DriveCar();
    c->currGear = g.gear;
    c->speed = g.speed;
    c->shiftGearTimer = g.timer;
    // Starts away from 0.5, so that a value close to 0.5 afterwards proves the shift has reset it.
    c->gearEffect = 0.8f;
    c->ShiftGears(g.throttle);
    EXPECT_EQ(c->CurrentGear(), g.expectedGear) << g.what;
    if (g.expectedGear != g.gear) {
        // A change of gear in either direction restarts the timer, which holds off the next one.
        EXPECT_NEAR(c->ShiftGearTimer(), c->ShiftGearTimeOut(), 1e-5f) << g.what;
        if (g.expectedGear > g.gear) {
            // The recovery already runs in the call that shifts, so the effect ends slightly above
            // 0.5 and can't be compared for equality.
            EXPECT_GT(c->GearEffect(), 0.5f) << g.what; // 0.5, then recovering
            EXPECT_LT(c->GearEffect(), 0.52f) << g.what;
        }
    }
}

// With S = 14, gears 0 and 1 shift up above 14 km/h and gear 2 above 28. Gear 3 drops below 14 ×
// 1.5 = 21, so 20.9 shifts and 21.1 does not. For gear 1 the same formula gives 14 × -0.5 = -7,
// which is why 0.5 km/h keeps it in first. The speeds sit close to either side of each limit, so a
// changed MaxSpeed in the fixture would upset the table.
INSTANTIATE_TEST_SUITE_P(Gears, GearTable,
                         ::testing::Values(GearCase{"first gear above S", 0, 14.1f, 1.0f, 0.0f, 1},
                                           GearCase{"not at S", 0, 14.0f, 1.0f, 0.0f, 0},
                                           GearCase{"the timer holds", 0, 30.0f, 1.0f, 0.5f, 0},
                                           GearCase{"light throttle never shifts", 0, 30.0f, 0.15f, 0.0f, 0},
                                           GearCase{"a crawl never shifts", 2, 0.05f, 1.0f, 0.0f, 2},
                                           GearCase{"second above S", 1, 14.1f, 1.0f, 0.0f, 2},
                                           GearCase{"third above 2S", 2, 28.1f, 1.0f, 0.0f, 3},
                                           GearCase{"sixth is the last", 6, 200.0f, 1.0f, 0.0f, 6},
                                           GearCase{"down below S(g - 1.5)", 3, 20.9f, 1.0f, 0.0f, 2},
                                           GearCase{"not at S(g - 1.5)", 3, 21.1f, 1.0f, 0.0f, 3},
                                           GearCase{"first holds to a standstill", 1, 0.5f, 1.0f, 0.0f, 1},
                                           GearCase{"reversing goes to neutral", 3, -2.0f, -1.0f, 0.0f, 0}));

TEST_F(CarTest, GearEffectRecoversByTheGearRate) {
    TestCarController* c = DriveCar();
    const float dt = sky::Time::deltaTime();
    c->currGear = 1;
    c->speed = 7.0f; // half of S in first gear: k = 1 - 0.5 (1/6 + 0.5)
    c->gearEffect = 0.5f;
    c->shiftGearTimer = 0.0f;
    c->ShiftGears(1.0f);
    // Comes to 1 - 0.5 × 0.667 = 0.667, so a step of 0.02 s lifts the effect from 0.5 to about
    // 0.5067.
    const float k = 1.0f - 0.5f * (1.0f / 6.0f + 0.5f);
    EXPECT_NEAR(c->GearEffect(), 0.5f + 0.5f * k * dt, 1e-5f);
    // While the timer runs it does not recover.
    c->shiftGearTimer = 1.0f;
    c->ShiftGears(1.0f);
    EXPECT_NEAR(c->GearEffect(), 0.5f + 0.5f * k * dt, 1e-5f);
}

// Compares the speed gained in one step with four wheels down and with three. The body's pull
// needs all of them, while the wheel torques go on without it.
TEST_F(CarTest, PullForceOnlyWithEveryWheelGrounded) {
    TestCarController* c = DriveOnWheels();
    sky::RigidBody* rb = car->MainRigidbody();
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    // Measures the gain along the car's own forward axis over one step. Full gear effect and a
    // timer far from running out are set again on each call, so neither a shift nor a weakened
    // pull blurs the comparison.
    auto gain = [&] {
        c->gearEffect = 1.0f;
        c->shiftGearTimer = 10.0f;
        const float before = sky::Vec3::Dot(rb->velocity(), car->transform().forward());
        Steps(1);
        return sky::Vec3::Dot(rb->velocity(), car->transform().forward()) - before;
    };
    // 800000 × 0.02 N on 1000 kg: 0.32 m/s a step, on top of the wheels' own pull.
    EXPECT_GT(gain(), 0.3f);
    // The torque is shared among the four wheels: 30000 × 0.02 / 4 = 150 each.
    for (const auto& wheel : c->Wheels())
        EXPECT_FLOAT_EQ(wheel->motorTorque, 30000.0f * 0.02f / 4.0f);
    // One wheel off the ground: the wheels alone creep.
    c->Wheels().front()->SetRadius(0.05f);
    // The ground flag is refreshed during a step, so the shrunken wheel has to go through one
    // before it is checked.
    Steps(1);
    EXPECT_FALSE(c->OnGround());
    // A third of the earlier bound: well above what the wheels add alone, well below the 0.32 m/s
    // of the pull.
    EXPECT_LT(gain(), 0.1f);
}

TEST_F(CarTest, TopSpeedStopsThePullAndReverseHasHalf) {
    TestCarController* c = DriveOnWheels();
    // Sets throttle, torques and speed, then calls FixedUpdate directly. No physics step comes
    // between, so the controller sees the given speed, and the first wheel's motor and brake
    // torque come back as a pair.
    auto torquesAfter = [&](float kmh, float throttle) {
        sky::VirtualInput::SetAxis("Vertical", throttle);
        for (const auto& wheel : c->Wheels()) {
            wheel->motorTorque = 7.0f; // a marker: untouched unless the step drives the wheels
            wheel->brakeTorque = 7.0f;
        }
        SetForwardSpeed(kmh);
        c->FixedUpdate();
        const sky::WheelCollider* w = c->Wheels().front().Get();
        return std::pair<float, float>{w->motorTorque, w->brakeTorque};
    };
    const float creep = 30000.0f * 0.02f / 4.0f;
    // The order of these calls matters for IsBraking, which reflects the latest one: it is read
    // right after the braking case and again after reverse drive has freed the brakes. The limits
    // are 100 km/h forwards and 50 backwards, each tried just beyond and just below.
    EXPECT_EQ(torquesAfter(100.01f, 1.0f), (std::pair<float, float>{7.0f, 7.0f}));       // at the top
    EXPECT_EQ(torquesAfter(99.0f, 1.0f), (std::pair<float, float>{creep, 0.0f}));        // below it
    EXPECT_EQ(torquesAfter(100.01f, -1.0f), (std::pair<float, float>{0.0f, 800000.0f})); // braking
    EXPECT_TRUE(c->IsBraking());
    EXPECT_EQ(torquesAfter(-50.01f, -1.0f), (std::pair<float, float>{7.0f, 7.0f})); // reverse top: half
    EXPECT_EQ(torquesAfter(-49.0f, -1.0f), (std::pair<float, float>{-creep, 0.0f}));
    EXPECT_FALSE(c->IsBraking());
}

// Full deflection of the axis is 30 degrees, so 0.5 gives 15 and -1 gives -30. The wheels are read
// after a frame, as the axis takes effect there and not when it is set.
TEST_F(CarTest, SteeringWheelsFollowTheAxis) {
    TestCarController* c = DriveOnWheels();
    sky::VirtualInput::SetAxis("Horizontal", 0.5f);
    engine.Frame(0.02f);
    for (const auto& wheel : c->SteerWheels())
        EXPECT_FLOAT_EQ(wheel->steerAngle, 15.0f);
    sky::VirtualInput::SetAxis("Horizontal", -1.0f);
    engine.Frame(0.02f);
    EXPECT_FLOAT_EQ(c->SteerWheels().front()->steerAngle, -30.0f);
}

// One row of the pitch table. The pitch field is where the sound starts and expected is where a
// single call leaves it; reduce and airborne choose the gliding cases.
struct PitchCase {
    const char* what;
    int gear;
    float averageSpeed; // km/h; S = 14, pitch offset 0.1
    float throttle;
    bool reduce;
    bool airborne;
    float pitch;
    float expected;
};

class PitchTable : public CarTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTable, PitchFollowsGearSpeedAndThrottle) {
    const PitchCase& p = GetParam();
    TestCarController* c = DriveOnWheels();
    // The car is lifted before the state is written, because the step needed to notice the lost
    // ground also runs the controller and could overwrite the values.
    if (p.airborne) {
        car->MainRigidbody()->SetUseGravity(false);
        car->transform().SetPosition({0.0f, 30.0f, 0.0f});
        Steps(1);
        ASSERT_FALSE(c->OnGround());
    }
    const float dt = sky::Time::deltaTime();
    // The airborne row has 0.02 written into its expected value, 0.6 + 0.45 × 2.1 × 0.02 = 0.6189,
    // so another step length would fail it for the wrong reason.
    ASSERT_NEAR(dt, 0.02f, 1e-6f);
    c->currGear = p.gear;
    c->averageSpeed = p.averageSpeed;
    c->speed = p.averageSpeed; // the average stays put
    c->reducePitch = p.reduce;
    c->EngineAudioSource->pitch = p.pitch;
    c->ProceedEnginePitchSound(p.throttle);
    EXPECT_NEAR(c->EngineAudioSource->pitch, p.expected, 1e-4f) << p.what;
}

// Gear 2+: low 0.55, high 2.1, target 0.1 + v / (14 g); gear 0-1: low 0.5, high 1.6,
// target 0.5 + (|v| / 14 + 0.1) × 0.5.
INSTANTIATE_TEST_SUITE_P(
    Pitch, PitchTable,
    ::testing::Values(PitchCase{"grounded, third gear: the target", 3, 21.0f, 1.0f, false, false, 1.0f, 0.6f},
                      PitchCase{"grounded, first gear", 1, 7.0f, 1.0f, false, false, 1.0f, 0.8f},
                      PitchCase{"target clamped to low", 2, 0.0f, 1.0f, false, false, 1.0f, 0.55f},
                      PitchCase{"idle glides to low", 3, 21.0f, 0.05f, false, false, 1.0f,
                                1.0f + (0.55f - 1.0f) * 0.1f},
                      PitchCase{"after a pause it glides to the target", 3, 21.0f, 1.0f, true, false, 1.0f,
                                1.0f + (0.6f - 1.0f) * 0.1f},
                      PitchCase{"in the air towards half the top", 3, 21.0f, 1.0f, false, true, 0.6f,
                                0.6f + (1.05f - 0.6f) * 2.1f * 0.02f}));

// Asks for gear 1 twice and then for gear 9. Three calls make two clip changes, and so two shift
// sounds.
TEST_F(CarTest, AGearChangeSwitchesTheClipWithAShiftSound) {
    AddPointSounds();
    TestCarController* c = DriveCar();
    c->ProceedEngineSound(1);
    EXPECT_EQ(c->EngineAudioSource->clip->name(), "Gear1");
    EXPECT_TRUE(c->EngineAudioSource->isPlaying());
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"Shift"});
    c->ProceedEngineSound(1); // same clip: no shift sound
    c->ProceedEngineSound(9); // past the last clip: the last one
    EXPECT_EQ(c->EngineAudioSource->clip->name(), "Gear2");
    EXPECT_EQ(PlayedSounds().size(), 2u);
}

// Goes through braking at 40 km/h, throttle, and braking at 10 km/h. The gear span of 14 km/h lies
// between the two speeds and decides whether the brake is heard.
TEST_F(CarTest, BrakingLightsTheTaillightsAndPlaysTheBrakeAboveFirstGearSpeed) {
    TestCarController* c = DriveOnWheels();
    CarSpecific* data = c->Specific();
    ASSERT_NE(data, nullptr);
    sky::VirtualInput::SetAxis("Vertical", -1.0f);
    SetForwardSpeed(40.0f);
    c->FixedUpdate();
    EXPECT_TRUE(c->IsBraking());
    EXPECT_TRUE(data->Taillights[0]->activeSelf());
    EXPECT_TRUE(data->Taillights[1]->activeSelf());
    EXPECT_TRUE(c->BrakeAudioSource->isPlaying());
    sky::VirtualInput::SetAxis("Vertical", 1.0f);
    // The release in the middle puts the lamps out, so finding them lit after the slow braking
    // shows that it lit them itself.
    c->FixedUpdate();
    EXPECT_FALSE(data->Taillights[0]->activeSelf());
    EXPECT_FALSE(c->BrakeAudioSource->isPlaying());
    // Braking slower than a gear's span lights the lamps but keeps the brake quiet.
    sky::VirtualInput::SetAxis("Vertical", -1.0f);
    SetForwardSpeed(10.0f);
    c->FixedUpdate();
    EXPECT_TRUE(data->Taillights[0]->activeSelf());
    EXPECT_FALSE(c->BrakeAudioSource->isPlaying());
}

// The wall's normal is +x, so x is the speed straight against the wall and z the speed along it.
struct ScratchCase {
    const char* what;
    Vector3 relativeVelocity; // against a wall whose normal is +x
    bool sparks;
};

class ScratchTable : public CarTest, public ::testing::WithParamInterface<ScratchCase> {};

// Hands the controller a collision built by hand with one contact, so the speeds are exact and no
// real crash is needed. The third row slides too slowly; the fourth is faster along the wall, but
// its 3.5 m/s against the wall outweighs the 3.2 along it.
TEST_P(ScratchTable, OnlyAGlancingContactScratches) {
    const ScratchCase& s = GetParam();
    TestCarController* c = DriveCar();
    sky::Collision hit;
    sky::ContactPoint contact;
    contact.point = {1.0f, 1.0f, 0.0f};
    contact.normal = {1.0f, 0.0f, 0.0f};
    hit.contacts.push_back(contact);
    hit.relativeVelocity = s.relativeVelocity;
    c->Particles(hit);
    // The pool for the sparks may not exist before the first one is taken, so a missing pool
    // counts as none in use.
    const auto* sparks = pool->FindPool(Sparks);
    EXPECT_EQ(sparks ? sparks->ItemsInUse() : 0, s.sparks ? 1 : 0) << s.what;
    if (s.sparks) {
        // The spark goes back to its pool by itself after about a second.
        Seconds(1.05f);
        EXPECT_EQ(sparks->ItemsInUse(), 0) << s.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Scratches, ScratchTable,
                         ::testing::Values(ScratchCase{"along the wall at 4 m/s", {0.5f, 0.0f, 4.0f}, true},
                                           ScratchCase{"head-on", {6.0f, 0.0f, 1.0f}, false},
                                           ScratchCase{"too slow along it", {0.2f, 0.0f, 2.9f}, false},
                                           ScratchCase{"too steep", {3.5f, 0.0f, 3.2f}, false}));

// The opening lasts 3 s and blocks entry for the first 1.5 s. The checks at 1.45 s and 1.55 s
// close in on that moment, while the copy stays out on both sides of it.
TEST_F(CarTest, TheDoorCopyBlocksEnteringForTheFirstHalfOnly) {
    car->OpenVehicleDoor(VehicleDoor::LeftDoor, false);
    auto* copy = dynamic_cast<CarSpecific*>(car->DoorCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(car->WhileDoorOpenLock());
    EXPECT_FALSE(car->IsAbleToEnter());
    // The plain model is hidden while the copy stands in its place, or the car would be drawn
    // twice.
    EXPECT_FALSE(car->SimpleModel->activeSelf());
    EXPECT_EQ(copy->sceneObject()->parent(), car->sceneObject());
    EXPECT_FALSE(copy->CarAnimator->GetBool("EnterInCar"));
    EXPECT_TRUE(copy->CarAnimator->GetBool("LeftOpen"));
    // Taken for this body: its own colour, though the hero never drove it.
    EXPECT_EQ(Tint(copy->m_Renderers[0].Get()), car->GetVehicleColor());
    car->OpenVehicleDoor(VehicleDoor::RightDoor, true); // one copy at a time
    EXPECT_EQ(car->DoorCopy(), copy);

    Seconds(1.45f);
    EXPECT_FALSE(car->IsAbleToEnter());
    Seconds(0.1f);
    EXPECT_FALSE(car->WhileDoorOpenLock());
    EXPECT_TRUE(car->IsAbleToEnter());
    EXPECT_EQ(car->DoorCopy(), copy);
    // Driving in the second half hands the copy back at once.
    TestCarController* c = DriveCar();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(car->DoorCopy(), nullptr);
    // The controller takes a model of its own from the same pool, so one in use means the door
    // copy has gone back.
    EXPECT_EQ(pool->FindPool(CarModel)->ItemsInUse(), 1); // only the controller's
    EXPECT_FALSE(car->SimpleModel->activeSelf());
}

TEST_F(CarTest, TheDoorCopyGoesBackAfterItsTimeAndTheNextStartsClosed) {
    car->OpenVehicleDoor(VehicleDoor::LeftDoor, true);
    auto* copy = dynamic_cast<CarSpecific*>(car->DoorCopy());
    ASSERT_NE(copy, nullptr);
    Seconds(1.0f);
    // The door is kept by pointer because the copy leaves the car later on; its pose is read again
    // once it lies in the pool.
    sky::SceneObject* door = copy->CarAnimator->sceneObject()->FindChild("DoorLeft");
    // The clip has turned the door by up to 70 degrees at 1 s, so 30 leaves a wide margin for the
    // blend and the timing.
    EXPECT_GT(sky::Quat::Angle(door->transform().localRotation(), sky::Quat::Identity()), 30.0f);
    // Together with the first second this makes 3.1 s, just past the end of the opening.
    Seconds(2.1f);
    EXPECT_EQ(car->DoorCopy(), nullptr);
    EXPECT_EQ(pool->FindPool(CarModel)->ItemsInUse(), 0);
    EXPECT_TRUE(car->SimpleModel->activeSelf());
    // The pool hands out the same objects again, so a door left open here would start open on the
    // next car.
    EXPECT_FLOAT_EQ(sky::Quat::Angle(door->transform().localRotation(), sky::Quat::Identity()), 0.0f);
}

// Getting out works in two stages. Control ends, the brakes close and the standard friction is put
// on within the call; the controller, the model and the bus message wait for the door animation of
// about 3 s.
TEST_F(CarTest, TheExitWaitsForTheDoorAnimation) {
    TestCarController* c = DriveOnWheels();
    CarSpecific* data = c->Specific();
    // Before the hero's first vehicle the car data wears the driven body's colour.
    EXPECT_FALSE(interactions->LastDrivableVehicle);
    EXPECT_EQ(Tint(data->m_Renderers[0].Get()), car->GetVehicleColor());
    c->Animate(car);
    EXPECT_TRUE(data->CarAnimator->GetBool("EnterInCar"));
    Seconds(3.0f);
    car->GetOut();
    EXPECT_FALSE(c->IsInitialized);
    EXPECT_FALSE(data->CarAnimator->GetBool("EnterInCar"));
    for (const auto& wheel : car->WheelColliders())
        EXPECT_FLOAT_EQ(wheel->brakeTorque, CarController::BrakeTorque);
    EXPECT_EQ(car->GetVehicleStatus()->GetComponent<sky::Collider>()->material().name, "Standart");
    // At 2.9 s nothing has been handed back and the wheels are still on; the check at 3.1 s finds
    // all of it done.
    Seconds(2.9f);
    EXPECT_TRUE(pool->IsInUse(c->sceneObject()));
    EXPECT_EQ(c->VehicleSpecific.Get(), data);
    EXPECT_TRUE(car->Wheels->activeSelf());
    EXPECT_EQ(busLog.lines, std::vector<std::string>{"in"});
    Seconds(0.2f);
    EXPECT_FALSE(pool->IsInUse(c->sceneObject()));
    EXPECT_EQ(pool->FindPool(CarModel)->ItemsInUse(), 0);
    EXPECT_TRUE(car->VehicleSubstrateColider->activeSelf());
    EXPECT_EQ(busLog.lines, (std::vector<std::string>{"in", "out"}));

    // Without the get-in animation flag the exit is at once.
    c = DriveCar();
    car->AnimateGetInOut = false;
    car->GetOut();
    EXPECT_FALSE(pool->IsInUse(c->sceneObject()));
    // Two rides, each with an "in" and an "out"; the second "out" is logged without any time
    // passing.
    EXPECT_EQ(busLog.lines.size(), 4u);
}

// Returns the body to the pool one second into the delayed exit. What waited for the exit must go
// back along with it, and the pending get-out must not fire later for the missing body.
TEST_F(CarTest, ABodyPooledDuringTheExitStillSendsControllerAndDataBack) {
    TestCarController* c = DriveOnWheels();
    log->Clear(); // the stand-in hero's start has its own complaints
    car->GetOut();
    Seconds(1.0f);
    // Makes sure the exit is still under way; otherwise the return below would prove nothing.
    ASSERT_TRUE(pool->IsInUse(c->sceneObject()));
    pool->ReturnToPool(car->sceneObject()); // as a wreck's teardown does
    EXPECT_FALSE(pool->IsInUse(c->sceneObject()));
    EXPECT_EQ(pool->FindPool(CarModel)->ItemsInUse(), 0);
    // Runs past the moment at which the exit would have finished, so a leftover callback would
    // have logged its "out" by now.
    Seconds(3.0f);
    EXPECT_EQ(busLog.lines, std::vector<std::string>{"in"}); // no get-out for a body that is gone
    // The controller serves the next car as new.
    auto* next = pool->GetFromPool<DrivableCar>(DrivenCar, Vector3(10.0f, 0.0f, 0.0f), sky::Quat::Identity());
    next->Drive(hero);
    auto* again = dynamic_cast<TestCarController*>(next->Controller());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsInitialized);
    for (const auto& e : log->entries())
        EXPECT_TRUE(e.level != sky::LogLevel::Error && e.level != sky::LogLevel::Exception) << e.text;
}

TEST_F(CarTest, AnAirborneWheelGrowsToHalfAgainAndShrinksBackOnTheGround) {
    DriveOnWheels();
    auto* wheel = car->WheelColliders().front().Get();
    auto* grower = wheel->GetComponent<SimpleWheelController>();
    EXPECT_FLOAT_EQ(grower->StartWheelRadius(), 0.35f);
    // One and a half times the start radius: 0.35 × 1.5 = 0.525.
    EXPECT_FLOAT_EQ(grower->MaxWheelRadius(), 0.525f);
    // Gravity stays off so that the car hangs in the air for the whole growth.
    car->MainRigidbody()->SetUseGravity(false);
    car->transform().SetPosition({0.0f, 30.0f, 0.0f});
    car->MainRigidbody()->SetVelocity(sky::Vec3::zero);
    Seconds(0.5f);
    EXPECT_NEAR(wheel->radius(), 0.35f + 5 * 0.02f, 0.021f); // 0.02 every 0.1 s
    Seconds(2.0f);
    // Growth goes in steps of 0.02 and may pass the limit by less than one: eight steps reach
    // 0.51, the ninth 0.53, and there it stops.
    EXPECT_GE(wheel->radius(), 0.525f);
    EXPECT_LT(wheel->radius(), 0.525f + 0.021f);
    // The model hangs where the collider's wheel is.
    sky::Vector3 pose;
    sky::Quaternion turn;
    wheel->GetWorldPose(pose, turn);
    EXPECT_LT(sky::Vec3::Distance(wheel->sceneObject()->FindChild("Model")->transform().position(), pose),
              1e-4f);
    car->MainRigidbody()->SetUseGravity(true);
    car->transform().SetPosition({0.0f, 0.0f, 0.0f});
    Seconds(1.0f);
    // The way back ends exactly at the start radius, with no overshoot as on the way up, and a
    // reset then changes nothing.
    EXPECT_FLOAT_EQ(wheel->radius(), 0.35f);
    grower->ResetWheelCollider();
    EXPECT_FLOAT_EQ(wheel->radius(), 0.35f);
}

TEST_F(CarTest, StabilisationTurnsTheBodyBackFromARoll) {
    DriveOnWheels();
    sky::RigidBody* rb = car->MainRigidbody();
    // Rolled to the right, the left wheels hang out further: the torque lifts the right side.
    car->transform().SetRotation(sky::Quat::Euler({0.0f, 0.0f, -8.0f}));
    Steps(1);
    // Wipes the spin left by the step in the rolled pose, so the rotation measured next doesn't
    // include it.
    rb->SetAngularVelocity(sky::Vec3::zero);
    car->ApplyStabilization(0.02f * CarController::StabilizationForce);
    Steps(1);
    // The roll was negative about the forward axis, so a positive spin about it turns the body
    // upright.
    EXPECT_GT(sky::Vec3::Dot(rb->angularVelocity(), car->transform().forward()), 0.0f);
}

TEST_F(CarTest, DrowningStopsTheEngineAndBrakesTheWheels) {
    TestCarController* c = DriveOnWheels();
    // Started by hand, so that the silence after Drowning is a real stop. No step follows the
    // call: engine, sound and brakes change within it.
    c->EngineAudioSource->Play();
    c->Drowning();
    EXPECT_FALSE(c->engineEnabled);
    EXPECT_FALSE(c->EngineAudioSource->isPlaying());
    for (const auto& wheel : c->Wheels())
        EXPECT_FLOAT_EQ(wheel->brakeTorque, CarController::BrakeTorque);
    // A deep car can't be entered.
    car->GetOut();
    car->DeepInWater = true;
    EXPECT_FALSE(car->IsAbleToEnter());
}

} // namespace
} // namespace vehicletest
