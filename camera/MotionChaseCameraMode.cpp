/*
 * Each frame PostUpdate reads yaw and pitch back from the camera, adds the look input, lets the
 * hold behind the target or the automatic turn-back change them, and places the camera along the
 * result. The follow point, the velocity and the collision distance come from StepFollowPoint,
 * MeasureVelocity and UpdateCollision, which PostUpdate does not call. The rollback worked out
 * from the filtered velocity in UpdateDir is used by the next UpdateCollision. Init has to run
 * first, because it creates the velocity filter that the other methods use unchecked.
 */
#include "camera/MotionChaseCameraMode.h"

#include "camera/Math.h"
#include "controls/Controls.h"
#include "controls/InputManager.h"
#include "platform/core/Time.h"

#include <cmath>
#include <limits>

using CharacterUtils::Math;

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr float kToKmh = 3.6f;

// Angle of a rotation in degrees; tiny ones count as none.
float RotationAngle(const sky::Quaternion& q) {
    // q and -q are the same rotation, so the sign of w is dropped and the angle stays within 0 to
    // 180. The cut-off below lies at about 0.16 degrees.
    const float w = std::fabs(q.w);
    if (w > 0.999999f) return 0.0f;
    return 2.0f * std::acos(std::min(w, 1.0f)) * sky::Mathf::Rad2Deg;
}

// The same without the cut-off: a frame's step of a slow turn is far below it, and must not read as none.
float ExactRotationAngle(const sky::Quaternion& q) {
    return 2.0f * std::atan2(glm::length(sky::Vector3(q.x, q.y, q.z)), std::fabs(q.w)) * sky::Mathf::Rad2Deg;
}
} // namespace

void MotionChaseCameraMode::Init() {
    CameraMode::Init();
    config = FindConfig();
    InitFollow();
    targetVelocity = sky::Vector3(0.0f);
    velocityFilter.emplace(10, 1.0f);
    velocityFilter->Reset(sky::Vector3(0.0f));
}

void MotionChaseCameraMode::OnActivate() {
    SetCameraConfigMode(DefaultConfiguration);
    activateTimeout = 1.0f;
    targetVelocity = sky::Vector3(0.0f);
}

void MotionChaseCameraMode::Reset() {
    activateTimeout = 1.0f;
}

// With a dead zone, `from` and `to` are ignored: the point moves on from its own last place, and
// stays there when DeadZoneGoal reports no goal.
void MotionChaseCameraMode::StepFollowPoint(const sky::Vector3& from, const sky::Vector3& to, float dt) {
    if (!HasDeadZone()) {
        targetPos = Math::SmoothDamp(from, to, springVelocity, Param("Spring"), kNoSpeedLimit, dt);
        return;
    }
    sky::Vector3 goal;
    if (DeadZoneGoal(targetFilter->GetValue(), goal))
        targetPos = Math::SmoothDamp(targetPos, goal, springVelocity, Param("Spring"), kNoSpeedLimit, dt);
}

// Reads lastTargetPos but does not move it on. The raw velocity steers the turn-back, while the
// filtered one sets the rollback.
void MotionChaseCameraMode::MeasureVelocity(const sky::Vector3& position, float dt) {
    // No time passed: no motion to measure.
    if (dt <= 0.0f) return;
    targetVelocity = (position - lastTargetPos) / dt;
    velocityFilter->AddSample(targetVelocity);
}

void MotionChaseCameraMode::UpdateCollision() {
    UpdateCollisionFor(targetPos + GetOffsetPos(), Param("Distance") + rollbackDistance,
                       sky::Time::deltaTime());
}

