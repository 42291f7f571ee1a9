#pragma once
// Base of the camera modes. A mode is a component on its own child object of the camera rig; the director
// activates exactly one at a time and feeds it the frame, physics-step and after-update calls.

#include "camera/Config.h"
#include "camera/ModeType.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"

#include <string>

class CameraCollision;

class CameraMode : public sky::Component {
public:
    sky::Ref<sky::SceneObject> Target; // the followed object
    bool ShowTargetDummy = false;
    bool EnableLiveGUI = false;
    std::string DefaultConfiguration = "Default"; // the configuration mode chosen on activation
    sky::Ref<CameraCollision> collision;
    sky::Ref<sky::Camera> ViewCamera;
    sky::Ref<Config> config;
    sky::Vector3 cameraTarget{0.0f}; // the point the camera looks at
    float targetDistance = 0.0f;
    bool disableInput = false;
    sky::Ref<sky::SceneObject> targetDummy;

    Config* Configuration() const { return config.Get(); }
    // The followed transform, or null.
    sky::Transform* TargetTransform() const { return Target ? &Target->transform() : nullptr; }

    virtual Modes::Type Type() const = 0;
    virtual void Init();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void SetCameraTarget(sky::Transform* target);
    // An undefined configuration mode is ignored.
    virtual void SetCameraConfigMode(const std::string& modeName);
    virtual void Reset() {}
    virtual void GameUpdate();
    virtual void FixedStepUpdate() {}
    virtual void PostUpdate() {}

    void EnableCollision(bool status);
    // The followed point raised to head height (lower while the crouch input is held).
    sky::Vector3 GetTargetHeadPos() const;
    void EnableOrthoCamera(bool status);
    bool IsOrthoCamera() const;
    float GetZoomFactor() const;
    void UpdateTargetDummy();
    void CreateTargetDummy();
};
