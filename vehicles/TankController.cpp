/*
 * Drives a tank by giving its two rows of wheels different torque, and moves tracks, sound and
 * dust to match. Init copies the wheels and track parts from the body and takes effects from the
 * pool; DeInit, OnDisable and DisableEngine give them back. A physics step applies torque and
 * brakes before it reads the controls, so the drive follows the input of the step before. Update
 * sets wheels and track bones on the ground and sums the turning angles that Gears and the track
 * textures use. Both need inited, and the physics step needs engineEnabled as well.
 */
#include "vehicles/TankController.h"

#include "character/Player.h"
#include "character/StatsManager.h"
#include "controls/Controls.h"
#include "foundation/PoolManager.h"
#include "foundation/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/DrivableTank.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kYawAssistLimit = 1.0f; // rad/s of yaw under which the steer acceleration helps
constexpr float kInputDeadZone = 0.1f;
constexpr float kSoundGlideRate = 2.0f; // fraction per second

// The driver's own stat comes first, then the shared stats, then 1, which leaves the vehicle's
// value unchanged.
float StatMultiplier(const Player* hero, StatsList stat) {
    if (hero) return hero->stats.GetPlayerStat(stat);
    if (const StatsManager* stats = StatsManager::Instance()) return stats->GetPlayerStat(stat);
    return 1.0f;
}

// A missing wheel counts as standing still, so callers may ask for a fixed index in a short row.
float Rpm(const std::vector<sky::Ref<sky::WheelCollider>>& wheels, size_t i) {
    return i < wheels.size() && wheels[i] ? wheels[i]->rpm() : 0.0f;
}

bool Grounded(const std::vector<sky::Ref<sky::WheelCollider>>& wheels, size_t i) {
    return i < wheels.size() && wheels[i] && wheels[i]->isGrounded();
}

// The element in the middle of the row, not the median: of five wheels it is the third. One
// wheel's angle speaks for its whole side, so gears and track turn together.
float Middle(const std::vector<float>& values) {
    return values.empty() ? 0.0f : values[values.size() / 2];
}

// Called every physics step, so it acts on a change and doesn't restart an effect that is already
// playing.
void SetPlaying(sky::ParticleSystem* effect, bool play) {
    if (!effect) return;
    if (play && !effect->isPlaying()) effect->Play();
    if (!play && effect->isPlaying()) effect->Stop();
}

sky::ParticleSystem* TakeEffect(const std::string& name) {
    if (name.empty() || !PoolManager::HasInstance()) return nullptr;
    return PoolManager::Instance().GetFromPool<sky::ParticleSystem>(name);
}

// The effect is stopped before it goes back, so the pool doesn't get it while it is still
// emitting. The slot ends up empty even without a pool, and a second call does nothing.
void GiveBack(sky::Ref<sky::ParticleSystem>& effect) {
    if (sky::ParticleSystem* e = effect.Get()) {
        e->Stop();
        if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(e);
    }
    effect.Reset();
}

void ScrollTrack(sky::Renderer* track, float offset) {
    if (!track) return;
    if (auto material = track->material()) {
        // Both maps take the same offset, or the relief would slide across the track's picture.
        material->SetTextureOffset("_MainTex", {offset, 0.0f});
        material->SetTextureOffset("_BumpMap", {offset, 0.0f});
    }
}

} // namespace

// ---------------------------------------------------------------- taking and leaving

