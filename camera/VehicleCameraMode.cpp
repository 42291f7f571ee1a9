/*
 * Follows a vehicle in each fixed step: it samples the position, resolves collision, measures the
 * speed and then moves the follow point.
 */
#include "camera/VehicleCameraMode.h"

#include "camera/CarConfig.h"
#include "platform/core/Time.h"

Config* VehicleCameraMode::FindConfig() const {
    return GetComponent<CarConfig>();
}

float VehicleCameraMode::BehindElevation() const {
    return -Param("DefaultYRotation") * sky::Mathf::Deg2Rad;
}

void VehicleCameraMode::FixedStepUpdate() {
    if (!config || !targetFilter) return;
    const float dt = sky::Time::deltaTime();
    const sky::Vector3 position = TargetPosition();
    targetFilter->AddSample(position);
    UpdateCollision();
    UpdateTargetDummy();
    UpdateTargetVelocity(dt);
    StepFollowPoint(lastTargetPos, position, dt);
    // Comes after StepFollowPoint, which needs the follow point of the previous step.
    lastTargetPos = targetPos;
}

void VehicleCameraMode::UpdateTargetVelocity(float dt) {
    MeasureVelocity(TargetPosition(), dt);
}
