/*
 * Builds the flight camera's two modes, "Default" and "Glide", from one list of values. The modes
 * are filled first, then the transitions and text are applied, and the base class finishes the
 * load.
 */
#include "camera/FlyConfig.h"

void FlyConfig::LoadDefault() {
    // A value changed in this loop changes for both modes. To give them different defaults, branch
    // on the name or set the parameter again after the loop. Each pass creates its own parameter
    // objects, so the modes share none.
    for (const char* name : {"Default", "Glide"}) {
        ParamMap& p = AddDefaultMode(name);
        p.Set("FOV", std::make_unique<RangeParam>(60.0f, 20.0f, 100.0f));
        p.Set("Distance", std::make_unique<RangeParam>(2.0f, 0.0f, 10.0f));
        p.Set("RotationSpeedX", std::make_unique<RangeParam>(8.0f, 0.0f, 10.0f));
        p.Set("RotationSpeedY", std::make_unique<RangeParam>(5.0f, 0.0f, 10.0f));
        p.Set("RotationYMax", std::make_unique<RangeParam>(80.0f, 0.0f, 80.0f));
        p.Set("RotationYMin", std::make_unique<RangeParam>(-80.0f, -80.0f, 0.0f));
        p.Set("TargetOffset", std::make_unique<Vector3Param>(sky::Vector3(0.0f)));
        p.Set("FollowCoef", std::make_unique<RangeParam>(1.0f, 0.0f, 10.0f));
        // At 0, FlyCameraMode::GameUpdate takes the target position directly, as long as
        // HasDeadZone() is false.
        p.Set("Spring", std::make_unique<RangeParam>(0.0f, 0.0f, 1.0f));
        p.Set("AutoYRotation", std::make_unique<RangeParam>(0.0f, 0.0f, 1.0f));
        p.Set("DeadZone", std::make_unique<Vector2Param>(sky::Vector2(0.0f)));
        p.Set("WhenRotateSpeed", std::make_unique<RangeParam>(20.0f, 0.0f, 300.0f));
        p.Set("SpeedRollback", std::make_unique<RangeParam>(0.03f, 0.001f, 1.0f));
        p.Set("AutoResetTimeout", std::make_unique<RangeParam>(1.0f, 0.0f, 360.0f));
        p.Set("AutoTurnMinSpeed", std::make_unique<RangeParam>(5.0f, 0.1f, 720.0f));
        p.Set("AutoTurnMaxSpeed", std::make_unique<RangeParam>(180.0f, 1.0f, 720.0f));
        p.Set("AutoTurnAcceleration", std::make_unique<RangeParam>(1.1f, 1.0f, 10.0f));
        p.Set("AutoReset", std::make_unique<BoolParam>(true));
        p.Set("Orthographic", std::make_unique<BoolParam>(false));
    }
    // Called once, after the loop, when both modes exist.
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}
