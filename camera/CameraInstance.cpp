/*
 * Finds or creates the camera rig's root object, replacing a cached one that is gone or already
 * being destroyed.
 */
#include "camera/CameraInstance.h"

#include "platform/core/Engine.h"

sky::Ref<sky::SceneObject> CameraInstance::cameraRoot;

sky::SceneObject* CameraInstance::GetCameraRoot() {
    if (auto* cached = cameraRoot.Get(); cached && !cached->IsDestroying()) return cached;
    sky::SceneObject* root = sky::Engine::Get().FindObjectByName(RootName);
    if (!root) root = sky::SceneObject::Create(RootName);
    cameraRoot = root;
    return root;
}
