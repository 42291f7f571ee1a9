#pragma once
// A mode that turns the camera to look at a point without moving it: towards a point given by a caller
// (authored content, cutscenes), or, while it follows an object, at a point just above that object.

#include "camera/CameraMode.h"
#include "camera/Config.h"
#include "platform/core/Event.h"

#include <functional>

// Its tuning: the single mode "Default" with "FOV" (60 in 20..100), "InterpolateTarget" (true) and
// "Orthographic" (false).
class LookAtConfig : public Config {
public:
    std::string ClassName() const override { return "LookAtConfig"; }
    void LoadDefault() override;
    void Awake() override { LoadDefault(); }
};

class LookAtCameraMode : public CameraMode {
public:
    using OnLookAtFinished = std::function<void()>;

    sky::Vector3 newTarget{0.0f}, oldTarget{0.0f};
    sky::Quaternion oldRot{1.0f, 0.0f, 0.0f, 0.0f}, newRot{1.0f, 0.0f, 0.0f, 0.0f};
    float targetTimeoutMax = 1.0f;
    float targetTimeout = -1.0f; // below 0 while no turn is under way

    Modes::Type Type() const override { return Modes::Type::LookAt; }
    void Init() override;
    void OnActivate() override;
    void FixedStepUpdate() override;
    void PostUpdate() override;

    // Turns from where the camera stands towards `target` over `time` seconds.
    void LookAt(const sky::Vector3& target, float time);
    void LookAt(const sky::Vector3& from, const sky::Vector3& to, float time);
    void LookFrom(const sky::Vector3& from, const sky::Vector3& to, float time) { LookAt(from, to, time); }

    // Called once each time a turn has run its time.
    sky::ListenerId RegisterFinishCallback(OnLookAtFinished callback) {
        return finishedCallback.Add(std::move(callback));
    }
    void UnregisterFinishCallback(sky::ListenerId callback) { finishedCallback.Remove(callback); }
    template <class T> void RegisterFinishCallback(T* target, void (T::*callback)()) {
        finishedCallback.Add(target, callback);
    }
    template <class T> void UnregisterFinishCallback(T* target, void (T::*callback)()) {
        finishedCallback.Remove(target, callback);
    }

private:
    sky::Event<> finishedCallback;
};
