/*
 * Flies one helicopter at a time in physics steps. Init takes the body and starts a timed entry;
 * until EnterIn sets IsInitialized, FixedUpdate leaves the controls unread. After that each step
 * spins the blades up, feels for the ground and runs the climb, tilt and yaw steps, which keep
 * their forces in fields between steps and act on the shared rigid body. DeInit cancels the entry
 * and finishes in a delayed routine, which Init, OnDisable or a newer exit can void through
 * exitSerial.
 */
#include "vehicles/HelicopterController.h"

#include "camera/CameraManager.h"
#include "character/WaterSensor.h"
#include "controls/Controls.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableHelicopter.h"
#include "vehicles/HelicopterSpecific.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGroundRayLift = 0.2f;      // the ground ray starts this far up the body's up axis
constexpr float kLookAhead = 100.0f;        // m ahead of the camera the helicopter turns toward
constexpr float kParkedAngularDrag = 0.05f; // once nobody flies it

float Sign3(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// To one decimal, halves to even.
float RoundTenth(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0);
}

} // namespace

// ---------------------------------------------------------------- getting in and out

void HelicopterController::Init(::DrivableVehicle* vehicle) {
    ++exitSerial; // an earlier exit still waiting has nothing left to finish
    deInitAction = nullptr;
    StopEntryRoutines();
    VehicleController::Init(vehicle);
    // Cleared after the base Init, so whatever that left in the flag, flight waits for EnterIn.
    IsInitialized = false;
    currentHelicopter = dynamic_cast<DrivableHelicopter*>(vehicle);
    CameraManager* director = CameraManager::Instance();
    if (director && director->ViewCamera)
        cameraTransform = director->ViewCamera->sceneObject();
    else if (sky::Camera* main = sky::Camera::main())
        cameraTransform = main->sceneObject();
    verticalForce = xForce = zForce = xTiltAngle = zTiltAngle = 0.0f;
    verticalMovementInput = xAccelerationInput = zAccelerationInput = 0.0f;
    avaibleToFly = false;
    // A controller taken again must not report where its last helicopter was.
    CheckGround();
    if (vehicle && vehicle->AnimateGetInOut) OpenCabin(true);
    enterRoutine = StartRoutine(EnterIn());
}

sky::Routine HelicopterController::EnterIn() {
    co_await sky::Wait::Seconds(EnterInAnimationLength);
    enterRoutine = {};
    IsInitialized = true;
    if (sky::RigidBody* rb = MainRigidbody.Get()) rb->SetAngularDrag(RigidbodyAngularDrag);
}

void HelicopterController::SetCameraFollowTarget(::DrivableVehicle* vehicle) {
    StopRoutine(cameraRoutine);
    cameraRoutine = StartRoutine(FollowAfterEntry(vehicle));
}

// Holds a Ref and not a raw pointer because the vehicle may be gone when the wait ends; the camera
// is then left alone.
sky::Routine HelicopterController::FollowAfterEntry(sky::Ref<::DrivableVehicle> vehicle) {
    co_await sky::Wait::Seconds(EnterInAnimationLength);
    cameraRoutine = {};
    if (::DrivableVehicle* v = vehicle.Get()) VehicleController::SetCameraFollowTarget(v);
}

void HelicopterController::StopEntryRoutines() {
    StopRoutine(enterRoutine);
    StopRoutine(cameraRoutine);
    enterRoutine = {};
    cameraRoutine = {};
}

void HelicopterController::OpenCabin(bool gettingIn) {
    auto* model = dynamic_cast<HelicopterSpecific*>(VehicleSpecific.Get());
    sky::Animator* cabin = model ? model->CabinAnimator.Get() : nullptr;
    if (!cabin) return;
    // The direction is set before the trigger, so the animator already has it when the trigger is
    // consumed.
    cabin->SetBool(HelicopterSpecific::EnterAnimatorBool, gettingIn);
    cabin->SetTrigger(HelicopterSpecific::OpenCabineTrigger);
}

void HelicopterController::LimitBlades() {
    if (DrivableHelicopter* body = currentHelicopter.Get())
        body->SetBladesRotateSpeed(std::min(body->CurrentBladesRotateSpeed(), AvaibleToFlyBladesRotateSpeed));
}

