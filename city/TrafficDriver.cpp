/*
 * Drives one traffic car along the lanes of a road map, from target point to target point. Init
 * binds the driver to a body, reads the vehicle's force figures and starts a routine that sets the
 * first speed; Update then runs Drive while the car is controlled and on the ground. OnTriggerStay
 * marks the road as blocked, Drive lets that mark expire, and CalcCurrentCruiseVel turns it into a
 * cruise speed of zero. SlowUpdate fits the sensor box to the speed and gives up a car that is
 * outside the active sectors and out of view.
 */
#include "city/TrafficDriver.h"

#include "camera/CameraManager.h"
#include "city/TrafficManager.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "foundation/SlowUpdateProc.h"
#include "foundation/Utils.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/SteeringWheels.h"

#include <algorithm>
#include <cmath>

using sky::Mathf::Clamp01;
using sky::Mathf::Sign;

// Defaulted here, where SlowUpdateProc is a complete type, which destroying the owned
// slowUpdateProc requires.
TrafficDriver::TrafficDriver() = default;
TrafficDriver::~TrafficDriver() = default;

void TrafficDriver::Awake() {
    if (PseudoObstacleLayerNumber == -1)
        PseudoObstacleLayerNumber = sky::LayerMask::NameToLayer(PseudoObstaclesLayerName);
    // Update uses this without a check, so it has to exist before the first driven frame.
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
    trigger = GetComponent<sky::BoxCollider>();
}

void TrafficDriver::Init(std::shared_ptr<const RoadMap> map, sky::RigidBody* rb,
                         sky::SceneObject* initialPoint, const RoadMapPoint* from, const RoadMapPoint* to,
                         int lane) {
    m_Map = std::move(map);
    fromPoint = from;
    toPoint = to;
    line = lane;
    initPoint = from ? from->Point : sky::Vec3::zero;
    IsControlled = true;
    stayTimeout = 0.0f;
    initTime = sky::Time::timeSinceLevelLoad();
    RootBody = rb;
    InitialPoint = initialPoint;
    if (initialPoint) {
        transform().SetPosition(initialPoint->transform().position());
        transform().SetRotation(initialPoint->transform().rotation());
    }
    if (!trigger) trigger = GetComponent<sky::BoxCollider>();
    if (sky::BoxCollider* box = trigger.Get()) {
        // The box begins just ahead of the seat.
        const sky::Vector3 size = box->size();
        // With a box 4 long, the centre lies 2.04 ahead and the near face 0.04 ahead. SlowUpdate
        // later replaces the length and the forward offset.
        box->SetCenter(sky::Vec3::forward * size.z * 0.51f + sky::Vec3::up * size.y * 0.51f);
    }
    // Sets the first lane segment, from startLine to target; both the start speed and the steering
    // are derived from it.
    if (TrafficManager* traffic = TrafficManager::Find(); traffic && m_Map && from && to)
        traffic->CalcTargetPoint(*m_Map, *from, *to, line, startLine, target);

    // The vehicle may sit on the body itself or on one of its parents.
    drivableVehicle = rb ? rb->GetComponent<DrivableVehicle>() : nullptr;
    if (!drivableVehicle && rb) drivableVehicle = rb->GetComponentInParent<DrivableVehicle>();
    wheels.clear();
    steeringWheels.Reset();
    if (DrivableVehicle* vehicle = drivableVehicle.Get()) {
        if (auto* car = dynamic_cast<DrivableCar*>(vehicle)) {
            steeringWheels = car->SteeringWheels();
            wheels = car->WheelColliders();
        } else {
            // Other vehicles have no wheel lists to hand over, so their parts are searched for,
            // inactive ones included.
            steeringWheels = vehicle->GetComponentInChildren<::SteeringWheels>(true);
            for (auto* wheel : vehicle->sceneObject()->GetComponentsInChildren<sky::WheelCollider>(true))
                wheels.emplace_back(wheel);
        }
        // A parked body stands on its substrate; a driven one on its wheels.
        vehicle->ChangeSubstrate(false);
        vehicle->ConstraintsSetup(true);
        if (const VehicleSpecific* data = vehicle->VehicleSpecificModel()) {
            pullForce = static_cast<int>(data->PullForce);
            engineTorque = static_cast<int>(data->EngineTorque);
            rotateForce = static_cast<int>(data->RotateForce);
            brakeTorque = data->BrakeTorque;
            steerMaxAngle = static_cast<int>(data->SteerMaxAngle);
        }
        // 20 % to 39 % of the car's top speed, never above the city's cap.
        const int share = sky::Random::Range(20, 40);
        // A top speed of 200 with a share of 30 gives 60, or SpeedLimit if that is lower. The
        // value is in km/h and is converted where it is used.
        cruiseVel = std::min(vehicle->MaxSpeed * static_cast<float>(share) * 0.01f, SpeedLimit);
    }

    roadBlocked = false;
    // Contacts remembered from an earlier car must be gone before the routine starts, since it
    // copies its speed from them.
    lastVehicle.Reset();
    pseudoObsacleObject.Reset();
    StopAllRoutines();
    StartRoutine(CalculateSpeedForwardVehicles(CalculateStartSpeedTime));
    for (const auto& ref : wheels)
        if (sky::WheelCollider* wheel = ref.Get()) {
            // Releases the brakes that DisableControll may have left on.
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = 0.0f;
        }

    sky::AudioSource* engine = EngineAudioSource.Get();
    const auto* carData =
        drivableVehicle ? dynamic_cast<const CarSpecific*>(drivableVehicle->VehicleSpecificModel()) : nullptr;
    if (engine && carData && !carData->EngineSounds.empty()) {
        engine->clip = carData->EngineSounds.front();
        engine->Play();
    }
}

