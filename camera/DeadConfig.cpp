/*
 * Fills the death camera's single "Default" mode with the parameters that DeadCameraMode reads by
 * name.
 */
#include "camera/DeadConfig.h"

void DeadConfig::LoadDefault() {
    ParamMap& p = AddDefaultMode("Default");
    p.Set("FOV", std::make_unique<RangeParam>(60.0f, 20.0f, 100.0f));
    p.Set("Distance", std::make_unique<RangeParam>(2.0f, 0.0f, 10.0f));
    // Radians per second: at 0.5 a full circle takes about 12.6 seconds.
    p.Set("RotationSpeed", std::make_unique<RangeParam>(0.5f, -10.0f, 10.0f));
    // Degrees; DeadCameraMode negates it and converts it to radians.
    p.Set("Angle", std::make_unique<RangeParam>(50.0f, 0.0f, 80.0f));
    p.Set("TargetOffset", std::make_unique<Vector3Param>(sky::Vector3(0.0f)));
    p.Set("Collision", std::make_unique<BoolParam>(true));
    p.Set("Orthographic", std::make_unique<BoolParam>(false));
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}