void HelicopterController::DeInit(std::function<void()> callbackAfterDeInit) {
    // Leaving before the entry is over: neither the camera nor the flight takes over afterwards.
    StopEntryRoutines();
    sky::RigidBody* rb = MainRigidbody.Get();
    DrivableHelicopter* body = currentHelicopter.Get();
    if (isGrounded) {
        if (rb) {
            // Flight switches gravity off, and once IsInitialized is cleared FixedUpdate no longer
            // reaches the line that would switch it back.
            rb->SetUseGravity(true);
            rb->SetAngularDrag(kParkedAngularDrag);
        }
        LimitBlades();
    } else if (body) {
        // The tip-over is left to the body, because this controller lets go of it after the exit
        // animation, 1 s by default against the 2.7 s passed here.
        body->TipOverAfter(JumpOutFromHelicopterAnimationLenght, EvacuationForce);
    }
    IsInitialized = false;
    xForce = zForce = xTiltAngle = zTiltAngle = 0.0f;
    OpenCabin(false);
    auto* model = dynamic_cast<HelicopterSpecific*>(VehicleSpecific.Get());
    const float wait = model ? model->GetOutAnimationTime : 0.0f;
    deInitAction = std::move(callbackAfterDeInit);
    // An older exit still waiting stops matching: with 4 stored, this exit gets 5, and a routine
    // holding 4 ends without a teardown.
    StartRoutine(DelayedDeInit(wait, ++exitSerial));
}

sky::Routine HelicopterController::DelayedDeInit(float time, unsigned serial) {
    if (time > 0.0f) co_await sky::Wait::Seconds(time);
    if (serial != exitSerial) co_return;
    // The callback leaves the field before the base teardown runs, so if it starts another entry
    // or exit, nothing here wipes the new state.
    std::function<void()> action = std::move(deInitAction);
    deInitAction = nullptr;
    currentHelicopter.Reset();
    VehicleController::DeInit(std::move(action));
}

void HelicopterController::OnDisable() {
    // Back to the pool in the middle of an exit: the body has handed the model data back already.
    ++exitSerial;
    deInitAction = nullptr;
    currentHelicopter.Reset();
}

void HelicopterController::StopVehicle(bool /*inMoment*/) {
    IsInitialized = false;
    LimitBlades();
}

// Runs on each step in the water. The blades are capped at the flying threshold, then lose 1 per
// second, so from the default 10 they stop after about 10 s, while the tilt levels out and the
// climb force is driven downward.
void HelicopterController::Drowning() {
    VehicleController::DisableEngine();
    IsInitialized = false;
    if (DrivableHelicopter* body = currentHelicopter.Get()) {
        LimitBlades();
        const float blades = body->CurrentBladesRotateSpeed();
        if (blades > 0.0f) body->SetBladesRotateSpeed(std::max(0.0f, blades - sky::Time::fixedDeltaTime()));
    }
    TiltControl(0.0f, 0.0f);
    VerticalControl(-1.0f);
}

// ---------------------------------------------------------------- flying

void HelicopterController::CheckGround() {
    DrivableHelicopter* body = currentHelicopter.Get();
    if (!body) return;
    const sky::Transform& t = body->transform();
    // The ray follows the body's own down axis. Lifted by 0.2 m and 1 m long, it ends 0.8 m below
    // the body's origin; the lift keeps its start out of the ground.
    isGrounded = sky::Physics::Raycast(t.position() + t.up() * kGroundRayLift, -t.up(),
                                       GroundCheckRayDistance, GroundLayerMask);
}

void HelicopterController::FixedUpdate() {
    ::DrivableVehicle* vehicle = DrivableVehicle.Get();
    DrivableHelicopter* body = currentHelicopter.Get();
    if (!vehicle || !body) return; // pooled, or between a teardown and the return
    const ::WaterSensor* water = vehicle->WaterSensor.Get();
    // Stands before the flag check because Drowning clears that flag itself and still has to run
    // on the following steps.
    if (water && water->InWater()) Drowning();
    if (!IsInitialized) return;
    VehicleController::FixedUpdate();

    xAccelerationInput = Controls::GetAxis(XAccelerationAxisName);
    zAccelerationInput = -Controls::GetAxis(ZAccelerationAxisName);
    verticalMovementInput = Controls::GetAxis(VerticalMovementAxisName);

    // Blade speed grows by 1 per second: from rest it takes 10 s to reach the default flying
    // threshold and 20 s to reach the maximum.
    const float blades = std::clamp(body->CurrentBladesRotateSpeed() + sky::Time::fixedDeltaTime(), 0.0f,
                                    MaxBladesRotateSpeed);
    body->SetBladesRotateSpeed(blades);
    avaibleToFly = blades >= AvaibleToFlyBladesRotateSpeed;

    CheckGround();
    // Below the threshold the body keeps its weight; from there on gravity is off and
    // VerticalControl governs the height.
    if (sky::RigidBody* rb = MainRigidbody.Get()) rb->SetUseGravity(!avaibleToFly);
    if (!avaibleToFly) return;
    VerticalControl(verticalMovementInput);
    if (!isGrounded) {
        TiltControl(xAccelerationInput, zAccelerationInput);
        YawControl();
    } else {
        xForce = zForce = xTiltAngle = zTiltAngle = 0.0f;
    }
}

