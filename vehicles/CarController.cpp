/*
 * Drives one car from Init to DeInit. Init gathers the wheels and clips of the body and derives
 * the speed step between gears, which the shifting, pitch and brake sound code all measure
 * against. Each FixedUpdate then works in a fixed order: it measures speed, decides whether the
 * car is braking, updates lights and brake sound, shifts gears, sets the engine pitch and lastly
 * applies forces, because each step reads fields written by the ones before. DeInit stops the car
 * at once but may wait for the door animation before the base teardown, and a serial number lets a
 * newer drive or a disable cancel that wait.
 */
#include "vehicles/CarController.h"

#include "character/Player.h"
#include "character/StatsManager.h"
#include "controls/Controls.h"
#include "foundation/PointSoundManager.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/SteeringWheels.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <cmath>

namespace {

void ResolveLayer(int& slot, const char* name) {
    // Only an unresolved slot is looked up, so a lookup that gives -1 is tried again by the next
    // Awake.
    if (slot == -1) slot = sky::LayerMask::NameToLayer(name);
}

constexpr float kShiftThrottle = 0.2f;  // least throttle that shifts
constexpr float kShiftSpeed = 0.1f;     // km/h: below this nothing shifts
constexpr float kPitchThrottle = 0.1f;  // least throttle that drives the pitch
constexpr float kPitchGlideRate = 5.0f; // per second
// Once a gliding pitch is this close to its target, it follows the target directly.
constexpr float kPitchSettled = 0.01f;
constexpr float kScratchTangent = 0.00001f;
constexpr float kSparkLife = 1.0f; // s

// x / S, or 0 for a car whose top speed (and so every gear's span) is 0.
float PerGear(float x, float S) {
    return S > 0.0f ? x / S : 0.0f;
}

} // namespace

void CarController::Awake() {
    ResolveLayer(chatacterLayerNumber, "Character");
    ResolveLayer(smallDynamicLayerNumber, "SmallDynamic");
    ResolveLayer(terrainLayerNumber, "Terrain");
    ResolveLayer(staticObjectLayerNumber, "SimpleStaticObject");
    ResolveLayer(complexStaticObjectLayerNumber, "ComplexStaticObject");
    ResolveLayer(bigDynamicLayerNumber, "BigDynamic");
    ResolveLayer(defaultLayerNumber, "Default");
}

// ---------------------------------------------------------------- taking and leaving

void CarController::Init(::DrivableVehicle* vehicle) {
    VehicleController::Init(vehicle);
    // DelayedDeInit compares its serial after waiting: an exit started as 4 finds 5 here and
    // quits.
    ++exitSerial; // an earlier exit still waiting has nothing left to finish
    deInitAction = nullptr;
    wheels.clear();
    steerWheels.clear();
    sky::RigidBody* rb = MainRigidbody.Get();
    sky::SceneObject* under = rb ? rb->sceneObject() : vehicle->sceneObject();
    for (sky::WheelCollider* wheel : under->GetComponentsInChildren<sky::WheelCollider>(true)) {
        wheels.emplace_back(wheel);
        // Releases the brake that StopVehicle or Drowning left on the wheels in an earlier drive.
        wheel->brakeTorque = 0.0f;
    }
    if (auto* steering = under->GetComponentInChildren<SteeringWheels>(true)) steerWheels = steering->Wheels;

    carSpecific = dynamic_cast<CarSpecific*>(VehicleSpecific.Get());
    vehicleStatus = vehicle->GetVehicleStatus();
    // Cleared first, so a body without a sound template doesn't keep the set of the previous one.
    vehicleSound = nullptr;
    if (CarSpecific* car = carSpecific.Get()) {
        // The sound set lives on a template every body of the model shares: later drives start with these
        // clips too.
        if (!vehicle->SoundsPrefab.empty())
            vehicleSound = TemplateComponent<VehicleSound>(vehicle->SoundsPrefab);
        if (vehicleSound) {
            if (!car->EngineSounds.empty()) vehicleSound->EngineSounds = car->EngineSounds;
            if (car->GearShiftSound) vehicleSound->GearShiftSound = car->GearShiftSound;
        }
        if (car->BrakeSound)
            if (sky::AudioSource* brake = BrakeAudioSource.Get()) {
                brake->clip = car->BrakeSound;
                brake->loop = true;
            }
        if (sky::AudioSource* engine = EngineAudioSource.Get()) engine->pitch = StartPitch;
    }

    // The gear step is fixed here for the whole drive, while FixedUpdate works out the top speed
    // anew each step. For M = 100 km/h the step is (100 - 30) / 5 = 14 km/h, and the pause between
    // shifts is 100 / (14 × 6), about 1.19.
    const float M = CalcMaxSpeed(false);
    speedToNextGear = (M - lastGearOverallPercentage * M) / 5.0f;
    // M / (S × 6) is the same for every positive M; a top speed of 0 takes that value too.
    const float perGears = speedToNextGear * static_cast<float>(GearsCount);
    shiftGearTimeOut =
        perGears > 0.0f ? M / perGears
                        : 1.0f / ((1.0f - lastGearOverallPercentage) / 5.0f * static_cast<float>(GearsCount));
    inited = true;
}

