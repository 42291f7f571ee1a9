/*
 * Copies the pose of the collider's wheel onto the model every frame and, on a slower beat within
 * the physics steps, adjusts the collider's radius. Awake has to come first: it records the
 * starting radius, which bounds the adjustment, and creates the slowUpdate that FixedUpdate runs.
 */
#include "vehicles/SimpleWheelController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>

namespace {
constexpr float kRadiusCheckPeriod = 0.1f;
constexpr float kMaxRadiusFactor = 1.5f;
} // namespace

void SimpleWheelController::Awake() {
    if (!WheelModel && !sceneObject()->children().empty()) WheelModel = sceneObject()->children().front();
    if (!Wheel) Wheel = GetComponent<sky::WheelCollider>();
    if (sky::WheelCollider* wheel = Wheel.Get()) {
        startWheelRadius = wheel->radius();
        maxWheelRadius = kMaxRadiusFactor * startWheelRadius;
    }
    slowUpdate = std::make_unique<SlowUpdateProc>([this] { AdjustRadius(); }, kRadiusCheckPeriod);
}

void SimpleWheelController::Update() {
    sky::WheelCollider* wheel = Wheel.Get();
    sky::SceneObject* model = WheelModel.Get();
    if (!wheel || !model) return;
    sky::Vector3 position;
    sky::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    // A bicycle wheel takes just its height and rotation from the collider.
    if (IsBikeWheel && WheelPoint) {
        const sky::Vector3 point = WheelPoint->transform().position();
        position = {point.x, position.y, point.z};
    }
    model->transform().SetPositionAndRotation(position, rotation);
}

void SimpleWheelController::FixedUpdate() {
    slowUpdate->ProceedOnFixedUpdate();
}

// Grows a wheel in the air and shrinks it twice as fast on the ground. With a step of 0.02 and a
// starting radius of 0.4, the air turns 0.40 into 0.42, while on the ground 0.43 would fall to
// 0.39 and is held at 0.40.
void SimpleWheelController::AdjustRadius() {
    sky::WheelCollider* wheel = Wheel.Get();
    if (!wheel) return;
    const float step = sky::Time::deltaTime();
    const float radius = wheel->radius();
    if (wheel->isGrounded()) {
        if (radius > startWheelRadius) wheel->SetRadius(std::max(startWheelRadius, radius - 2.0f * step));
    } else if (radius < maxWheelRadius) {
        wheel->SetRadius(radius + step);
    }
}

void SimpleWheelController::ResetWheelCollider() {
    if (sky::WheelCollider* wheel = Wheel.Get()) wheel->SetRadius(startWheelRadius);
}
