/*
 * Supplies the empty mode's minimal tuning, and in Init aims the view camera at cameraTarget
 * before looking up EmptyConfig.
 */
#include "camera/EmptyCameraMode.h"

void EmptyConfig::LoadDefault() {
    AddDefaultMode("Default").Set("Orthographic", std::make_unique<BoolParam>(false));
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}

void EmptyCameraMode::Init() {
    CameraMode::Init();
    if (ViewCamera) ViewCamera->transform().LookAt(cameraTarget);
    config = GetComponent<EmptyConfig>();
}