void CarController::Animate(::DrivableVehicle* vehicle) {
    CarSpecific* car = carSpecific.Get();
    sky::Animator* animator = car ? car->CarAnimator.Get() : nullptr;
    if (!animator || !vehicle || !vehicle->AnimateGetInOut) return;
    // Getting in and getting out fire the same door trigger, so this bool is what tells them
    // apart; DeInit sets it to false.
    animator->SetBool(CarSpecific::EnterInCarAnimatorBool, true);
    animator->SetTrigger(CarSpecific::LeftDoorOpenTrigger); // the hero always gets in on the left
}

void CarController::DeInit(std::function<void()> callbackAfterDeInit) {
    // Has to come before the wheel list is cleared, since StopVehicle brakes the wheels through
    // that list.
    StopVehicle(false);
    if (sky::AudioSource* engine = EngineAudioSource.Get()) engine->Stop();
    // From here Update and FixedUpdate no longer drive the car, even while the exit animation is
    // still running.
    IsInitialized = false;
    wheels.clear();
    steerWheels.clear();
    engineEnabled = true;
    CarSpecific* car = carSpecific.Get();
    sky::Animator* animator = car ? car->CarAnimator.Get() : nullptr;
    ::DrivableVehicle* vehicle = DrivableVehicle.Get();
    if (animator && vehicle && vehicle->AnimateGetInOut) {
        animator->SetBool(CarSpecific::EnterInCarAnimatorBool, false);
        animator->SetTrigger(CarSpecific::LeftDoorOpenTrigger);
        deInitAction = std::move(callbackAfterDeInit);
        // The callback is kept in deInitAction until the wait ends. Raising the serial in the same
        // step gives this exit its own number and cancels any earlier one.
        StartRoutine(DelayedDeInit(car->GetOutAnimationTime, ++exitSerial));
    } else {
        VehicleController::DeInit(std::move(callbackAfterDeInit));
    }
    inited = false;
}

sky::Routine CarController::DelayedDeInit(float time, unsigned serial) {
    co_await sky::Wait::Seconds(time);
    // Init, OnDisable or a later DeInit raised the serial during the wait, so this exit is no
    // longer the current one and must not tear anything down.
    if (serial != exitSerial) co_return;
    // Taken out of the member before the base teardown, so the callback survives if that teardown
    // leads back into Init or OnDisable, which both clear the member.
    std::function<void()> action = std::move(deInitAction);
    deInitAction = nullptr;
    VehicleController::DeInit(std::move(action));
}

void CarController::OnDisable() {
    // Going back to the pool in the middle of an exit: the body has handed the car data back already.
    ++exitSerial;
    deInitAction = nullptr;
}

void CarController::StopVehicle(bool inMoment) {
    sky::RigidBody* rb = MainRigidbody.Get();
    // Without inMoment the car keeps its velocity and is slowed only by wheel brakes and friction.
    if (inMoment && rb) rb->SetVelocity(sky::Vec3::zero);
    for (const auto& wheel : wheels)
        if (wheel) wheel->brakeTorque = BrakeTorque;
    if (::VehicleStatus* status = vehicleStatus.Get())
        if (auto* collider = status->GetComponent<sky::Collider>())
            collider->SetMaterial(standartFrictionMaterial);
}

