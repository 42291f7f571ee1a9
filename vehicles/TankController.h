#pragma once
// The tank's driving logic while the hero drives it: each track's wheels get their own motor torque from
// throttle plus or minus steer, a direct yaw acceleration helps the turn, a light brake holds the tank on
// a slope and pulling back brakes or reverses. The road wheels, gears, track bones and the track texture
// follow the wheel colliders; the engine sound, exhaust and wheel dust follow the driving.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "vehicles/VehicleController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class AudioClip;
class ParticleSystem;
class Renderer;
class Transform;
class WheelCollider;
} // namespace sky

class TankController : public VehicleController {
public:
    static constexpr const char* SteerAxeName = "Horizontal";
    static constexpr const char* ThrottleAxeName = "Vertical";
    static constexpr float MaxAngularVelocity = 5.0f; // rad/s
    static constexpr float RpmMultipler = 6.0f;       // wheel rpm -> degrees per second
    static constexpr float OffsetReducer = 1000.0f;   // wheel degrees per unit of texture offset
    static constexpr float MaxWheelRpm = 1000.0f;
    static constexpr float SmoothBrakeTorqueReducer = 5.0f;
    static constexpr float SmoothBrakeSpeed = 25.0f;
    static constexpr float MinSpeedToHardBrake = 50.0f; // front-wheel rpm
    static constexpr float SpeedToReversing = 50.0f;    // front-wheel rpm
    static constexpr float AccelerationReducer = 10.0f;
    static constexpr float ToShowSpeedMultipler = 3.0f;
    static constexpr float EngineRpmMultipler = 5.0f;
    static constexpr float SmokeInitMinSpeed = 25.0f;
    static constexpr float NormalExhaustMaxSpeed = 15.0f;
    static constexpr float DeInitBrakeMultipler = 10.0f;
    static constexpr float MoveDownRpm = -10.0f;
    static constexpr float ReverseMaxSpeed = 30.0f; // speed value up to which reversing drives

    // Copied from the tank body at Init.
    std::vector<sky::Ref<sky::SceneObject>> WheelTransformLeft, WheelTransformsRight;
    std::vector<sky::Ref<sky::WheelCollider>> WheelCollidersLeft, WheelCollidersRight;
    std::vector<sky::Ref<sky::SceneObject>> UselessGearTransformsLeft, UselessGearTransformsRight;
    std::vector<sky::Ref<sky::SceneObject>> TrackBoneTransformsLeft, TrackBoneTransformsRight;
    sky::Ref<sky::Renderer> TrackObjectLeft, TrackObjectRight;
    sky::Ref<sky::SceneObject> ExhaustGasPoint;

    float TrackOffset = 0.0f;
    float TrackScrollSpeedMultipler = 1.0f;
    sky::AnimationCurve EngineTorqueCurve;
    float EngineTorque = 250.0f;
    float BrakeTorque = 250.0f;
    float MinEngineRPM = 1000.0f;
    float MaxEngineRPM = 5000.0f;
    float MaxSpeed = 80.0f; // speed value limit; replaced at Init
    float SteerTorque = 3.0f;
    sky::Ref<sky::AudioSource> EngineRunningAudioSource;
    std::shared_ptr<sky::AudioClip> EngineRunningAudioClip;
    std::string WheelSlipPrefab;  // dust template; empty for none
    std::string NormalExhaustGas; // light exhaust template; empty for none
    std::string HeavyExhaustGas;  // heavy exhaust template; empty for none

    bool EngineEnabled() const { return engineEnabled; }

    ::VehicleType GetVehicleType() const override { return ::VehicleType::Tank; }
    void Init(::DrivableVehicle* vehicle) override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void DeInit(std::function<void()> callbackAfterDeInit) override;
    void EnableEngine() override;
    void DisableEngine() override;
    void Drowning() override;

    // The per-wheel rules of one physics step, open to checks.
    // Motor torque of one wheel of the side with steer factor c (+1 left, -1 right).
    float SideTorque(float c, bool grounded, float wheelRpm) const;
    // Brake torque of every wheel for these inputs and the first wheel's rpm.
    float WheelBrake(float throttle, float steer, float firstWheelRpm) const;

    float Speed() const { return speed; }
    float EngineRpm() const { return engineRPM; }
    bool Reversing() const { return reversing; }
    float MotorInput() const { return motorInput; }
    float SteerInput() const { return steerInput; }
    float CurrentVolume() const { return currentVolume; }
    const std::vector<sky::Ref<sky::WheelCollider>>& AllWheels() const { return allWheelColliders; }
    const std::vector<sky::Ref<sky::ParticleSystem>>& WheelParticles() const { return wheelParticles; }
    sky::ParticleSystem* NormalExhaust() const { return initedNormalExhaustGas.Get(); }
    sky::ParticleSystem* HeavyExhaust() const { return initedHeavyExhaustGas.Get(); }
    const std::vector<float>& RotationLeft() const { return rotationValueLeft; }
    const std::vector<float>& RotationRight() const { return rotationValueRight; }

protected:
    void Engine();
    void Braking();
    void ReadInputs(float dt);
    void EngineSound(float dt);
    void Effects();
    void Gears();
    void PlaceSide(const std::vector<sky::Ref<sky::WheelCollider>>& colliders,
                   const std::vector<sky::Ref<sky::SceneObject>>& visible,
                   const std::vector<sky::Ref<sky::SceneObject>>& bones, std::vector<float>& rotation,
                   float dt);
    void TakeEffects();
    void ReturnEffects();
    void StartEngineLoop();
    void StopEngineLoop();

    bool reversing = false;
    std::vector<sky::Ref<sky::WheelCollider>> allWheelColliders;
    std::vector<float> rotationValueLeft, rotationValueRight;
    float speed = 0.0f;
    float acceleration = 0.0f;
    float lastVelocity = 0.0f;
    float engineRPM = 0.0f;
    float motorInput = 0.0f;
    float steerInput = 0.0f;
    float currentVolume = 1.0f;
    std::vector<sky::Ref<sky::ParticleSystem>> wheelParticles;
    sky::Ref<sky::ParticleSystem> initedNormalExhaustGas, initedHeavyExhaustGas;
    bool inited = false;
    bool listening = false;
};