void TankController::Init(::DrivableVehicle* vehicle) {
    // DeInit leaves this false, and a controller used again would skip its physics steps without
    // it.
    engineEnabled = true;
    VehicleController::Init(vehicle);

    SoundManager& sound = SoundManager::instance();
    currentVolume = sound.GetSoundValue();
    // A controller can be initialised again for another drive; the flag keeps the handler from
    // being added twice.
    if (!listening) {
        // The announced volume is the volume to use (0 while game sound is muted).
        sound.GameSoundChanged.Add(this, [this](float value) { currentVolume = value; });
        listening = true;
    }
    StartEngineLoop();

    if (auto* tank = dynamic_cast<DrivableTank*>(vehicle)) {
        WheelTransformLeft = tank->WheelTransformLeft;
        WheelTransformsRight = tank->WheelTransformsRight;
        WheelCollidersLeft = tank->WheelCollidersLeft;
        WheelCollidersRight = tank->WheelCollidersRight;
        UselessGearTransformsLeft = tank->UselessGearTransformsLeft;
        UselessGearTransformsRight = tank->UselessGearTransformsRight;
        TrackBoneTransformsLeft = tank->TrackBoneTransformsLeft;
        TrackBoneTransformsRight = tank->TrackBoneTransformsRight;
        TrackObjectLeft = tank->TrackObjectLeft;
        TrackObjectRight = tank->TrackObjectRight;
        ExhaustGasPoint = tank->ExhaustGasPoint;
    }
    // The speed above which Engine cuts the torque: a vehicle's 40 with a multiplier of 1.1 gives
    // 44.
    MaxSpeed = vehicle->MaxSpeed * StatMultiplier(player.Get(), StatsList::DrivingMaxSpeed);

    // Left row first, then right. Index 0 is therefore the first left wheel when there is one, and
    // its rpm decides on braking and reversing.
    allWheelColliders = WheelCollidersLeft;
    allWheelColliders.insert(allWheelColliders.end(), WheelCollidersRight.begin(), WheelCollidersRight.end());
    // Takes off the parking brake that DeInit leaves on the wheels.
    for (const auto& wheel : allWheelColliders)
        if (wheel) wheel->brakeTorque = 0.0f;
    // Needs the exhaust point and the full wheel list, so it comes after both are set.
    TakeEffects();

    if (sky::RigidBody* rb = MainRigidbody.Get()) rb->SetMaxAngularVelocity(MaxAngularVelocity);
    // One angle for each wheel, from zero; assign also fits the lists to a body with another
    // number of wheels.
    rotationValueLeft.assign(WheelCollidersLeft.size(), 0.0f);
    rotationValueRight.assign(WheelCollidersRight.size(), 0.0f);
    reversing = false;
    speed = acceleration = lastVelocity = 0.0f;
    motorInput = steerInput = 0.0f;
    engineRPM = MinEngineRPM;
    // Set last, so the steps and frames that check it find the wheels and angles ready.
    inited = true;
}

void TankController::DeInit(std::function<void()> callbackAfterDeInit) {
    engineEnabled = false;
    inited = false;
    // A copy, so the parking brake below reaches these wheels whatever the base call does to the
    // member.
    const auto wheels = allWheelColliders;
    VehicleController::DeInit(std::move(callbackAfterDeInit));
    StopEngineLoop();
    ReturnEffects();
    for (const auto& wheel : wheels)
        if (wheel) wheel->brakeTorque = BrakeTorque * DeInitBrakeMultipler; // the empty tank stands still
}

void TankController::OnDisable() {
    // Sent back with its body while driven: the effects on the body go back too.
    inited = false;
    StopEngineLoop();
    ReturnEffects();
}

void TankController::EnableEngine() {
    // A running engine is left alone, so its loop and effects don't start over.
    if (engineEnabled) return;
    VehicleController::EnableEngine();
    if (!inited) return;
    // Fresh effects and engine loop: the ones of the stopped engine went back to the pool.
    TakeEffects();
    StartEngineLoop();
}

void TankController::DisableEngine() {
    VehicleController::DisableEngine();
    // The steps stop with the engine, so nothing else would take the last drive off the tracks.
    for (const auto& wheel : allWheelColliders)
        if (wheel) wheel->motorTorque = 0.0f;
    ReturnEffects();
    StopEngineLoop();
}

void TankController::Drowning() {
    DisableEngine();
    // Comes after DisableEngine, which leaves the brakes alone. With the physics steps stopped,
    // Braking doesn't release them again.
    for (const auto& wheel : allWheelColliders)
        if (wheel) wheel->brakeTorque = BrakeTorque;
}

void TankController::StartEngineLoop() {
    sky::AudioSource* engine = EngineRunningAudioSource.Get();
    if (!engine) return;
    engine->clip = EngineRunningAudioClip;
    engine->loop = true;
    engine->volume = currentVolume;
    if (engine->clip) engine->Play();
}

void TankController::StopEngineLoop() {
    if (sky::AudioSource* engine = EngineRunningAudioSource.Get()) engine->Stop();
}