void CarController::Drowning() {
    // Ignored before Init and after DeInit, as the stop has then been handled or there is nothing
    // to stop.
    if (!inited) return;
    VehicleController::Drowning();
    if (sky::AudioSource* engine = EngineAudioSource.Get()) engine->Stop();
    for (const auto& wheel : wheels)
        if (wheel) wheel->brakeTorque = BrakeTorque;
}

bool CarController::EnabledToExit() const {
    // One grounded wheel is enough, unlike OnGround, which needs them all. With no wheels, as
    // after DeInit, the answer is false, whereas OnGround gives true.
    for (const auto& wheel : wheels)
        if (wheel && wheel->isGrounded()) return true;
    return false;
}

// ---------------------------------------------------------------- driving

float CarController::StatMultiplier(StatsList stat) const {
    // The driving hero's own stats come first; the shared StatsManager is used only when no player
    // is set.
    if (const ::Player* hero = player.Get()) return hero->stats.GetPlayerStat(stat);
    if (const StatsManager* stats = StatsManager::Instance()) return stats->GetPlayerStat(stat);
    return 1.0f; // nobody's upgrades apply
}

float CarController::CalcMaxSpeed(bool half) const {
    const ::DrivableVehicle* vehicle = DrivableVehicle.Get();
    const float top = vehicle ? vehicle->MaxSpeed : 0.0f;
    return (half ? top * 0.5f : top) * StatMultiplier(StatsList::DrivingMaxSpeed);
}

float CarController::CalcSpeedKmh() const {
    const sky::RigidBody* rb = MainRigidbody.Get();
    // Only the part of the velocity along the car's nose counts: 10 m/s straight ahead gives 36,
    // the same in reverse gives -36, and a pure sideways slide gives 0.
    return rb ? sky::Vec3::Dot(rb->velocity(), rb->transform().forward()) * 3.6f : 0.0f;
}

bool CarController::OnGround() const {
    for (const auto& wheel : wheels)
        if (wheel && !wheel->isGrounded()) return false;
    return true;
}

void CarController::Update() {
    if (!IsInitialized) return;
    const float steer = SteerMaxAngle * Controls::GetAxis(SteerAxeName);
    for (const auto& wheel : steerWheels)
        if (wheel) wheel->steerAngle = steer;
}

void CarController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!IsInitialized) {
        // Stops the brake sound once after the drive has ended; clearing isBraking keeps later
        // steps from doing it again.
        if (isBraking)
            if (sky::AudioSource* brake = BrakeAudioSource.Get()) {
                isBraking = false;
                brake->Stop();
            }
        return;
    }
    const float dt = sky::Time::deltaTime();
    speed = CalcSpeedKmh();
    const float t = Controls::GetAxis(ThrottleAxeName);
    const float s = Controls::GetAxis(SteerAxeName);
    // Braking means the throttle points against the motion. Truncation turns speeds under 1 km/h
    // into 0, so pulling back at 0.8 km/h starts reversing instead of braking. The raw axis is
    // used, so braking is still detected with the engine disabled.
    isBraking = t * std::trunc(speed) < 0.0f;
    BrakeEffect();
    const float throttle = engineEnabled ? t : 0.0f;
    ShiftGears(throttle);
    ProceedEnginePitchSound(throttle);

    sky::RigidBody* rb = MainRigidbody.Get();
    if (!rb) return;
    const float M = CalcMaxSpeed(speed < 0.0f);
    // Throttle against the motion gets through even above the speed limit, so a car that is too
    // fast can still be slowed by its driver.
    const bool opposing = (throttle < 0.0f && speed > 0.0f) || (throttle > 0.0f && speed < 0.0f);
    if (std::abs(speed) < M || opposing) {
        if (OnGround()) {
            const ::DrivableVehicle* vehicle = DrivableVehicle.Get();
            const float acceleration = vehicle ? vehicle->Acceleration : 1.0f;
            rb->AddRelativeForce({0.0f, 0.0f,
                                  throttle * PullForce * dt * gearEffect * acceleration *
                                      StatMultiplier(StatsList::CarAcceleration)});
        }
        // The torque is shared out over the wheels: full throttle with dt = 0.02 and four wheels
        // gives 30000 × 0.02 / 4 = 150 each. The empty check avoids dividing by zero.
        const float motor =
            wheels.empty() ? 0.0f : throttle * EngineTorque * dt / static_cast<float>(wheels.size());
        for (const auto& ref : wheels) {
            sky::WheelCollider* wheel = ref.Get();
            if (!wheel) continue;
            wheel->motorTorque = isBraking ? 0.0f : motor;
            wheel->brakeTorque = isBraking ? PullForce : 0.0f;
        }
    }
    // In reverse the torque changes sign, so the car turns the way its steered wheels point.
    const float r = speed >= 0.0f ? 1.0f : -1.0f;
    rb->AddRelativeTorque({0.0f, r * s * RotateForce * dt, 0.0f});
    if (::DrivableVehicle* vehicle = DrivableVehicle.Get())
        vehicle->ApplyStabilization(sky::Time::fixedDeltaTime() * StabilizationForce);
}

