/*
 * Runs what vehicles share while the hero drives them: set-up, tear-down and a physics step that
 * decides whether the engine is on. Init takes the vehicle's model data from the pool, turns the
 * controls and camera to the vehicle and starts the engine sound; DeInit gives the model data back
 * and drops the references. In between, FixedUpdate switches the engine by water and fire, through
 * virtual calls that a subclass can override.
 */
#include "vehicles/VehicleController.h"

#include "camera/CameraManager.h"
#include "camera/CameraMode.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "character/WaterSensor.h"
#include "controls/Controls.h"
#include "foundation/PoolManager.h"
#include "foundation/RadioManager.h"
#include "foundation/TemplatePrototype.h"
#include "frontend/DangerIndicator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleStatus.h"

namespace {

// The clip the engine starts with. A car's model data carries its engine clips; any other model data
// (a helicopter's, say) has none, and the vehicle's own sound set gives the first clip instead.
std::shared_ptr<sky::AudioClip> EngineStartClip(const DrivableVehicle& vehicle) {
    const VehicleSound* sounds =
        vehicle.SoundsPrefab.empty() ? nullptr : TemplateComponent<VehicleSound>(vehicle.SoundsPrefab);
    // The sound set gates both sources: without a first clip in it, even a car with clips of its
    // own gets none here.
    if (!sounds || sounds->EngineSounds.empty() || !sounds->EngineSounds.front()) return nullptr;
    if (const auto* car = dynamic_cast<const CarSpecific*>(vehicle.VehicleSpecificModel()))
        return car->EngineSounds.empty() ? nullptr : car->EngineSounds.front();
    return sounds->EngineSounds.front();
}

} // namespace

void VehicleController::Init(::DrivableVehicle* vehicle) {
    if (!vehicle->VehicleSpecificPrefab.empty() && PoolManager::HasInstance()) {
        CarSpecific::TakenFor owner(vehicle); // a car's model data wears this body's colour
        auto* specific =
            PoolManager::Instance().GetFromPool<::VehicleSpecific>(vehicle->VehicleSpecificPrefab);
        if (specific) {
            specific->sceneObject()->SetParent(sceneObject(), false);
            specific->transform().SetLocalPosition(sky::Vec3::zero);
            specific->transform().SetLocalRotation(sky::Quat::Identity());
        }
        VehicleSpecific = specific;
    }
    MainRigidbody = vehicle->MainRigidbody();
    // Read before the ApplyCenterOfMass call below, so it keeps the body's centre from before that
    // call, or zero without a body.
    primordialCenterOfMass = MainRigidbody ? MainRigidbody->centerOfMass() : sky::Vec3::zero;
    DrivableVehicle = vehicle;
    Controls::SetControlsByVehicle(GetVehicleType());
    SetCameraFollowTarget(vehicle);
    auto* interactions = PlayerInteractionsManager::Find();
    player = interactions ? dynamic_cast<::Player*>(interactions->Player()) : nullptr;
    vehicle->ApplyCenterOfMass(vehicle->VehiclePoints.CenterOfMass.Get());
    if (sky::AudioSource* engine = EngineAudioSource.Get())
        if (auto clip = EngineStartClip(*vehicle)) {
            engine->clip = std::move(clip);
            engine->Play();
        }
    IsInitialized = true;
}

void VehicleController::DeInit(std::function<void()> callbackAfterDeInit) {
    IsInitialized = false;
    if (sky::AudioSource* engine = EngineAudioSource.Get()) {
        engine->Stop();
        engine->clip.reset();
    }
    MainRigidbody.Reset();
    // With this cleared, FixedUpdate returns at once even if the component is still being stepped.
    DrivableVehicle.Reset();
    if (::VehicleSpecific* specific = VehicleSpecific.Get())
        if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(specific);
    VehicleSpecific.Reset();
    // Runs last, when the model data has gone back and the references are clear. An empty callback
    // is skipped because calling one would throw.
    if (callbackAfterDeInit) callbackAfterDeInit();
}

void VehicleController::SetCameraFollowTarget(::DrivableVehicle* vehicle) {
    CameraManager* director = CameraManager::Instance();
    if (!director || !vehicle) return;
    director->SetCameraTarget(&vehicle->transform());
    director->SetMode(CameraModeType, true);
    // Comes after SetMode so that the configuration reaches the mode just chosen.
    if (CameraMode* mode = director->GetCurrentCameraMode()) mode->SetCameraConfigMode(ConfigName);
}

void VehicleController::EnableEngine() {
    engineEnabled = true;
}

void VehicleController::DisableEngine() {
    // Drowning calls this at every step in deep water; the early return has the radio shut off
    // once per engine stop instead of at every step.
    if (!engineEnabled) return;
    engineEnabled = false;
    if (RadioManager* radio = RadioManager::Instance()) radio->DisableRadio();
}

void VehicleController::Drowning() {
    DisableEngine();
}

// The engine state is decided afresh at each step, so an engine switched off elsewhere is enabled
// again at the next one unless the vehicle is deep in water or burning.
void VehicleController::FixedUpdate() {
    ::DrivableVehicle* vehicle = DrivableVehicle.Get();
    if (!vehicle) return; // pooled, or between a teardown and the return
    ::Player* hero = player.Get();
    if (hero) hero->Health->DoFixedUpdate();
    ::WaterSensor* water = vehicle->WaterSensor.Get();
    // Both flags are needed: a vehicle in water that is not DeepInWater takes the other branch and
    // can keep its engine.
    if (water && water->InWater() && vehicle->DeepInWater) {
        Drowning();
        if (hero)
            if (DangerIndicator* danger = DangerIndicator::Instance()) danger->Activate();
    } else {
        // A burning vehicle's engine stays off until it is repaired.
        VehicleStatus* status = vehicle->GetVehicleStatus();
        if (!status || !status->IsBurning()) EnableEngine();
        if (hero)
            if (DangerIndicator* danger = DangerIndicator::Instance()) danger->Deactivate();
    }
}
