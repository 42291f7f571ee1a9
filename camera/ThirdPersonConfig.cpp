/*
 * Fills the default parameters of twelve camera modes for both third-person configurations. Each
 * LoadDefault hands the shared builder a callback that adds a mode to its own object, and FillMode
 * writes the full parameter set into the map it gets back. The modes are built first, then the
 * transitions and text are applied, and the base class's LoadDefault runs last.
 */
#include "camera/ThirdPersonConfig.h"

namespace {

// Initialized by position, so the order of the fields matters: {40.0f, 0.0f} sets fov and
// followCoef and leaves the pitch limits at 80 and -80.
struct ModeOverrides {
    float fov = 60.0f;
    float followCoef = 1.0f;
    float rotationYMax = 80.0f;
    float rotationYMin = -80.0f;
};

void FillMode(ParamMap& p, const ModeOverrides& o) {
    p.Set("FOV", std::make_unique<RangeParam>(o.fov, 20.0f, 100.0f));
    p.Set("Distance", std::make_unique<RangeParam>(2.0f, 0.0f, 10.0f));
    p.Set("RotationSpeedX", std::make_unique<RangeParam>(8.0f, 0.0f, 10.0f));
    p.Set("RotationSpeedY", std::make_unique<RangeParam>(5.0f, 0.0f, 10.0f));
    p.Set("RotationYMax", std::make_unique<RangeParam>(o.rotationYMax, 0.0f, 80.0f));
    p.Set("RotationYMin", std::make_unique<RangeParam>(o.rotationYMin, -80.0f, 0.0f));
    p.Set("TargetOffset", std::make_unique<Vector3Param>(sky::Vector3(0.0f)));
    p.Set("FollowCoef", std::make_unique<RangeParam>(o.followCoef, 0.0f, 10.0f));
    // With 0 here and no dead zone, the camera follows the filtered position without extra
    // smoothing.
    p.Set("Spring", std::make_unique<RangeParam>(0.0f, 0.0f, 1.0f));
    p.Set("DefaultYRotation", std::make_unique<RangeParam>(0.0f, -80.0f, 80.0f));
    // 0 keeps the automatic levelling of the pitch off by default.
    p.Set("AutoYRotation", std::make_unique<RangeParam>(0.0f, 0.0f, 1.0f));
    p.Set("DeadZone", std::make_unique<Vector2Param>(sky::Vector2(0.0f)));
    p.Set("Orthographic", std::make_unique<BoolParam>(false));
}

// The mode table shared by both third-person configurations, in its fixed order.
template <class AddMode> void BuildThirdPersonModes(AddMode&& add) {
    const ModeOverrides standard;
    const ModeOverrides aim{40.0f, 0.0f};
    // A FollowCoef of 0 stops sideways running from turning the camera.
    const ModeOverrides noFollow{60.0f, 0.0f};
    const ModeOverrides nearWalls{60.0f, 0.0f, 50.0f, -50.0f};
    const std::pair<const char*, ModeOverrides> modes[] = {
        {"Default", standard},   {"Crouch", standard},         {"Aim", aim},
        {"Sprint", standard},    {"Ragdoll", standard},        {"MeleeAim", aim},
        {"WallClimb", noFollow}, {"BigFoot", noFollow},        {"MechSpider", noFollow},
        {"SuperFly", noFollow},  {"SuperFlySprint", noFollow}, {"SuperFlyNearWalls", nearWalls},
    };
    for (auto& [name, overrides] : modes)
        FillMode(add(name), overrides);
}

} // namespace

void ThirdPersonConfig::LoadDefault() {
    // The explicit reference return is needed: a deduced type would be a copy, which FillMode's
    // non-const reference can't bind to.
    BuildThirdPersonModes([this](const char* name) -> ParamMap& { return AddDefaultMode(name); });
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}

void ThirdPersonConfigBIG::LoadDefault() {
    BuildThirdPersonModes([this](const char* name) -> ParamMap& { return AddDefaultMode(name); });
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}