void TankController::TakeEffects() {
    // Gives back what is still held, so a repeated call neither loses effects on the body nor
    // makes wheelParticles longer than the wheel list.
    ReturnEffects();
    if (sky::SceneObject* point = ExhaustGasPoint.Get()) {
        for (auto [name, slot] : {std::pair{&HeavyExhaustGas, &initedHeavyExhaustGas},
                                  std::pair{&NormalExhaustGas, &initedNormalExhaustGas}}) {
            sky::ParticleSystem* effect = TakeEffect(*name);
            if (!effect) continue;
            effect->sceneObject()->SetParent(point, false);
            effect->transform().SetLocalPosition(sky::Vec3::zero);
            effect->transform().SetLocalRotation(sky::Quat::Identity());
            *slot = effect;
        }
    }
    if (WheelSlipPrefab.empty()) return;
    const sky::RigidBody* rb = MainRigidbody.Get();
    for (const auto& wheel : allWheelColliders) {
        if (!wheel) {
            // An empty place keeps wheelParticles in step with allWheelColliders, as Effects uses
            // one index for both.
            wheelParticles.emplace_back(nullptr);
            continue;
        }
        sky::ParticleSystem* dust = TakeEffect(WheelSlipPrefab);
        if (dust) {
            // Set in world space and then parented with that pose kept, so the dust lines up with
            // the hull instead of the wheel's own rotation.
            dust->transform().SetPosition(wheel->transform().position());
            dust->transform().SetRotation(rb ? rb->transform().rotation() : wheel->transform().rotation());
            dust->sceneObject()->SetParent(wheel->sceneObject(), true);
        }
        wheelParticles.emplace_back(dust);
    }
}

void TankController::ReturnEffects() {
    GiveBack(initedNormalExhaustGas);
    GiveBack(initedHeavyExhaustGas);
    for (auto& dust : wheelParticles)
        GiveBack(dust);
    wheelParticles.clear();
}

// ---------------------------------------------------------------- the physics step

float TankController::SideTorque(float c, bool grounded, float wheelRpm) const {
    // In reverse both sides pull alike, with no share for steering and no ground check. motorInput
    // is below zero here, which turns the torque backwards.
    if (reversing) return speed < ReverseMaxSpeed ? motorInput * EngineTorque : 0.0f;
    // A wheel in the air or already at its rpm limit gets no torque, so it doesn't spin up
    // further.
    if (!grounded || std::abs(wheelRpm) >= MaxWheelRpm) return 0.0f;
    // Throttle plus steering, with c giving the side: 1 left, -1 right. Throttle 1 and steer 1
    // give the left side 2, cut to 1, and the right side 0, so the tank curves. With no throttle
    // they give 1 and -1 and it turns on the spot. A throttle below zero counts as 0 here and is
    // left to the brakes.
    const float drive =
        std::clamp(std::clamp(motorInput, 0.0f, 1.0f) + std::clamp(steerInput * c, -1.0f, 1.0f), -1.0f, 1.0f);
    return drive * EngineTorque * EngineTorqueCurve.Evaluate(speed);
}

// Pulling back while the wheel still rolls forward brakes in proportion: -0.5 gives half of
// BrakeTorque. A forward throttle releases the wheels. With no throttle a slow tank gets a light
// brake, which steering lifts so that it can turn on the spot.
float TankController::WheelBrake(float throttle, float steer, float firstWheelRpm) const {
    if (throttle != 0.0f)
        return throttle < -kInputDeadZone && firstWheelRpm > MinSpeedToHardBrake
                   ? BrakeTorque * std::abs(throttle)
                   : 0.0f;
    return speed < SmoothBrakeSpeed && std::abs(steer) < kInputDeadZone
               ? BrakeTorque / SmoothBrakeTorqueReducer
               : 0.0f;
}

void TankController::FixedUpdate() {
    VehicleController::FixedUpdate();
    if (!inited || !engineEnabled) return;
    const float dt = sky::Time::fixedDeltaTime();
    Gears();
    Engine();
    Braking();
    // Sound and effects below use these fresh values. Init zeroes the inputs, so the first step's
    // torque has no throttle or steering in it.
    ReadInputs(dt);
    EngineSound(dt);
    Effects();
}

void TankController::Gears() {
    auto turn = [](const std::vector<sky::Ref<sky::SceneObject>>& gears,
                   const std::vector<sky::Ref<sky::WheelCollider>>& colliders,
                   const std::vector<float>& rotation) {
        // The gears take position in the row and steering from their own collider but the spin of
        // the middle wheel, so a side turns as one.
        const float spin = Middle(rotation);
        for (size_t i = 0; i < gears.size() && i < colliders.size(); ++i)
            if (gears[i] && colliders[i])
                gears[i]->transform().SetRotation(colliders[i]->transform().rotation() *
                                                  sky::Quat::Euler(spin, colliders[i]->steerAngle, 0.0f));
    };
    turn(UselessGearTransformsLeft, WheelCollidersLeft, rotationValueLeft);
    turn(UselessGearTransformsRight, WheelCollidersRight, rotationValueRight);
}

