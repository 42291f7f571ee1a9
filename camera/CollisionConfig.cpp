/*
 * Fills the collision tuning with two modes, "Default" and "Transformer", that start with the same
 * values, then hands them to the base class to be overridden by the tuning text and put in use.
 * The modes must exist before those two closing calls.
 */
#include "camera/CollisionConfig.h"

void CollisionConfig::LoadDefault() {
    for (const char* name : {"Default", "Transformer"}) {
        ParamMap& p = AddDefaultMode(name);
        // The arguments are value, minimum and maximum; the limits are stored beside the value and
        // nothing here clamps to them.
        p.Set("MinDistance", std::make_unique<RangeParam>(0.5f, 0.0f, 10.0f));
        p.Set("ReturnSpeed", std::make_unique<RangeParam>(0.4f, 0.0f, 1.0f));
        p.Set("ClipSpeed", std::make_unique<RangeParam>(0.05f, 0.0f, 1.0f));
        p.Set("IgnoreCollisionTag", std::make_unique<StringParam>("Player"));
        p.Set("TransparentCollisionTag", std::make_unique<StringParam>("CameraTransparent"));
        p.Set("TargetSphereRadius", std::make_unique<RangeParam>(0.5f, 0.0f, 1.0f));
        p.Set("RaycastTolerance", std::make_unique<RangeParam>(0.5f, 0.0f, 1.0f));
        p.Set("TargetClipSpeed", std::make_unique<RangeParam>(0.1f, 0.0f, 1.0f));
        p.Set("ReturnTargetSpeed", std::make_unique<RangeParam>(0.1f, 0.0f, 1.0f));
        p.Set("SphereCastRadius", std::make_unique<RangeParam>(0.1f, 0.0f, 1.0f));
        p.Set("SphereCastTolerance", std::make_unique<RangeParam>(0.5f, 0.0f, 1.0f));
        p.Set("CollisionAlgorithm", std::make_unique<SelectionParam>(
                                        0, std::vector<std::string>{"Simple", "Spherical", "Volumetric"}));
        p.Set("ConeRadius", std::make_unique<Vector2Param>(sky::Vector2(0.5f, 1.0f)));
        p.Set("ConeSegments", std::make_unique<RangeParam>(3.0f, 3.0f, 10.0f));
        p.Set("HeadOffset", std::make_unique<RangeParam>(1.6f, 0.0f, 10.0f));
        p.Set("NearClipPlane", std::make_unique<RangeParam>(0.01f, 0.0f, 1.0f));
    }
    // The base LoadDefault copies "Default" into the values in use, so the text has to be applied
    // first.
    ApplyDefaultTransitionsAndText();
    Config::LoadDefault();
}
