/*
 * Drives an orbit camera through two paths. FixedStepUpdate filters the target's position,
 * resolves collision and eases targetPos towards the result; PostUpdate then turns input into the
 * yaw rotX and the elevation rotY and places the camera around that point. The steps of PostUpdate
 * are ordered: UpdateFollow needs the lastTargetPos that UpdateDir stores at its end,
 * UpdateYRotation needs the speed from UpdateFollow, and UpdateAutoAim bends the view only after
 * UpdateDir has placed it.
 */
#include "camera/ThirdPersonCameraMode.h"

#include "camera/Math.h"
#include "camera/ThirdPersonConfig.h"
#include "character/TargetManager.h"
#include "controls/InputManager.h"
#include "platform/core/Time.h"

#include <cmath>
#include <limits>

using CharacterUtils::Math;

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr float kMaxFollowStep = 5.0f; // most movement per frame the speed estimate counts
} // namespace

Config* ThirdPersonCameraMode::FindConfig() const {
    return GetComponent<ThirdPersonConfig>();
}

Config* ThirdPersonCameraModeBIG::FindConfig() const {
    return GetComponent<ThirdPersonConfigBIG>();
}

// FindConfig is virtual, so the BIG twin shares this Init but gets its own configuration. A null
// result is tolerated: the update methods test config before they read a parameter.
void ThirdPersonCameraMode::Init() {
    CameraMode::Init();
    config = FindConfig();
    InitFollow();
    targetVelocity = 0.0f;
}

void ThirdPersonCameraMode::OnActivate() {
    SetCameraConfigMode(DefaultConfiguration);
    targetVelocity = 0.0f;
    // For this second UpdateDir holds the camera behind the target and overwrites turns made by
    // input.
    activateTimeout = 1.0f;
}

void ThirdPersonCameraMode::Reset() {
    activateTimeout = 1.0f;
}

void ThirdPersonCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    // Without spring or dead zone the follow point takes the filtered position every frame instead
    // of waiting for the next fixed step.
    if (config && Param("Spring") <= 0.0f && !HasDeadZone() && targetFilter)
        targetPos = targetFilter->GetValue();
}

void ThirdPersonCameraMode::FixedStepUpdate() {
    if (!config || !targetFilter) return;
    const float dt = sky::Time::deltaTime();
    targetFilter->AddSample(TargetPosition());
    // Works from the follow point as it stood before this step, because targetPos moves only in
    // the last line.
    UpdateCollision();
    sky::Vector3 goal = targetFilter->GetValue();
    if (HasDeadZone() && !DeadZoneGoal(targetFilter->GetValue(), goal)) return;
    targetPos = Math::SmoothDamp(targetPos, goal, springVelocity, Param("Spring"), kNoSpeedLimit, dt);
}

void ThirdPersonCameraMode::UpdateCollision() {
    UpdateCollisionFor(targetPos + GetOffsetPos(), Param("Distance"), sky::Time::deltaTime());
}