void TankController::Engine() {
    // Above the limit the torque is cut and not reversed, so the tank rolls on until drag or slope
    // slows it.
    const bool overTop = speed > MaxSpeed;
    auto drive = [&](const std::vector<sky::Ref<sky::WheelCollider>>& wheels, float c) {
        for (const auto& wheel : wheels)
            if (wheel) wheel->motorTorque = overTop ? 0.0f : SideTorque(c, wheel->isGrounded(), wheel->rpm());
    };
    drive(WheelCollidersLeft, 1.0f);
    drive(WheelCollidersRight, -1.0f);

    sky::RigidBody* rb = MainRigidbody.Get();
    // The third wheel of either side must touch the ground, or the tank could turn itself in the
    // air.
    if (!rb || !(Grounded(WheelCollidersLeft, 2) || Grounded(WheelCollidersRight, 2))) return;
    const sky::Vector3 up = rb->transform().up();
    // Measured about the tank's own up axis. From this rate on the help stops, so it can't wind
    // the turn up further.
    if (std::abs(sky::Vec3::Dot(rb->angularVelocity(), up)) >= kYawAssistLimit) return;
    const float yaw = steerInput * SteerTorque * (reversing ? -1.0f : 1.0f);
    // As an acceleration it works the same whatever the body's mass.
    rb->AddTorque(up * yaw, sky::ForceMode::Acceleration);
}

void TankController::Braking() {
    // Judged by one wheel and given to all, so the two sides don't brake apart and pull the tank
    // round.
    const float brake = WheelBrake(motorInput, steerInput, Rpm(allWheelColliders, 0));
    for (const auto& wheel : allWheelColliders)
        if (wheel) wheel->brakeTorque = brake;
}

void TankController::ReadInputs(float dt) {
    motorInput = Controls::GetAxis(ThrottleAxeName);
    steerInput = Controls::GetAxis(SteerAxeName);
    // Pulling back brakes first; reversing begins once the first wheel's rpm has dropped below
    // SpeedToReversing.
    reversing = motorInput < 0.0f && Rpm(allWheelColliders, 0) < SpeedToReversing;
    // Rolling back without reversing: the tracks turn the other way round.
    if (Rpm(WheelCollidersLeft, 0) < MoveDownRpm && Rpm(WheelCollidersRight, 0) < MoveDownRpm && !reversing)
        steerInput = -steerInput;
    sky::RigidBody* rb = MainRigidbody.Get();
    if (!rb) return;
    const sky::Vector3 velocity = rb->velocity();
    // The length of the whole velocity, so it is positive in reverse too and includes sliding and
    // falling. The direction of travel is in forward below.
    speed = sky::Vec3::Magnitude(velocity) * ToShowSpeedMultipler;
    const float forward = rb->transform().InverseTransformDirection(velocity).z;
    acceleration = dt > 0.0f ? (forward - lastVelocity) / dt : 0.0f;
    lastVelocity = forward;
    // Drag grows with forward acceleration up to 1, which softens a hard start. Slowing down gives
    // a negative value, held at 0.
    rb->SetDrag(std::clamp(acceleration / AccelerationReducer, 0.0f, 1.0f));
    // The two sides are added before the sign is dropped, so on the spot 100 and -100 cancel and
    // the engine stays at MinEngineRPM.
    engineRPM = std::clamp(MinEngineRPM + std::abs(Rpm(WheelCollidersLeft, 0) + Rpm(WheelCollidersRight, 0)) *
                                              EngineRpmMultipler,
                           MinEngineRPM, MaxEngineRPM);
}

void TankController::EngineSound(float dt) {
    sky::AudioSource* engine = EngineRunningAudioSource.Get();
    if (!engine) return;
    // The share of the gap closed in one step: 2 * 0.02 = 0.04, so pitch and volume glide instead
    // of jumping.
    const float f = std::clamp(kSoundGlideRate * dt, 0.0f, 1.0f);
    const float load =
        std::clamp(std::clamp(motorInput, 0.0f, 1.0f) + std::min(std::abs(steerInput), 0.5f), 0.35f, 0.85f);
    // With limits of 1000 and 4000, say, an idle engine gives (1000 - 667) / 5000 + 0.35 = 0.42
    // and a pitch of 0.65.
    const float p = (engineRPM - MinEngineRPM / 1.5f) / (MinEngineRPM + MaxEngineRPM) + load;
    const float pitch = 0.4f + 0.6f * std::clamp(p, 0.0f, 1.0f);
    // The idling engine keeps 0.35 of the current volume and full use reaches 0.85; muted game
    // sound makes both 0.
    const float volume =
        currentVolume *
        std::clamp(std::min(std::abs(motorInput), 1.0f) + std::min(std::abs(steerInput), 1.0f), 0.35f, 0.85f);
    engine->pitch = sky::Mathf::Lerp(engine->pitch, pitch, f);
    engine->volume = sky::Mathf::Lerp(engine->volume, volume, f);
}