void TrafficDriver::DeInit() {
    if (sky::AudioSource* engine = EngineAudioSource.Get()) {
        engine->Stop();
        engine->clip.reset();
    }
    IsControlled = false;
    RootBody.Reset();
    InitialPoint.Reset();
    // The start-speed routine must not reach the next car this driver serves.
    StopAllRoutines();
    // A stopped routine does not reach its own last line, so the flag is cleared here.
    calculateStartSpeed = false;
}

// Lets go of the car but keeps its references: Update stops driving, and the wheels brake until an
// Init releases them.
void TrafficDriver::DisableControll() {
    IsControlled = false;
    for (const auto& ref : wheels)
        if (sky::WheelCollider* wheel = ref.Get()) {
            wheel->motorTorque = 0.0f;
            wheel->brakeTorque = brakeTorque;
        }
}

void TrafficDriver::DestroyVehicle() {
    auto* vehicle = GetComponentInParent<DrivableVehicle>();
    if (!vehicle) return;
    if (TrafficManager* traffic = TrafficManager::Find()) {
        // The traffic manager decides about the car if there is one; the pool is used directly
        // only without it.
        traffic->TrafficVehicleOutOfRange(vehicle, this);
        return;
    }
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(vehicle);
}

// Returns metres per second. The point's own limit applies only within SpeedLimitDistance of it
// and can lower the cruise speed but not raise it.
float TrafficDriver::CalcCurrentCruiseVel() const {
    if (roadBlocked) return 0.0f;
    float kmh = cruiseVel;
    if (const sky::RigidBody* rb = RootBody.Get();
        rb && toPoint && sky::Vec3::Distance(rb->position(), toPoint->Point) < SpeedLimitDistance)
        kmh = std::min(kmh, toPoint->SpeedLimit);
    return kmh * Utils::KmhToMsec;
}

// Called from each Drive. The countdown runs only while the road is blocked and a clear road
// resets it, so the horn needs an unbroken wait; further honks follow at random intervals.
void TrafficDriver::Klaxon() {
    if (!roadBlocked) {
        klaxonTimeout = KlaxonTimeoutMin;
        return;
    }
    klaxonTimeout -= sky::Time::deltaTime();
    if (klaxonTimeout >= 0.0f) return;
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(transform().position(), TypeOfSound::Klaxon);
    klaxonTimeout = sky::Random::Range(KlaxonTimeoutMin, KlaxonTimeoutMax);
}

void TrafficDriver::ProceedEnginePitchSound() {
    sky::AudioSource* engine = EngineAudioSource.Get();
    if (!engine) return;
    const float aim = sky::Mathf::Clamp(accelerationImitation + MinPitch, MinPitch, MaxPitch);
    // Moves the pitch part of the way to its aim each frame, so the sound glides; the clamp keeps
    // a long frame from overshooting.
    engine->pitch += Clamp01(sky::Time::deltaTime()) * (aim - engine->pitch);
}

