#pragma once
// The camera director: one per scene, on the camera object of the rig. It registers the modes found beside
// it, keeps exactly one current, feeds it every update, and blends the camera from the old mode's pose to
// the new one's on a switch. Its frame update runs before every other component's and its after-update
// after every other one's, so modes see this frame's targets and the blended pose is final.
//
// Its wake-up registers the modes it finds, so build it after the mode objects (a template does so).

#include "camera/CameraMode.h"
#include "camera/ModeType.h"
#include "platform/core/Event.h"
#include "platform/graphics/Camera.h"

#include <functional>
#include <limits>
#include <map>
#include <string>

class CameraManager : public sky::Component {
public:
    // The pose during a blend.
    struct CameraTransform {
        sky::Vector3 pos{0.0f};
        sky::Quaternion rot{1.0f, 0.0f, 0.0f, 0.0f};
        float fov = 60.0f;
        sky::Vector3 posVel{0.0f};
        sky::Vector3 rotVel{0.0f}; // per Euler angle, degrees per second
        float fovVel = 0.0f;
        float timeout = 0.0f; // seconds since the switch
        float speedRatio = 1.0f;

        CameraTransform() = default;
        explicit CameraTransform(const sky::Camera& camera);
        // One blend step towards the camera's pose (the new mode's), written back onto the camera. True
        // while the blend is still moving.
        bool Interpolate(sky::Camera& camera, float speed, float timeMax, float dt);
    };
    using OnTransitionFinished = std::function<void()>;

    static inline const sky::Vector3 PointBounds{0.1f, 0.1f, 0.1f};

    sky::Ref<sky::Camera> ViewCamera;
    float NormalTransitionSpeed = 0.5f;
    float NormalTransitionTimeMax = 1.0f;
    float FastTransitionSpeed = 0.2f;
    float FastTransitionTimeMax = 0.5f;
    bool FastTranslation = false; // whether the last switch asked for the fast blend
    sky::Ref<CameraMode> ActivateModeOnStart;
    sky::Ref<sky::SceneObject> CameraTarget;

    // The registered director, else the first one in the scene (which is then registered); null when none.
    static CameraManager* Instance();

    float TransitionSpeed() const { return FastTranslation ? FastTransitionSpeed : NormalTransitionSpeed; }
    float TransitionTimeMax() const {
        return FastTranslation ? FastTransitionTimeMax : NormalTransitionTimeMax;
    }

    // Makes `mode` current (it need not be registered: a pooled copy works too); returns the current mode.
    CameraMode* SetMode(CameraMode* mode, bool fastTranslation = false);
    CameraMode* SetMode(Modes::Type modeType, bool fastTranslation = false);
    // Throws std::out_of_range for a type that has no registered mode.
    CameraMode* GetCameraModeByType(Modes::Type modeType) const;
    void ResetCameraMode();
    CameraMode* GetCurrentCameraMode() const { return currMode.Get(); }
    bool IsInTransition() const { return transition; }

    // The object every mode follows; passed on to the current mode and to every mode activated later.
    void SetCameraTarget(sky::Transform* target);
    // Throws std::out_of_range for a type that has no registered mode.
    void SetDefaultConfiguration(Modes::Type cameraMode, const std::string& configuration);
    // Shows or hides the game camera's object.
    void SetCameraStatus(bool status);
    // Whether a small box around the point touches the game camera's view.
    bool IsInCameraFrustrum(const sky::Vector3& point) const;

    sky::ListenerId RegisterTransitionCallback(OnTransitionFinished callback);
    void UnregisterTransitionCallback(sky::ListenerId callback);
    template <class T> void RegisterTransitionCallback(T* target, void (T::*callback)()) {
        finishedCallbak.Add(target, callback);
    }
    template <class T> void UnregisterTransitionCallback(T* target, void (T::*callback)()) {
        finishedCallbak.Remove(target, callback);
    }

    // Adds the mode under its type and deactivates its object; a second mode of one type throws
    // std::invalid_argument.
    void RegisterMode(CameraMode* mode);
    void Initialize() {}

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return std::numeric_limits<int>::min(); }

private:
    class LateStep;
    void AfterUpdates();

    static sky::Ref<CameraManager> instance;
    std::map<Modes::Type, sky::Ref<CameraMode>> cameraModes;
    bool transition = false;
    sky::Ref<CameraMode> currMode;
    CameraTransform oldModeTransform;
    sky::Event<> finishedCallbak;
};