void MotionChaseCameraMode::PostUpdate() {
    if (!config || !ViewCamera) return;
    InputManager* input = InputManager::Instance();
    // A short hold of 0.1 s, against the full second after OnActivate or Reset.
    if (input && input->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
    UpdateFOV();
    RotateCamera();
    UpdateDistance();
    UpdateDir();
}

void MotionChaseCameraMode::RotateCamera() {
    const float h = Controls::GetAxis("Horizontal_R");
    const float v = Controls::GetAxis("Vertical_R");
    rotationInput = h * h + v * v > sky::Mathf::Epsilon;
    rotationInputTimeout += sky::Time::deltaTime();
    if (rotationInput) {
        rotationInputTimeout = 0.0f;
        // Player input also drops the turn-back to its lowest speed, so that it builds up afresh
        // afterwards.
        autoRotSpeed = Param("AutoTurnMinSpeed");
    }
    Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
    rotY += v * Param("RotationSpeedY");
    rotX += h * Param("RotationSpeedX");
    ClampPitch();
}

void MotionChaseCameraMode::UpdateDistance() {
    UpdateLookPoint(targetPos + GetOffsetPos());
}

void MotionChaseCameraMode::UpdateDir() {
    activateTimeout -= sky::Time::deltaTime();
    // While the hold lasts, it overwrites the yaw and pitch that RotateCamera has just set, so
    // look input has no effect.
    if (activateTimeout > 0.0f) {
        const sky::Vector3 f = TargetForward();
        rotX = std::atan2(f.x, f.z);
        rotY = BehindElevation();
    }
    UpdateAutoReset();
    sky::Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    const float speed = sky::Vec3::Magnitude(velocityFilter->GetValue());
    // The clamp limits the extra distance to Distance itself: 6 with a SpeedRollback of 0.01 at
    // speed 20 gives 6 * 0.2 = 1.2.
    rollbackDistance = Param("Distance") * sky::Mathf::Clamp01(Param("SpeedRollback") * speed);
    PlaceCamera(forward);
    AfterPlacement();
}

void MotionChaseCameraMode::UpdateAutoReset() {
    if (!config->GetBool("AutoReset")) return;
    const float dt = sky::Time::deltaTime();
    resetTimeout -= dt;
    // The wait is wound up again until the look axes have rested for 0.1 s, and counts down from
    // then on.
    if (rotationInputTimeout < 0.1f) resetTimeout = Param("AutoResetTimeout");
    if (resetTimeout > 0.0f) {
        autoCameraVelocityTurn = false;
        return;
    }
    resetTimeout = 0.0f;

    const float speed = sky::Vec3::Magnitude(targetVelocity) * kToKmh;
    const float followAbove = Param("WhenRotateSpeed");
    const float minTurn = Param("AutoTurnMinSpeed");
    float wantedYaw = rotX;
    // Two thresholds keep the turn from flickering on and off: with WhenRotateSpeed 20 it starts
    // above 20 km/h and goes on until the speed falls to 2. Otherwise the yaw stays as it is and
    // the pitch alone returns.
    if (speed > followAbove || (autoCameraVelocityTurn && speed > 0.1f * followAbove)) {
        wantedYaw = std::atan2(targetVelocity.x, targetVelocity.z);
        autoCameraVelocityTurn = true;
    } else {
        autoRotSpeed = minTurn;
    }
    if (autoCameraVelocityTurn && speed < 0.1f * followAbove) autoCameraVelocityTurn = false;

    sky::Vector3 wanted, present;
    Math::ToCartesian(wantedYaw, BehindElevation(), wanted);
    Math::ToCartesian(rotX, rotY, present);
    const sky::Quaternion q = sky::Quat::FromToRotation(present, wanted);
    const float angle = RotationAngle(q);
    // The speed aims at the remaining angle but grows by at most the acceleration factor per call:
    // from 10, with factor 1.1, maximum 90 and 60 degrees to go, it becomes 11, then 12.1.
    autoRotSpeed =
        sky::Mathf::Clamp(angle, autoRotSpeed,
                          std::min(autoRotSpeed * Param("AutoTurnAcceleration"), Param("AutoTurnMaxSpeed")));
    // The share of the remaining angle covered in this frame: 11 degrees per second for 0.02 s is
    // 0.22 of 60 degrees. The limit of 1 prevents overshooting.
    const sky::Quaternion step =
        angle > 0.0f ? sky::Quat::Slerp(sky::Quat::Identity(), q, std::min(1.0f, autoRotSpeed * dt / angle))
                     : q;
    if (ExactRotationAngle(step) < sky::Mathf::Epsilon) autoRotSpeed = minTurn;
    Math::ToSpherical(step * present, rotX, rotY);
}
