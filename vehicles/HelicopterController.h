#pragma once
// Flies a helicopter while someone sits in it: spins the blades up, lifts and lowers the body along its up
// axis, tilts it for horizontal movement, turns it toward where the camera looks and feels for the ground
// below. The controls and the camera take over 5 s after getting in; leaving in the air lets the empty
// helicopter tip over and fall.

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "vehicles/VehicleController.h"

#include <functional>

class DrivableHelicopter;

class HelicopterController : public VehicleController {
public:
    static constexpr const char* XAccelerationAxisName = "Vertical";
    static constexpr const char* ZAccelerationAxisName = "Horizontal";
    static constexpr const char* VerticalMovementAxisName = "Vertical_Heli";
    static constexpr float GroundCheckRayDistance = 1.0f;
    static constexpr float JumpOutFromHelicopterAnimationLenght = 2.7f; // s
    static constexpr float EnterInAnimationLength = 5.0f;               // s
    static constexpr float EvacuationForce = 2.0f;
    static constexpr float MaximumHelicopterY = 300.0f;

    int GroundLayerMask = 0;
    float TiltAngleSpeed = 1.0f; // degrees per step at full input
    float MaxTiltAngle = 30.0f;
    float VerticalMovementVelocity = 0.2f;
    float MaxVerticalVelocity = 20.0f;
    int VerticalMovementBrakeForce = 6;
    float SideMovementForce = 0.5f;
    float MaximumSideForce = 25.0f;
    float TorqueForce = 200000.0f;
    float MaxBladesRotateSpeed = 20.0f;
    float AvaibleToFlyBladesRotateSpeed = 10.0f;
    float RigidbodyAngularDrag = 2.0f;

    ::VehicleType GetVehicleType() const override { return ::VehicleType::Copter; }
    void Init(::DrivableVehicle* vehicle) override;
    void FixedUpdate() override;
    void OnDisable() override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void StopVehicle(bool inMoment) override;
    void Drowning() override;
    void SetCameraFollowTarget(::DrivableVehicle* vehicle) override;

    bool InitializedGetter() const { return IsInitialized; }
    bool IsGrounded() const { return isGrounded; }
    bool AvaibleToFly() const { return avaibleToFly; }
    float VerticalForce() const { return verticalForce; }
    float XTiltAngle() const { return xTiltAngle; }
    float ZTiltAngle() const { return zTiltAngle; }
    float XForce() const { return xForce; }
    float ZForce() const { return zForce; }
    DrivableHelicopter* Helicopter() const { return currentHelicopter.Get(); }

    // One step of climb control with input v, then the climb applied along the body's up axis.
    void VerticalControl(float v);
    // One step of pitch and roll with the inputs x (forward) and z (negated sideways), then the
    // horizontal push.
    void TiltControl(float x, float z);
    // The yaw torque that turns the body toward the point 100 m ahead of the camera.
    void YawControl();

protected:
    sky::Routine EnterIn();
    sky::Routine FollowAfterEntry(sky::Ref<::DrivableVehicle> vehicle);
    sky::Routine DelayedDeInit(float time, unsigned serial);
    void CheckGround();
    void OpenCabin(bool gettingIn);
    void LimitBlades();
    void StopEntryRoutines();

    bool isGrounded = true;
    bool avaibleToFly = false;
    sky::Ref<DrivableHelicopter> currentHelicopter;
    float verticalMovementInput = 0.0f;
    float xAccelerationInput = 0.0f;
    float zAccelerationInput = 0.0f;
    sky::Ref<sky::SceneObject> cameraTransform;
    float verticalForce = 0.0f;
    float xTiltAngle = 0.0f;
    float zTiltAngle = 0.0f;
    float zForce = 0.0f;
    float xForce = 0.0f;
    std::function<void()> deInitAction;

private:
    sky::RoutineHandle enterRoutine;
    sky::RoutineHandle cameraRoutine;
    // Tells one exit from the next, so a delayed teardown only finishes its own exit.
    unsigned exitSerial = 0;
};