void ThirdPersonCameraMode::PostUpdate() {
    InputManager* input = InputManager::Instance();
    if (disableInput || !input || !config || !ViewCamera) return;
    if (input->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
    UpdateFOV();
    // A valid but zero vector must get through too, since RotateCamera also advances the idle
    // timer.
    if (input->GetInput(InputType::Rotate).Valid)
        RotateCamera(input->GetInput<sky::Vector2>(InputType::Rotate, sky::Vector2(0.0f)));
    UpdateFollow();
    UpdateDistance();
    UpdateYRotation();
    UpdateDir();
    UpdateAutoAim();
}

void ThirdPersonCameraMode::RotateCamera(const sky::Vector2& mousePosition) {
    const float x = mousePosition.x, y = mousePosition.y;
    rotationInput = x * x + y * y > sky::Mathf::Epsilon;
    // Counts seconds since the last real turn. Clamped to 0..1 it fades the automatic turns back
    // in over one second, so they don't fight the player.
    rotationInputTimeout += sky::Time::deltaTime();
    if (rotationInput) {
        rotationInputTimeout = 0.0f;
        hasRotated = true;
    }
    // Turns start from the pose actually shown, blends and auto-aim included.
    Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
    rotY += y * Param("RotationSpeedY");
    rotX += x * Param("RotationSpeedX");
    ClampPitch();
}

void ThirdPersonCameraMode::UpdateFollow() {
    const float dt = sky::Time::deltaTime();
    // Height is left out, so a jump or fall adds no speed.
    const sky::Vector2 moved(targetPos.x - lastTargetPos.x, targetPos.z - lastTargetPos.z);
    // The cap keeps a teleport from spinning the camera: 100 units in a 0.02 s frame count as 5 /
    // 0.02 = 250 units per second, not 5000. The speed is set before the input test below because
    // UpdateYRotation needs it without move input as well.
    targetVelocity = dt > 0.0f ? std::min(glm::length(moved), kMaxFollowStep) / dt : 0.0f;

    InputManager* input = InputManager::Instance();
    if (!input || !input->GetInput(InputType::Move).Valid) return;
    sky::Vector2 m = input->GetInput<sky::Vector2>(InputType::Move, sky::Vector2(0.0f));
    const float length = glm::length(m);
    m = length > 0.00001f ? m / length : sky::Vector2(0.0f);
    // The sideways share of the move: 1 for pure right, -1 for pure left, about 0 for straight
    // forward or back, and 0 for no input.
    const float side = std::sin(std::atan2(m.x, m.y));
    // At speed 5, FollowCoef 1, side 1, an idle time over a second and dt 0.02, this adds 0.02
    // radians a frame, or one radian per second.
    rotX +=
        sky::Mathf::Clamp01(rotationInputTimeout) * targetVelocity * Param("FollowCoef") * side * dt * 0.2f;
}

void ThirdPersonCameraMode::UpdateDistance() {
    UpdateLookPoint(targetPos + GetOffsetPos());
}

void ThirdPersonCameraMode::UpdateYRotation() {
    if (rotationInput || targetVelocity <= 0.1f) return;
    const float dt = sky::Time::deltaTime();
    // rotY is in radians with the opposite sign of the configured pitch, so the blend runs in
    // degrees and is converted back.
    float pitch = -rotY * sky::Mathf::Rad2Deg;
    // The share of the gap closed this frame: speed 4, AutoYRotation 0.5 and dt 0.02 give 0.04, so
    // a gap of 20 degrees shrinks by 0.8. An AutoYRotation of 0 turns the levelling off.
    const float k = sky::Mathf::Clamp01(rotationInputTimeout) *
                    sky::Mathf::Clamp01(targetVelocity * Param("AutoYRotation") * dt);
    pitch += (Param("DefaultYRotation") - pitch) * sky::Mathf::Clamp01(k);
    rotY = -pitch * sky::Mathf::Deg2Rad;
}

void ThirdPersonCameraMode::UpdateDir() {
    activateTimeout -= sky::Time::deltaTime();
    if (activateTimeout > 0.0f) {
        const sky::Vector3 f = TargetForward();
        rotY = -Param("DefaultYRotation") * sky::Mathf::Deg2Rad;
        rotX = std::atan2(f.x, f.z);
    }
    sky::Vector3 dir;
    Math::ToCartesian(rotX, rotY, dir);
    UpdateAutoReset(dir);
    PlaceCamera(dir);
    // Stored last, so that the next UpdateFollow measures exactly one frame of movement.
    lastTargetPos = targetPos;
}

// Bends only dir and leaves rotX and rotY alone; the swing carries on because RotateCamera reads
// the angles back from the displayed pose.
void ThirdPersonCameraMode::UpdateAutoReset(sky::Vector3& dir) {
    if (!AutoReset) return;
    const float dt = sky::Time::deltaTime();
    resetTimeout -= dt;
    // Recent turning refills the countdown, so the swing waits until the player has let go for a
    // while.
    if (rotationInputTimeout < 0.1f) resetTimeout = AutoResetTimeout;
    if (resetTimeout >= 0.0f || !hasRotated) return;

    const sky::Vector3 f = TargetForward();
    const float goalYaw = std::atan2(f.x, f.z);
    const float goalElevation = -Param("DefaultYRotation") * sky::Mathf::Deg2Rad;
    // Yaw compared the short way round: rotX may have wound past a half turn.
    const float yawGap = std::remainder(goalYaw - rotX, 2.0f * sky::Mathf::PI);
    // Within 0.1 radians, about 6 degrees, on both axes the swing is finished and stays off until
    // the player turns again.
    if (std::fabs(yawGap) < 0.1f && std::fabs(goalElevation - rotY) < 0.1f) hasRotated = false;
    sky::Vector3 goal;
    Math::ToCartesian(goalYaw, goalElevation, goal);
    const sky::Quaternion turn = sky::Quat::FromToRotation(dir, goal);
    // Takes a share of the remaining turn each frame, which eases out near the goal: dt 0.02 at
    // speed 1 gives 0.2.
    dir = sky::Quat::Slerp(sky::Quat::Identity(), turn, dt * AutoResetSpeed * 10.0f) * dir;
}

void ThirdPersonCameraMode::UpdateAutoAim() {
    TargetManager* aiming = TargetManager::Instance();
    if (!aiming || !aiming->UseAutoAim) return;
    sky::SceneObject* target = aiming->AutoAimTarget.Get();
    if (target && !target->activeInHierarchy()) return;
    InputManager* input = InputManager::Instance();
    const bool aim = input && input->GetInput<bool>(InputType::Aim, false);

    // After a full pull this flag blocks another until aim is released or the target is gone; the
    // frame that clears it does no pulling.
    if (currentAutoAimPerformed) {
        if (aim && target) return; // the pull is over for this press
        currentAutoAimPerformed = false;
        currentAutoAimDuration = 0.0f;
        return;
    }
    if (!aim || !target) return;
    const float dt = sky::Time::deltaTime();
    sky::Transform& view = ViewCamera->transform();
    const sky::Vector3 toTarget =
        target->transform().position() + aiming->TargetLocalOffset() - view.position();
    const sky::Vector3 forward = view.forward();
    // toTarget isn't normalized, so a distant target pulls harder. With sensitivity 1 and dt 0.02,
    // a target 10 units straight to the side turns forward to (0.2, 0, 0.98), about 11.5 degrees.
    const sky::Vector3 pulled = forward + (toTarget - forward) * sky::Mathf::Clamp01(AutoAimSensitivity * dt);
    if (sky::Vec3::SqrMagnitude(pulled) > 0.0f) view.SetRotation(sky::Quat::LookRotation(pulled));
    currentAutoAimDuration += dt;
    if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}
