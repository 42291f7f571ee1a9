#pragma once
// The mech's driving controllers, pooled and attached to the body while someone drives: they feed the
// body's animator with the stick and buttons, play the footsteps and idle loops on the audio clock, stand
// the mech up on entry and sit it down on exit. The walker adds its side-turn buttons and turn sounds;
// the spider tilts to the ground and turns its upper part with the camera.

#include "vehicles/MechAnimationController.h"
#include "vehicles/VehicleController.h"

#include <memory>

namespace sky {
class AudioClip;
class Transform;
} // namespace sky
class DrivableMech;
class InputManager;

namespace OrvaneGames::Mech {

class MechController : public VehicleController {
public:
    static constexpr const char* LaserShootStateName = "Fire";
    static constexpr const char* TurnRightButtonName = "TurnRight";
    static constexpr const char* TurnLeftButtonName = "TurnLeft";
    // Stick deflection above which the mech walks.
    static constexpr float WalkInput = 0.2f;

    int GroundMask = 0;
    std::shared_ptr<sky::AudioClip> FootStepsClip;
    std::shared_ptr<sky::AudioClip> IdleClip;
    std::shared_ptr<sky::AudioClip> StadUp;
    std::shared_ptr<sky::AudioClip> SitDown;
    float IdlePitch = 0.8f;
    float minMovePitch = 0.4f;
    float maxMovePitch = 1.2f;
    float timerForSpecialSound = 0.0f;
    sky::Ref<DrivableMech> drivableMech;
    sky::Ref<MechAnimationController> animationController;
    sky::Ref<InputManager> inputManager;
    MechInputs inputs;

    MechController() { VehicleType = ::VehicleType::Mech; }

    void Init(::DrivableVehicle* vehicle) override;
    void FixedUpdate() override;
    using VehicleController::DeInit;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    virtual void Footsteps();

    // The footstep pitch for a stick position.
    float MovePitch(const sky::Vector2& move) const;

protected:
    static void PlayOnce(const std::shared_ptr<sky::AudioClip>& clip, const sky::Vector3& position);
};

class MechBigfootController : public MechController {
public:
    static constexpr float turnBackInputValue = -0.8f;

    std::shared_ptr<sky::AudioClip> toSideRotation;
    std::shared_ptr<sky::AudioClip> toBackRotation;

    void Init(::DrivableVehicle* vehicle) override;
    void Footsteps() override;

private:
    void PlaySpecial(const std::shared_ptr<sky::AudioClip>& clip);
};

class MechSpiderController : public MechController {
public:
    static constexpr float RayDistance = 2.0f;
    static constexpr float CameraOffset = -100.0f;
    static constexpr float TiltRate = 5.0f; // share of the way to the ground's tilt per second

    sky::Ref<sky::SceneObject> cameraTransform;
    sky::Quaternion targetRotation = sky::Quat::Identity();

    void Init(::DrivableVehicle* vehicle) override;
    void FixedUpdate() override;
    void Update() override;
};

} // namespace OrvaneGames::Mech
