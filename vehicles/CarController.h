#pragma once
// The driving logic of a car while the hero drives it: the throttle and steering axes become a pull force,
// wheel torques, a steering torque and roll stabilisation; six gears scale the pull force and pick the
// engine clip; the engine pitch, brake sound and tail-lights follow the driving, and glancing contacts
// throw scratch sparks. Leaving plays the door animation before the controller goes back to the pool.

#include "character/StatsList.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "vehicles/VehicleController.h"

#include <functional>
#include <string>
#include <vector>

namespace sky {
class WheelCollider;
}
class CarSpecific;
class VehicleSound;
class VehicleStatus;

class CarController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float SteerMaxAngle = 30.0f; // degrees at full axis
    static constexpr float EngineTorque = 30000.0f;
    static constexpr float PullForce = 800000.0f; // also the brake torque while braking
    static constexpr float RotateForce = 1000.0f;
    static constexpr float StabilizationForce = 3000000.0f;
    static constexpr int GearsCount = 6;
    static constexpr float BrakeTorque = 100.0f; // stopped or drowning
    static constexpr float normalizedImpactAngle = 0.7f;
    static constexpr float minScratchVelocity = 3.0f; // m/s
    static constexpr float lastGearOverallPercentage = 0.3f;
    static constexpr float StartPitch = 0.7f;

    // Shared by every car controller, resolved by name at the first creation (each while still -1).
    static inline int chatacterLayerNumber = -1;
    static inline int smallDynamicLayerNumber = -1;
    static inline int terrainLayerNumber = -1;
    static inline int staticObjectLayerNumber = -1;
    static inline int complexStaticObjectLayerNumber = -1;
    static inline int bigDynamicLayerNumber = -1;
    static inline int defaultLayerNumber = -1;

    std::string ScratchParticles; // spark effect template for glancing contacts; empty for none
    float speed = 0.0f;           // signed forward speed, km/h
    sky::PhysicMaterial standartFrictionMaterial; // put on the status collider when the car stops

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    ::VehicleType GetVehicleType() const override { return ::VehicleType::Car; }
    void Init(::DrivableVehicle* vehicle) override;
    void Animate(::DrivableVehicle* vehicle) override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void StopVehicle(bool inMoment) override;
    void Particles(const sky::Collision& collision) override;
    bool EnabledToExit() const override;
    void Drowning() override;
    virtual void ProceedEnginePitchSound(float throttle);
    virtual void ShiftGears(float throttle);
    virtual void BrakeEffect();

    // The body's top speed in km/h (halved for reversing) times the hero's driving-speed stat.
    float CalcMaxSpeed(bool half) const;
    // Rigid-body velocity along its forward axis, km/h.
    float CalcSpeedKmh() const;
    // Every wheel touches the ground (a car without wheels counts as grounded).
    bool OnGround() const;
    // The engine clip of `gear`; a change of clip plays the gear-shift sound.
    void ProceedEngineSound(int gear);

    int CurrentGear() const { return currGear; }
    float SpeedToNextGear() const { return speedToNextGear; }
    float GearEffect() const { return gearEffect; }
    float ShiftGearTimer() const { return shiftGearTimer; }
    float ShiftGearTimeOut() const { return shiftGearTimeOut; }
    bool IsBraking() const { return isBraking; }
    bool Inited() const { return inited; }
    CarSpecific* Specific() const { return carSpecific.Get(); }
    const std::vector<sky::Ref<sky::WheelCollider>>& Wheels() const { return wheels; }
    const std::vector<sky::Ref<sky::WheelCollider>>& SteerWheels() const { return steerWheels; }

protected:
    float StatMultiplier(StatsList stat) const;
    sky::Routine DelayedDeInit(float time, unsigned serial);

    sky::Ref<CarSpecific> carSpecific;
    sky::Ref<::VehicleStatus> vehicleStatus;
    std::vector<sky::Ref<sky::WheelCollider>> wheels;
    std::vector<sky::Ref<sky::WheelCollider>> steerWheels;
    std::function<void()> deInitAction;
    ::VehicleSound* vehicleSound = nullptr; // the body's sound set, on its template
    int currGear = 0;
    float speedToNextGear = 0.0f;
    float gearEffect = 0.0f;
    float shiftGearTimer = 0.0f;
    float shiftGearTimeOut = 0.9f;
    float averageSpeed = 0.0f;
    bool reducePitch = false;
    bool isBraking = false;
    bool inited = false;
    // Tells one exit from the next, so a delayed teardown only finishes its own exit.
    unsigned exitSerial = 0;
};