void CarController::ShiftGears(float t) {
    const float dt = sky::Time::deltaTime();
    shiftGearTimer -= dt;
    // The timer runs down even without throttle, but until it expires neither the gear nor
    // gearEffect changes. The half pull set by an upshift therefore lasts through the whole pause
    // before it recovers.
    if (shiftGearTimer > 0.0f || std::abs(t) < kShiftThrottle || std::abs(speed) < kShiftSpeed) return;
    const float S = speedToNextGear;
    const int g = currGear;
    // Rate at which gearEffect returns to 1, lower in high gears and near the top of a gear's
    // span. With S = 14, gear 3 and 35 km/h: 1 - 0.5 × (3/6 + 7/14) = 0.5 per second.
    float k = 1.0f - 0.5f * (static_cast<float>(g) / static_cast<float>(GearsCount) +
                             PerGear(speed - S * static_cast<float>(g - 1), S));
    // Standing or reversing drops straight to gear 0; neither shift below can then apply in the
    // same step.
    if (speed <= 0.0f && g != 0) {
        currGear = 0;
        shiftGearTimer = shiftGearTimeOut;
        k = 1.0f;
    }
    // With S = 14, gear 2 goes up to 3 above 28 km/h, and gear 3 goes back down only below 21.
    // This half-step gap keeps the gears from flickering around a threshold.
    if (speed > S && currGear <= GearsCount - 1 && speed > S * static_cast<float>(currGear)) {
        ++currGear;
        gearEffect = 0.5f;
        shiftGearTimer = shiftGearTimeOut;
    } else if (currGear >= 2 && speed + 0.5f * S < S * static_cast<float>(currGear - 1)) {
        --currGear;
        shiftGearTimer = shiftGearTimeOut;
    }
    // The factor is capped at 1 so a long step can't overshoot, and the absolute value keeps
    // gearEffect moving towards 1 when k is negative.
    gearEffect += (1.0f - gearEffect) * std::min(std::abs(k) * dt, 1.0f);
}

void CarController::ProceedEnginePitchSound(float t) {
    sky::AudioSource* engine = EngineAudioSource.Get();
    const CarSpecific* car = carSpecific.Get();
    if (!MainRigidbody || !engine || !car) return;
    const float dt = sky::Time::deltaTime();
    // Trails the real speed, so the pitch doesn't jump with every jolt.
    averageSpeed += (speed - averageSpeed) * std::min(dt, 1.0f);
    const float S = speedToNextGear;
    const float p = car->PitchOffset;
    float low, high, target;
    if (currGear >= 2) {
        low = p + 0.45f;
        high = p + 2.0f;
        // With S = 14, gear 3, an average of 42 km/h and no offset this gives 42 / 3 / 14 = 1.0. A
        // higher gear at the same speed sounds lower.
        target = p + PerGear(averageSpeed / static_cast<float>(currGear), S);
    } else {
        low = p + 0.4f;
        high = p + 1.5f;
        target = low + (PerGear(std::abs(averageSpeed), S) + p) * low;
    }
    if (std::abs(t) >= kPitchThrottle) ProceedEngineSound(currGear);
    const float glide = std::min(kPitchGlideRate * dt, 1.0f);
    float pitch = engine->pitch;
    if (isBraking || std::abs(t) < kPitchThrottle) {
        // Remembers that the pitch has sunk, so that when the throttle returns it glides back up
        // to the target instead of jumping there.
        reducePitch = true;
        pitch += (low - pitch) * glide;
    } else if (reducePitch) {
        pitch = std::clamp(pitch + (target - pitch) * glide, low, high);
        if (std::abs(pitch - target) <= kPitchSettled) reducePitch = false;
    } else if (OnGround()) {
        pitch = std::clamp(target, low, high);
    } else {
        // With a wheel off the ground the pitch drifts to half the upper limit, whatever the
        // speed.
        pitch += (high / 2.0f - pitch) * std::min(high * dt, 1.0f);
    }
    engine->pitch = pitch;
}

