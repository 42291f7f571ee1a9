/*
 * Decides whether this object's collision exemption applies to the camera mode now running.
 */
#include "camera/IgnoreCollision.h"

#include "camera/CameraManager.h"

#include <algorithm>

bool IgnoreCollision::IsWorkingForCurrentCamera() const {
    if (NeededCameraMods.empty()) return true;
    CameraManager* director = CameraManager::Instance();
    CameraMode* mode = director ? director->GetCurrentCameraMode() : nullptr;
    // With a non-empty list, a missing director or mode gives false.
    return mode && std::find(NeededCameraMods.begin(), NeededCameraMods.end(), mode->Type()) !=
                       NeededCameraMods.end();
}