// Picks the speed a fresh car starts with, so that it need not pull away from rest. For up to
// calculateTime it waits for OnTriggerStay to report something ahead: a vehicle facing the same
// way lends its velocity, a pseudo obstacle means standing still. If neither turns up, the car
// gets its cruise speed along the lane.
sky::Routine TrafficDriver::CalculateSpeedForwardVehicles(float calculateTime) {
    calculateStartSpeed = true;
    float remaining = calculateTime;
    bool found = false;
    while (!found) {
        // Waiting for the end of the frame gives the trigger callbacks a chance to fill in
        // lastVehicle and pseudoObsacleObject.
        co_await sky::Wait::EndOfFrame();
        if (remaining <= 0.0f) break;
        sky::RigidBody* rb = RootBody.Get();
        if (!rb) break;
        const DrivableVehicle* ahead = lastVehicle.Get();
        const sky::RigidBody* aheadBody = ahead ? ahead->MainRigidbody() : nullptr;
        // For unit vectors this limit means the two directions differ by less than 0.00001, so in
        // practice only cars on a parallel course match.
        if (aheadBody &&
            sky::Vec3::SqrMagnitude(aheadBody->transform().forward() - rb->transform().forward()) < 1e-10f) {
            rb->SetVelocity(aheadBody->velocity());
            found = true;
        } else if (pseudoObsacleObject) {
            rb->SetVelocity(sky::Vec3::zero);
            found = true;
        } else {
            remaining -= sky::Time::deltaTime();
        }
    }
    if (!found)
        if (sky::RigidBody* rb = RootBody.Get())
            rb->SetVelocity(sky::Vec3::Normalized(target - startLine) * cruiseVel * Utils::KmhToMsec);
    calculateStartSpeed = false;
}

void TrafficDriver::OnTriggerStay(sky::Collider* other) {
    if (!IsControlled || !other) return;
    const bool blocker = other->sceneObject()->layer() == PseudoObstacleLayerNumber;
    // Other sensors (people's sight and obstacle boxes, pick-up zones) are no obstacles.
    if (other->isTrigger() && !blocker) return;
    // Each contact restarts the countdown, so the road stays blocked for a while after the last
    // one.
    stayTimeout = StayTimeout;
    roadBlocked = true;
    // What exactly stands ahead matters only to the start-speed routine; later contacts just block
    // the road.
    if (!calculateStartSpeed) return;
    sky::RigidBody* body = other->attachedRigidbody();
    DrivableVehicle* vehicle = body ? body->GetComponent<DrivableVehicle>() : nullptr;
    if (!vehicle) vehicle = other->GetComponentInParent<DrivableVehicle>();
    if (vehicle) lastVehicle = vehicle;
    if (blocker) pseudoObsacleObject = other->sceneObject();
}

void TrafficDriver::Update() {
    DrivableVehicle* vehicle = drivableVehicle.Get();
    // In the air nothing below runs, so the block countdown and the sector check pause as well.
    if (!IsControlled || !vehicle || !vehicle->OnGround) return;
    Drive(sky::Time::deltaTime());
    slowUpdateProc->ProceedOnFixedUpdate(sky::Time::deltaTime());
}