void CarController::ProceedEngineSound(int gear) {
    sky::AudioSource* engine = EngineAudioSource.Get();
    if (!engine || !vehicleSound || vehicleSound->EngineSounds.empty()) return;
    const auto& clips = vehicleSound->EngineSounds;
    // Clamping lets a set with fewer clips than gears reuse its last clip for the higher ones.
    const auto& clip = clips[static_cast<size_t>(std::clamp(gear, 0, static_cast<int>(clips.size()) - 1))];
    if (engine->clip != clip) {
        if (vehicleSound->GearShiftSound)
            if (PointSoundManager* sounds = PointSoundManager::Instance())
                sounds->PlaySoundAtPoint(transform().position(), vehicleSound->GearShiftSound, 1.0f);
        engine->clip = clip;
    }
    if (!engine->isPlaying()) engine->Play();
}

void CarController::BrakeEffect() {
    const CarSpecific* car = carSpecific.Get();
    // A car without tail-lights also gets no brake sound handling from here on.
    if (!car || car->Taillights.empty()) return;
    if (sky::AudioSource* brake = BrakeAudioSource.Get()) {
        if (isBraking != brake->isPlaying()) {
            // The sound starts only above one gear step, but once playing it goes on below that
            // speed until braking ends or a wheel leaves the ground.
            if (std::abs(speed) > speedToNextGear && isBraking)
                brake->Play();
            else
                brake->Stop();
        }
        if (!OnGround()) brake->Stop();
    }
    sky::SceneObject* first = car->Taillights.front().Get();
    // The first light stands for all of them, so the list is walked only when the braking state
    // changes.
    if (first && first->activeSelf() != isBraking)
        for (const auto& light : car->Taillights)
            if (light) light->SetActive(isBraking);
}

void CarController::Particles(const sky::Collision& collision) {
    if (collision.contacts.empty() || ScratchParticles.empty() || !PoolManager::HasInstance()) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    const sky::Vector3 n = contact.normal;
    const sky::Vector3 v = collision.relativeVelocity;
    // For a unit normal this is the velocity with its part along the normal removed, so it points
    // along the surface.
    const sky::Vector3 along = sky::Vec3::Cross(sky::Vec3::Cross(n, v), n);
    const float length = sky::Vec3::Magnitude(along);
    const sky::Vector3 u = length > kScratchTangent ? along / length : sky::Vec3::zero;
    const sky::Vector3 vHat = sky::Vec3::Normalized(v);
    // Sparks need more than 3 m/s along the surface and a shallow angle. With an upward normal,
    // (4, -3, 0) passes with 4 / 5 = 0.8, while (4, -5, 0) fails with about 0.62. A head-on hit
    // has a zero u and fails the first test.
    if (std::abs(sky::Vec3::Dot(u, v)) <= minScratchVelocity ||
        sky::Vec3::Dot(u, vHat) <= normalizedImpactAngle)
        return;
    PoolManager& pool = PoolManager::Instance();
    sky::SceneObject* spark =
        pool.GetFromPool(ScratchParticles, contact.point, sky::Quat::LookRotation(u + v));
    if (spark) pool.ReturnToPoolWithDelay(spark, kSparkLife);
}