void TankController::Effects() {
    for (size_t i = 0; i < wheelParticles.size(); ++i)
        SetPlaying(wheelParticles[i].Get(), speed > SmokeInitMinSpeed && Grounded(allWheelColliders, i));
    // The two exhausts are chosen separately, one by speed and one by input, so both can run while
    // the tank pulls away.
    SetPlaying(initedNormalExhaustGas.Get(), speed < NormalExhaustMaxSpeed);
    SetPlaying(initedHeavyExhaustGas.Get(),
               std::abs(motorInput) > kInputDeadZone || std::abs(steerInput) > kInputDeadZone);
}

// ---------------------------------------------------------------- the visible tracks

void TankController::Update() {
    // The engine isn't asked for, so the wheels of a tank rolling with its engine off still turn.
    if (!inited) return;
    const float dt = sky::Time::deltaTime();
    PlaceSide(WheelCollidersRight, WheelTransformsRight, TrackBoneTransformsRight, rotationValueRight, dt);
    PlaceSide(WheelCollidersLeft, WheelTransformLeft, TrackBoneTransformsLeft, rotationValueLeft, dt);
    // Read after PlaceSide has added this frame's turn to the angles.
    ScrollTrack(TrackObjectLeft.Get(), Middle(rotationValueLeft) / OffsetReducer * TrackScrollSpeedMultipler);
    ScrollTrack(TrackObjectRight.Get(),
                Middle(rotationValueRight) / OffsetReducer * TrackScrollSpeedMultipler);
}

void TankController::PlaceSide(const std::vector<sky::Ref<sky::WheelCollider>>& colliders,
                               const std::vector<sky::Ref<sky::SceneObject>>& visible,
                               const std::vector<sky::Ref<sky::SceneObject>>& bones,
                               std::vector<float>& rotation, float dt) {
    const sky::RigidBody* rb = MainRigidbody.Get();
    // The collider's lengths are local, while the ray and the positions are in world units.
    const float scale = rb ? rb->transform().lossyScale().y : 1.0f;
    const float spin = Middle(rotation);
    const size_t n = std::min(colliders.size(), visible.size());
    for (size_t i = 0; i < n; ++i) {
        sky::WheelCollider* wheel = colliders[i].Get();
        sky::SceneObject* shownObject = visible[i].Get();
        if (!wheel || !shownObject) continue;
        sky::Transform* shown = &shownObject->transform();
        const sky::Transform& t = wheel->transform();
        const sky::Vector3 centre = t.TransformPoint(wheel->center);
        const sky::Vector3 up = t.up();
        sky::SceneObject* boneObject = i < bones.size() ? bones[i].Get() : nullptr;
        sky::Transform* bone = boneObject ? &boneObject->transform() : nullptr;
        sky::RaycastHit hit;
        // From the wheel's rest centre to the bottom of the wheel at full droop. With suspension
        // 0.3, radius 0.4 and scale 1 the reach is 0.7; ground 0.5 below puts the wheel 0.1 below
        // the centre. Ground at exactly 0.7 gives 0.3, the same as the branch without a hit, so
        // the wheel doesn't jump between them.
        const float reach = (wheel->suspensionDistance + wheel->radius()) * scale;
        if (sky::Physics::Raycast(centre, -up, hit, reach, sky::Physics::kDefaultRaycastLayers,
                                  sky::QueryTriggerInteraction::Ignore)) {
            shown->SetPosition(hit.point + up * wheel->radius() * scale);
            if (bone) bone->SetPosition(hit.point + up * TrackOffset * scale);
        } else {
            shown->SetPosition(centre - up * wheel->suspensionDistance * scale);
            if (bone)
                bone->SetPosition(centre -
                                  up * (wheel->suspensionDistance + wheel->radius() - TrackOffset) * scale);
        }
        shown->SetRotation(t.rotation() * sky::Quat::Euler(spin, 0.0f, 0.0f));
        // A running sum that isn't wrapped at a full turn, so the track texture made from it
        // doesn't jump.
        if (i < rotation.size()) rotation[i] += wheel->rpm() * RpmMultipler * dt;
    }
}
