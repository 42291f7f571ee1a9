/*
 * Orbits the camera around the target at a fixed pitch. Each PostUpdate derives new angles from
 * the camera's present direction, optionally eases targetDistance towards the free distance, then
 * places the camera from both. UpdateDir comes last because it uses rotX, rotY and targetDistance.
 */
#include "camera/DeadCameraMode.h"

#include "camera/CameraCollision.h"
#include "camera/ChaseCameraMode.h"
#include "camera/DeadConfig.h"
#include "camera/Interpolation.h"
#include "camera/Math.h"
#include "platform/core/Time.h"

using CharacterUtils::Math;

void DeadCameraMode::Init() {
    CameraMode::Init();
    if (ViewCamera) ViewCamera->transform().LookAt(cameraTarget);
    config = GetComponent<DeadConfig>();
}

void DeadCameraMode::OnActivate() {
    // Starting from the present distance lets UpdateCollision ease from where the previous view
    // stood.
    if (ViewCamera) targetDistance = sky::Vec3::Distance(ViewCamera->transform().position(), cameraTarget);
}

void DeadCameraMode::PostUpdate() {
    if (!config || !ViewCamera) return;
    UpdateFOV();
    RotateCamera();
    if (config->GetBool("Collision")) UpdateCollision();
    UpdateDir();
}

void DeadCameraMode::UpdateFOV() {
    ViewCamera->fieldOfView = config->GetFloat("FOV");
}

sky::Vector3 DeadCameraMode::GetOffsetPos() const {
    return ChaseCameraMode::OffsetFromCamera(config.Get(), ViewCamera.Get());
}

void DeadCameraMode::RotateCamera() {
    // Yaw is read back from the camera each frame, while the pitch read here is replaced below.
    // With RotationSpeed 0.5 and a 0.02 s frame, yaw grows by 0.01 radians.
    Math::ToSpherical(ViewCamera->transform().forward(), rotX, rotY);
    angle = config->GetFloat("RotationSpeed") * sky::Time::deltaTime();
    rotX += angle;
    rotY = -config->GetFloat("Angle") * sky::Mathf::Deg2Rad;
}

void DeadCameraMode::UpdateCollision() {
    const float distance = config->GetFloat("Distance");
    auto* c = collision.Get();
    if (!c) {
        targetDistance = distance;
        return;
    }
    float fraction = 1.0f, free = distance;
    c->ProcessCollision(cameraTarget, GetTargetHeadPos(), ViewCamera->transform().forward(), distance,
                        fraction, free);
    // An obstacle nearer than the present distance selects the clip speed, otherwise the return
    // speed. From 2 towards 1 with a weight of 0.5, the result is 1.5.
    const float speed = free < targetDistance ? c->GetClipSpeed() : c->GetReturnSpeed();
    targetDistance = CharacterUtils::Interpolation::Lerp(targetDistance, free, speed);
}

void DeadCameraMode::UpdateDir() {
    sky::Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    cameraTarget = (Target ? Target->transform().position() : cameraTarget) + GetOffsetPos();
    sky::Transform& view = ViewCamera->transform();
    // Rotation goes first, since the position is computed from the new view.forward().
    view.SetRotation(sky::Quat::LookRotation(forward));
    view.SetPosition(cameraTarget - view.forward() * targetDistance);
}