void HelicopterController::VerticalControl(float v) {
    const float dt = sky::Time::fixedDeltaTime();
    float& f = verticalForce;
    // Input along the force, or on a force that rounds to 0.0, adds up: 0.2 per step takes 100
    // steps from rest to 20. Input against it brakes first: at a 0.02 s step, 10 falls by 12
    // percent to 8.8. Braking only approaches zero, so the rounding test is what lets the
    // direction change.
    if (v != 0.0f && (Sign3(v) == Sign3(f) || RoundTenth(f) == 0.0f))
        f += VerticalMovementVelocity * v;
    else if (v == 0.0f)
        f = sky::Mathf::Lerp(f, 0.0f, dt);
    else
        f = sky::Mathf::Lerp(f, 0.0f, dt * static_cast<float>(VerticalMovementBrakeForce));
    f = std::clamp(f, -MaxVerticalVelocity, MaxVerticalVelocity);
    DrivableHelicopter* body = currentHelicopter.Get();
    if (!body) return;
    const sky::Transform& t = body->transform();
    if (t.position().y >= MaximumHelicopterY) f = -MaxVerticalVelocity; // pushed down from the ceiling
    if (sky::RigidBody* rb = MainRigidbody.Get()) rb->AddForce(t.up() * f, sky::ForceMode::Acceleration);
}

void HelicopterController::TiltControl(float x, float z) {
    const float dt = sky::Time::fixedDeltaTime();
    // Each input tilts about one axis and pushes along the other. Full sideways input arrives as z
    // = -1: zTiltAngle changes by -1 degree and xForce by +0.5 per step, within the limits of 30
    // and 25.
    xTiltAngle = std::clamp(xTiltAngle + TiltAngleSpeed * x, -MaxTiltAngle, MaxTiltAngle);
    zTiltAngle = std::clamp(zTiltAngle + TiltAngleSpeed * z, -MaxTiltAngle, MaxTiltAngle);
    xForce = std::clamp(xForce - z * SideMovementForce, -MaximumSideForce, MaximumSideForce);
    zForce = std::clamp(zForce + x * SideMovementForce, -MaximumSideForce, MaximumSideForce);
    // A released input fades out gradually: at a 0.02 s step a tilt of 30 goes to 29.4, then to
    // about 28.8.
    if (x == 0.0f) {
        xTiltAngle = sky::Mathf::LerpAngle(xTiltAngle, 0.0f, dt);
        zForce = sky::Mathf::Lerp(zForce, 0.0f, dt);
    }
    if (z == 0.0f) {
        zTiltAngle = sky::Mathf::LerpAngle(zTiltAngle, 0.0f, dt);
        xForce = sky::Mathf::Lerp(xForce, 0.0f, dt);
    }
    DrivableHelicopter* body = currentHelicopter.Get();
    if (!body) return;
    sky::Transform& t = body->transform();
    // The heading is read back and kept, since it belongs to the torque from YawControl.
    t.SetLocalEulerAngles({xTiltAngle, t.localEulerAngles().y, zTiltAngle});
    sky::Vector3 push = t.TransformDirection({xForce, 0.0f, zForce});
    // A tilted body would turn part of the push into climb or descent, so only the level part is
    // applied.
    push.y = 0.0f;
    if (sky::RigidBody* rb = MainRigidbody.Get()) rb->AddForce(push, sky::ForceMode::Acceleration);
}

void HelicopterController::YawControl() {
    const sky::SceneObject* camera = cameraTransform.Get();
    DrivableHelicopter* body = currentHelicopter.Get();
    sky::RigidBody* rb = MainRigidbody.Get();
    if (!camera || !body || !rb) return;
    const sky::Transform& view = camera->transform();
    const sky::Vector3 ahead =
        body->transform().InverseTransformPoint(view.position() + view.forward() * kLookAhead);
    const float distance = sky::Vec3::Magnitude(ahead);
    if (distance <= 0.0f) return;
    // The factor stays between -1 and 1 and grows as the view points further sideways: a point 30
    // m right and 40 m ahead gives 30 / 50 = 0.6, a torque of 120000 by default.
    const float a = ahead.x / distance;
    rb->AddRelativeTorque({0.0f, a * TorqueForce, 0.0f}, sky::ForceMode::Force);
}
