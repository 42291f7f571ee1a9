/*
 * Supplies the steps a chase camera combines to follow a target and shorten its view on collision.
 * UpdateCollisionFor has to come before UpdateLookPoint, which uses the eased fraction left in
 * currCollisionTargetDist, and PlaceCamera comes last because it needs the resulting cameraTarget
 * and targetDistance. DeadZoneGoal only proposes a follow point; moving targetPos there is left to
 * the caller. The dead-zone, pitch and field-of-view steps need a configuration to be set, since
 * they read it directly.
 */
#include "camera/ChaseCameraMode.h"

#include "camera/CameraCollision.h"
#include "camera/Interpolation.h"
#include "camera/Math.h"

#include <cmath>
#include <limits>

using CharacterUtils::Math;

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
}

sky::Vector3 ChaseCameraMode::OffsetFromCamera(const Config* config, const sky::Camera* camera) {
    if (!config || !camera || !config->IsVector3("TargetOffset")) return sky::Vector3(0.0f);
    const sky::Vector3 o = config->GetVector3("TargetOffset");
    const sky::Transform& view = camera->transform();
    return o.z * Math::VectorXZ(view.forward()) + o.x * Math::VectorXZ(view.right()) + o.y * sky::Vec3::up;
}

sky::Vector3 ChaseCameraMode::TargetPosition() const {
    return Target ? Target->transform().position() : cameraTarget;
}

sky::Vector3 ChaseCameraMode::TargetForward() const {
    return Target ? Target->transform().forward() : sky::Vec3::forward;
}

void ChaseCameraMode::UpdateFOV() {
    if (ViewCamera) ViewCamera->fieldOfView = Param("FOV");
}

void ChaseCameraMode::InitFollow() {
    const sky::Vector3 position = TargetPosition();
    if (LerpFromLastPos) targetPos = position;
    if (ViewCamera) ViewCamera->transform().LookAt(cameraTarget);
    lastTargetPos = position;
    targetFilter.emplace(10, 1.0f);
    targetFilter->Reset(position);
    resetTimeout = 0.0f;
}

bool ChaseCameraMode::HasDeadZone() const {
    const sky::Vector2 zone = config->GetVector2("DeadZone");
    return zone.x * zone.x + zone.y * zone.y > sky::Mathf::Epsilon;
}

bool ChaseCameraMode::DeadZoneGoal(const sky::Vector3& filtered, sky::Vector3& goal) const {
    const sky::Vector2 zone = config->GetVector2("DeadZone"); // x sideways, y along the view
    const sky::Vector3 d = filtered - targetPos;
    const float length = sky::Vec3::Magnitude(d);
    // Within the smaller radius no direction can lie outside the ellipse. This also catches a
    // length of 0 before the division.
    if (length <= zone.x && length <= zone.y) return false;
    sky::Vector3 local = d / length;
    if (ViewCamera) local = sky::Quat::Inverse(ViewCamera->transform().rotation()) * local;
    const float theta = std::atan2(local.x, local.z);
    // The zone's radius in the direction of the offset, with theta 0 along the view. For a level
    // camera, zone (1, 2) and an offset of 3, r is 2 straight ahead and 1 sideways, so the goal
    // moves 1 or 2 units and leaves the filtered point on the zone's edge.
    const float r =
        std::sqrt(std::pow(zone.y * std::cos(theta), 2.0f) + std::pow(zone.x * std::sin(theta), 2.0f));
    if (length <= r) return false;
    goal = targetPos + d / length * (length - r);
    return true;
}

void ChaseCameraMode::UpdateCollisionFor(const sky::Vector3& lookPoint, float distance, float dt) {
    const sky::Vector3 forward = ViewCamera ? ViewCamera->transform().forward() : sky::Vec3::forward;
    if (auto* c = collision.Get()) {
        c->ProcessCollision(lookPoint, GetTargetHeadPos(), forward, distance, collisionTargetDist,
                            collisionDistance);
    } else {
        collisionTargetDist = 1.0f;
        collisionDistance = distance;
    }
    // A distance of 0 leaves no room to keep, so the fraction stays as the target test gave it.
    if (distance > 0.0f) collisionTargetDist = std::min(collisionTargetDist, collisionDistance / distance);

    auto* c = collision.Get();
    const float clipSpeed = c ? c->GetClipSpeed() : 1.0f;
    const float returnSpeed = c ? c->GetReturnSpeed() : 1.0f;
    // Shortening and lengthening have separate speeds, so pulling in can be tuned apart from
    // drifting back out.
    targetDistance = CharacterUtils::Interpolation::Lerp(
        targetDistance, collisionDistance, collisionDistance < targetDistance ? clipSpeed : returnSpeed);

    const bool closing = currCollisionTargetDist > collisionTargetDist;
    const float smoothTime = c ? (closing ? c->GetTargetClipSpeed() : c->GetReturnTargetSpeed()) : 0.0f;
    currCollisionTargetDist = Math::SmoothDamp(currCollisionTargetDist, collisionTargetDist,
                                               collisionTargetVelocity, smoothTime, kNoSpeedLimit, dt);
}

void ChaseCameraMode::ClampPitch() {
    // rotY has the opposite sign to pitch, hence the negation both ways: with a maximum of 80, a
    // rotY of -1.5 is a pitch of about 86 and becomes about -1.396.
    const float pitch = -rotY * sky::Mathf::Rad2Deg;
    const float highest = Param("RotationYMax");
    const float lowest = Param("RotationYMin");
    if (pitch > highest)
        rotY = -highest * sky::Mathf::Deg2Rad;
    else if (pitch < lowest)
        rotY = -lowest * sky::Mathf::Deg2Rad;
}

void ChaseCameraMode::UpdateLookPoint(const sky::Vector3& lookPoint) {
    // A fraction of 1 leaves the look point alone, 0 puts it at the head, and 0.4 moves it 60% of
    // the way. The clamp absorbs values past either end.
    cameraTarget =
        lookPoint + (GetTargetHeadPos() - lookPoint) * sky::Mathf::Clamp01(1.0f - currCollisionTargetDist);
}

void ChaseCameraMode::PlaceCamera(const sky::Vector3& forward) {
    if (!ViewCamera) return;
    sky::Transform& view = ViewCamera->transform();
    // Rotation goes first because the position below is measured along the new forward.
    view.SetRotation(sky::Quat::LookRotation(forward));
    view.SetPosition(cameraTarget - view.forward() * targetDistance);
}
