#pragma once
// The pooled driver of a traffic car, parented to the car: it drives the car's body along the lanes of the
// vehicle map by forces and wheel torques, slows for speed limits and turns, stops for whatever enters
// the box ahead (cars, people, the blockers of a red light), honks while it waits, and sends its car back
// to the pool once the car has left the active sectors unseen.

#include "city/RoadMap.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

namespace sky {
class AudioSource;
class BoxCollider;
class Collider;
class RigidBody;
class WheelCollider;
} // namespace sky
class DrivableVehicle;
class SlowUpdateProc;
class SteeringWheels;

class TrafficDriver : public sky::Component {
public:
    static constexpr float StabilizationForce = 1000000.0f;
    static constexpr float ReturnToLineSpeed = 3.0f;
    static constexpr float LineFollowAccuracy = 0.1f;
    static constexpr float SpeedAccuracy = 0.1f;
    static constexpr float MinSpeedValue = 0.2f;
    static constexpr float StayTimeout = 0.3f;
    static constexpr float CollideTriggerSpeedCoef = 1.2f;
    static constexpr float MinTriggerSize = 2.0f;
    static constexpr float KlaxonTimeoutMin = 3.0f;
    static constexpr float KlaxonTimeoutMax = 15.0f;
    static constexpr float SpeedLimitDistance = 30.0f;
    static constexpr float SpeedLimit = 100.0f; // km/h
    static constexpr float OnBrakeForceMultiplier = 3.0f;
    static constexpr float OnBrakeForceRate = 3.0f;
    static constexpr float AccelerationImitationRate = 0.4f;
    static constexpr float MinPitch = 0.35f;
    static constexpr float MaxPitch = 1.1f;
    static constexpr const char* PseudoObstaclesLayerName = "TrafficPseudoObstacles";
    static constexpr float CalculateStartSpeedTime = 1.0f;
    static constexpr float SlowUpdatePeriod = 0.5f;

    // -1 until the first driver is made.
    static inline int PseudoObstacleLayerNumber = -1;

    sky::Ref<sky::RigidBody> RootBody;
    sky::Ref<sky::SceneObject> InitialPoint;
    sky::Ref<sky::AudioSource> EngineAudioSource;
    bool IsControlled = true;
    int pullForce = 300000, engineTorque = 10000, rotateForce = 10000;
    float brakeTorque = 50.0f;
    int steerMaxAngle = 60;
    const RoadMapPoint* fromPoint = nullptr;
    const RoadMapPoint* toPoint = nullptr;
    std::shared_ptr<const RoadMap> m_Map;
    sky::Vector3 startLine{0.0f}, target{0.0f};
    int line = 1;
    float cruiseVel = 20.0f; // km/h
    sky::Ref<DrivableVehicle> drivableVehicle;
    std::vector<sky::Ref<sky::WheelCollider>> wheels;
    sky::Ref<SteeringWheels> steeringWheels;
    float speed = 0.0f; // forward, m/s
    float stayTimeout = 0.0f;
    sky::Ref<sky::BoxCollider> trigger;
    float klaxonTimeout = KlaxonTimeoutMin;
    float initTime = 0.0f;
    sky::Vector3 initPoint{0.0f};
    bool roadBlocked = false;
    float accelerationImitation = 1.0f;
    float steer = 0.0f;
    sky::Ref<DrivableVehicle> lastVehicle;
    sky::Ref<sky::SceneObject> pseudoObsacleObject;
    bool calculateStartSpeed = false;
    float onBrakeForceMultiplier = OnBrakeForceMultiplier;

    TrafficDriver();
    ~TrafficDriver() override;

    // Starts driving the car of body `rb` on lane `line` of the segment from -> to (points of `map`).
    void Init(std::shared_ptr<const RoadMap> map, sky::RigidBody* rb, sky::SceneObject* initialPoint,
              const RoadMapPoint* from, const RoadMapPoint* to, int line);
    void DeInit();
    void DisableControll();
    // Sends the car this driver sits in back to the pool.
    virtual void DestroyVehicle();
    // The speed to keep now, m/s: 0 while blocked, the cruise speed lowered near a slower next point.
    float CalcCurrentCruiseVel() const;
    void Klaxon();
    void ProceedEnginePitchSound();
    sky::Routine CalculateSpeedForwardVehicles(float calculateTime);
    // The 0.5 s work: the trigger sized to the speed, and the despawn test.
    void SlowUpdate();

    // Throttle of the last driving frame (-1, 0 or 1) and whether it braked.
    float Throttle() const { return throttle; }
    bool Braking() const { return braking; }
    bool OffLine() const { return offLine; }
    float DesiredSpeed() const { return desiredSpeed; }

    void Awake() override;
    void Update() override;
    void OnTriggerStay(sky::Collider* other) override;

private:
    void Drive(float dt);

    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    float throttle = 0.0f;
    bool braking = false;
    bool offLine = false;
    float desiredSpeed = 0.0f;
};
