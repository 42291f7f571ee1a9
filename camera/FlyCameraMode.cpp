/*
 * Feeds the flight target into the follow point, per frame or per fixed step, and takes the
 * camera's elevation from the filtered velocity.
 */
#include "camera/FlyCameraMode.h"

#include "camera/FlyConfig.h"
#include "camera/Math.h"
#include "platform/core/Time.h"

Config* FlyCameraMode::FindConfig() const {
    return GetComponent<FlyConfig>();
}

float FlyCameraMode::BehindElevation() const {
    float yaw = 0.0f, elevation = 0.0f;
    if (velocityFilter) CharacterUtils::Math::ToSpherical(velocityFilter->GetValue(), yaw, elevation);
    return elevation;
}

void FlyCameraMode::GameUpdate() {
    CameraMode::GameUpdate();
    if (!config || !velocityFilter) return;
    // Without spring or dead zone the follow point is the target itself, refreshed before the
    // velocity is measured from it.
    if (Param("Spring") <= 0.0f && !HasDeadZone()) targetPos = TargetPosition();
    const float dt = sky::Time::deltaTime();
    // A zero time step gives no velocity to measure.
    if (dt > 0.0f) MeasureVelocity(targetPos, dt);
}

void FlyCameraMode::FixedStepUpdate() {
    if (!config || !targetFilter) return;
    // Added first, so the filtered value below already includes this step.
    targetFilter->AddSample(TargetPosition());
    UpdateCollision();
    StepFollowPoint(targetPos, targetFilter->GetValue(), sky::Time::deltaTime());
}
