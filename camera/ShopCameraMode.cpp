/*
 * Eases the camera towards a marker object, the finder, in position and rotation. PlaceFinder is
 * tried from both Init and SetCameraTarget, as the target may come before or after Init;
 * PostUpdate waits until there is a finder.
 */
#include "camera/ShopCameraMode.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ShopCameraMode::Init() {
    CameraMode::Init();
    PlaceFinder();
}

void ShopCameraMode::SetCameraTarget(sky::Transform* target) {
    CameraMode::SetCameraTarget(target);
    PlaceFinder();
}

void ShopCameraMode::PlaceFinder() {
    if (positionFinder || !Target) return;
    const sky::Transform& target = Target->transform();
    sky::Transform* parent = target.parent();
    auto* finder = sky::SceneObject::Create("Position Finder", parent ? parent->sceneObject() : nullptr);
    finder->transform().SetLocalRotation(target.localRotation());
    // A sibling of the target, so both local values share one space: Indent (0, 0, 2) on a target
    // turned 90 degrees about Y adds (2, 0, 0).
    finder->transform().SetLocalPosition(target.localPosition() + target.localRotation() * Indent);
    positionFinder = finder;
}

void ShopCameraMode::PostUpdate() {
    sky::Camera* camera = ViewCamera.Get();
    const sky::SceneObject* finder = positionFinder.Get();
    if (!camera || !finder) return;
    // A share of the remaining way, so the glide slows near its end; the clamp stops a long frame
    // from overshooting.
    const float k = sky::Mathf::Clamp01(CameraSpeed * sky::Time::deltaTime());
    sky::Transform& view = camera->transform();
    view.SetPosition(sky::Vec3::Lerp(view.position(), finder->transform().position(), k));
    view.SetRotation(sky::Quat::Slerp(view.rotation(), finder->transform().rotation(), k));
}
