/*
 * Each turn is a snapshot plus a countdown: LookAt stores the present and the wanted target and
 * rotation and starts the timer, and PostUpdate runs it down, turns the camera and invokes the
 * finish callbacks. OnActivate first takes the point the camera already faces as its target, so a
 * turn starts from the present view. While a Target is set, FixedStepUpdate starts a new turn on
 * each step, which replaces a turn asked for by a caller.
 */
#include "camera/LookAtCameraMode.h"

#include "camera/Interpolation.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

using CharacterUtils::Interpolation;

void LookAtConfig::LoadDefault() {
    ParamMap& p = AddDefaultMode("Default");
    p.Set("FOV", std::make_unique<RangeParam>(60.0f, 20.0f, 100.0f));
    p.Set("InterpolateTarget", std::make_unique<BoolParam>(true));
    p.Set("Orthographic", std::make_unique<BoolParam>(false));
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}

void LookAtCameraMode::Init() {
    CameraMode::Init();
    if (ViewCamera) ViewCamera->transform().LookAt(cameraTarget);
    config = GetComponent<LookAtConfig>();
    targetTimeoutMax = 1.0f;
    targetTimeout = -1.0f;
}

void LookAtCameraMode::OnActivate() {
    if (!ViewCamera) return;
    const sky::Transform& view = ViewCamera->transform();
    sky::RaycastHit hit;
    cameraTarget = sky::Physics::Raycast(view.position(), view.forward(), hit)
                       ? hit.point
                       : view.position() + view.forward() * 100.0f;
    targetDistance = sky::Vec3::Distance(view.position(), cameraTarget);
}

void LookAtCameraMode::LookAt(const sky::Vector3& target, float time) {
    LookAt(ViewCamera ? ViewCamera->transform().position() : cameraTarget, target, time);
}

// A negative time counts as 0. That still starts a turn: the first PostUpdate with a positive
// delta takes the timer below 0 and invokes the callbacks.
void LookAtCameraMode::LookAt(const sky::Vector3& from, const sky::Vector3& to, float time) {
    oldTarget = cameraTarget;
    oldRot = ViewCamera ? ViewCamera->transform().rotation() : sky::Quat::Identity();
    newTarget = to;
    newRot = sky::Quat::LookRotation(to - from);
    targetTimeoutMax = targetTimeout = std::max(time, 0.0f);
}

void LookAtCameraMode::FixedStepUpdate() {
    // The 0.1 s are renewed here, so the turn does not finish while fixed steps come closer
    // together than that.
    if (Target) LookAt(Target->transform().position() + sky::Vec3::up, 0.1f);
}

void LookAtCameraMode::PostUpdate() {
    sky::Camera* camera = ViewCamera.Get();
    if (!camera) return;
    if (config) camera->fieldOfView = config->GetFloat("FOV");
    if (targetTimeout < 0.0f) return;
    const float dt = sky::Time::deltaTime();
    targetTimeout -= dt;
    // Share of the turn done: 2 s with 0.5 s left gives 1 - 0.5 / 2 = 0.75. A zero length counts
    // as done, which avoids a division by 0.
    const float t = targetTimeoutMax > 0.0f ? 1.0f - targetTimeout / targetTimeoutMax : 1.0f;
    sky::Transform& view = camera->transform();
    if (!config || config->GetBool("InterpolateTarget")) {
        cameraTarget = oldTarget + (newTarget - oldTarget) * sky::Mathf::Clamp01(2.0f * dt);
        view.LookAt(cameraTarget);
    } else {
        const sky::Quaternion r = sky::Quat::Slerp(oldRot, newRot, Interpolation::LerpS(0.0f, 1.0f, t));
        view.SetRotation(sky::Quat::Slerp(view.rotation(), r, dt));
    }
    if (targetTimeout < 0.0f) finishedCallback.Invoke();
}