void TrafficDriver::Drive(float dt) {
    Klaxon();
    // An expired countdown frees the road; one that ran out exactly on 0 does too.
    if (stayTimeout < 0.0f || (stayTimeout == 0.0f && roadBlocked)) {
        stayTimeout = 0.0f;
        roadBlocked = false;
    } else if (stayTimeout > 0.0f) {
        stayTimeout -= dt;
    }
    sky::RigidBody* rb = RootBody.Get();
    if (!rb) return;
    TrafficManager* traffic = TrafficManager::Find();
    const sky::Transform& body = rb->transform();
    const sky::Vector3 position = rb->position();
    if (traffic && m_Map && fromPoint && toPoint && sky::Vec3::Distance(position, target) < 3.0f) {
        // The route has to advance first, because the new target is worked out from the updated
        // points and lane.
        traffic->GetNextRoute(*m_Map, fromPoint, toPoint, line);
        traffic->CalcTargetPoint(*m_Map, *fromPoint, *toPoint, line, startLine, target);
    }
    const sky::Vector3 lane = sky::Vec3::Normalized(target - startLine);
    sky::Vector3 toTarget = sky::Vec3::Normalized(target - position);
    // The cosine of the angle between heading and target: 1 when facing it, 0 when side on. It
    // scales the desired speed below, so the car slows for turns.
    float m = sky::Vec3::Dot(toTarget, body.forward());
    // Measured across the road: the lane points ride above the road, the body's origin sits on it.
    const sky::Vector3 flat{1.0f, 0.0f, 1.0f};
    const sky::Vector3 segment = (target - startLine) * flat;
    const float segmentLength = sky::Vec3::Magnitude(segment);
    // The cross product's length divided by the segment's is the distance from the lane line. For
    // a lane from (0, 0) to (0, 10) and a car at (2, 4), that is 20 / 10 = 2. A segment without
    // length counts as no offset.
    const float offset =
        segmentLength > 0.0f
            ? sky::Vec3::Magnitude(sky::Vec3::Cross(segment, (target - position) * flat)) / segmentLength
            : 0.0f;
    const float lineSize = traffic ? traffic->RoadLineSize : 3.0f;
    offLine = offset > lineSize * LineFollowAccuracy;
    if (offLine) {
        const sky::Vector3 normal = sky::Vec3::Cross(lane, sky::Vec3::up);
        // The normal enters twice, so its sign cancels out: the pull strengthens the sideways part
        // toward the lane from either side.
        toTarget =
            sky::Vec3::Normalized(toTarget + normal * ReturnToLineSpeed * sky::Vec3::Dot(normal, toTarget));
        m *= 0.5f;
    }
    speed = body.InverseTransformDirection(rb->velocity()).z;
    const float cruise = CalcCurrentCruiseVel();
    // MinSpeedValue keeps the car creeping even when it faces away from the target, unless the
    // cruise speed itself is 0.
    desiredSpeed = std::max(std::abs(m), MinSpeedValue) * cruise;
    const float difference = desiredSpeed - speed;
    // Full power, full reverse or none: within SpeedAccuracy of the desired speed the car coasts,
    // which avoids constant switching.
    throttle = difference > SpeedAccuracy ? 1.0f : (difference < -SpeedAccuracy ? -1.0f : 0.0f);
    // Throttle against the direction of travel counts as braking and uses its own force build-up,
    // which starts again from 0 each time.
    braking = Sign(speed) * Sign(throttle) < 0.0f;
    if (cruise != 0.0f)
        accelerationImitation += (1.0f - accelerationImitation) * Clamp01(dt * AccelerationImitationRate);
    else
        accelerationImitation = 0.0f;
    if (braking)
        onBrakeForceMultiplier +=
            (OnBrakeForceMultiplier - onBrakeForceMultiplier) * Clamp01(dt * OnBrakeForceRate);
    else
        onBrakeForceMultiplier = 0.0f;
    ProceedEnginePitchSound();

    const float pull = braking ? onBrakeForceMultiplier : accelerationImitation;
    rb->AddRelativeForce(sky::Vec3::forward * throttle * static_cast<float>(pullForce) * dt * pull);
    if (!wheels.empty()) {
        // The torque is shared evenly among the wheels, on top of the force applied to the body
        // above.
        const float torque = accelerationImitation * dt * throttle * static_cast<float>(engineTorque) /
                             static_cast<float>(wheels.size());
        for (const auto& ref : wheels)
            if (sky::WheelCollider* wheel = ref.Get()) wheel->motorTorque = torque;
    }
    steer = body.InverseTransformDirection(toTarget).x;
    // The sign of the speed flips the turn when the car rolls backwards.
    rb->AddRelativeTorque(sky::Vec3::up * Sign(speed) * steer * static_cast<float>(rotateForce) * dt);
    DrivableVehicle* vehicle = drivableVehicle.Get();
    if (::SteeringWheels* steered = steeringWheels.Get()) {
        // Less lock the faster the car goes; none from 1.2 times its top speed on, never inverted.
        const float top = vehicle->MaxSpeed * 1.2f * Utils::KmhToMsec;
        // With a top speed of 100 km/h the limit is 120; at 60 km/h k is 0.5, so a wanted angle of
        // 15 degrees becomes 7.5.
        const float k = top > 0.0f ? std::max(0.0f, 1.0f - std::abs(speed) / top) : 0.0f;
        const float angle = steer * static_cast<float>(steerMaxAngle);
        vehicle->SteerStabilization(angle * k);
        for (const auto& ref : steered->Wheels)
            if (sky::WheelCollider* wheel = ref.Get()) wheel->steerAngle = k * angle;
    }
    vehicle->ApplyStabilization(dt * StabilizationForce);
}

void TrafficDriver::SlowUpdate() {
    if (sky::BoxCollider* box = trigger.Get()) {
        sky::Vector3 size = box->size();
        sky::Vector3 center = box->center();
        // A faster car looks further ahead, and a standing one still keeps MinTriggerSize. Half
        // the length as the centre puts the near face at the driver's origin.
        size.z = std::max(std::abs(speed) * CollideTriggerSpeedCoef, MinTriggerSize);
        center.z = size.z * 0.5f;
        box->SetSize(size);
        box->SetCenter(center);
    }
    sky::RigidBody* rb = RootBody.Get();
    if (!rb || !SectorManager::HasInstance()) return;
    const SectorManager& sectors = SectorManager::Instance();
    const sky::Vector3 position = rb->position();
    if (sectors.IsInActiveSector(position)) return;
    // For its first two seconds a car outside the active sectors is kept if its starting road
    // point lies inside one.
    if (sky::Time::timeSinceLevelLoad() <= initTime + 2.0f && sectors.IsInActiveSector(initPoint)) return;
    const CameraManager* camera = CameraManager::Instance();
    // A car in view is kept, so none vanishes before the player's eyes; the next slow update
    // checks again.
    if (camera && camera->IsInCameraFrustrum(position)) return;
    DestroyVehicle();
}
