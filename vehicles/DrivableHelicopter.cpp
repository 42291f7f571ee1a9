/*
 * Runs what a helicopter body does with or without a pilot, and borrows its guns from the pool on
 * Drive. Blade speed is the shared value: FixedUpdate lowers it when no controller is attached and
 * derives rotation, sound pitch and drag from it. The take counter grows on Init, DeInit and
 * Drive, so a delayed tip-over can tell that the body has changed hands.
 */
#include "vehicles/DrivableHelicopter.h"

#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterGunController.h"

#include <algorithm>
#include <stdexcept>

void DrivableHelicopter::CheckPooledTemplate(const std::string& templateName) const {
    DrivableVehicle::CheckPooledTemplate(templateName);
    auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("Vehicle template '" + templateName + "' is refused: " + why);
    };
    const auto* flight = TemplateComponent<HelicopterController>(VehicleControllerPrefab);
    if (!flight)
        refuse("its controller template '" + VehicleControllerPrefab + "' has no HelicopterController");
    // The negated comparison also refuses NaN, which a plain check for 0 or less would let
    // through.
    if (!(flight->MaxBladesRotateSpeed > 0.0f)) refuse("MaxBladesRotateSpeed of its controller is 0 or less");
}

void DrivableHelicopter::Awake() {
    DrivableVehicle::Awake();
    // The number is static, so one successful lookup serves later bodies too.
    if (waterLayerNumber == -1) waterLayerNumber = sky::LayerMask::NameToLayer(WaterLayerName);
    bladesAudioSource = GetComponentInChildren<sky::AudioSource>(true);
    if (sky::AudioSource* blades = bladesAudioSource.Get()) blades->Stop();
    // Read from the controller template rather than an attached controller, because the blades
    // still need their share of the maximum while nobody flies.
    if (const auto* flight = TemplateComponent<HelicopterController>(VehicleControllerPrefab))
        maxBladeRotateSpeed = flight->MaxBladesRotateSpeed;
}

void DrivableHelicopter::Init() {
    DrivableVehicle::Init();
    ++takes;
    bladesRotateSpeed = 0.0f;
}

void DrivableHelicopter::DeInit() {
    ++takes;
    // A body pooled while driven hands its guns back along with its controller.
    ReturnGuns();
    DrivableVehicle::DeInit();
}

void DrivableHelicopter::Drive(HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    ++takes;
    // A tip-over still waiting is dropped; the water check keeps running.
    StopAllRoutines();
    // Stopping all routines would end this one too, so it starts afterwards.
    StartRoutine(CheckingIsOnWater());
    if (GunController.empty() || gunControllerLocal || !PoolManager::HasInstance()) return;
    PoolManager& pool = PoolManager::Instance();
    auto* guns = pool.GetFromPool<HelicopterGunController>(GunController);
    if (!guns) return;
    sky::Ref<HelicopterGunController> taken = guns;
    pool.AddBeforeReturnEvent(guns, PoolEventProcessor::PoolEvent([taken](sky::SceneObject*) {
                                  if (HelicopterGunController* g = taken.Get()) g->DeInit();
                              }));
    guns->sceneObject()->SetParent(sceneObject(), false);
    guns->transform().SetLocalPosition(sky::Vec3::zero);
    guns->transform().SetLocalRotation(sky::Quat::Identity());
    gunControllerLocal = guns;
    // Init comes last, when the guns already hang on the body and Guns() returns them.
    guns->Init(this, driver);
}

void DrivableHelicopter::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGuns();
}

void DrivableHelicopter::ReturnGuns() {
    HelicopterGunController* guns = gunControllerLocal.Get();
    // Cleared before the return, so a second call, such as pooling after an exit, finds nothing to
    // give back.
    gunControllerLocal.Reset();
    if (guns && PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(guns);
}

HelicopterController* DrivableHelicopter::FlightController() const {
    return dynamic_cast<HelicopterController*>(Controller());
}

bool DrivableHelicopter::IsGrounded() const {
    const HelicopterController* flight = FlightController();
    return !flight || flight->IsGrounded();
}

bool DrivableHelicopter::AddObstacle() {
    const bool added = DrivableVehicle::AddObstacle();
    if (added)
        if (sky::SceneObject* extra = AdditionalObstacles.Get()) extra->SetActive(true);
    return added;
}

void DrivableHelicopter::RemoveObstacle() {
    DrivableVehicle::RemoveObstacle();
    if (sky::SceneObject* extra = AdditionalObstacles.Get()) extra->SetActive(false);
}

void DrivableHelicopter::TipOverAfter(float delay, float force) {
    // The counter is copied now; a later drive or pooling makes the routine's copy differ.
    StartRoutine(TipOver(delay, force, takes));
}

sky::Routine DrivableHelicopter::TipOver(float delay, float force, unsigned take) {
    co_await sky::Wait::Seconds(delay);
    // Only the same empty body: nobody got in since and it has not been pooled.
    if (take != takes || Controller()) co_return;
    sky::RigidBody* rb = MainRigidbody();
    if (!rb) co_return;
    rb->SetUseGravity(true);
    rb->SetAngularDrag(0.05f);
    const sky::Transform& t = transform();
    // VelocityChange ignores mass, so the force acts here as a sideways speed, and the torque
    // below rolls the body towards the same side.
    rb->AddForce(t.right() * force, sky::ForceMode::VelocityChange);
    rb->AddTorque(-t.forward() * force, sky::ForceMode::Acceleration);
}

float DrivableHelicopter::BladeShare() const {
    // At speed 5 of 20 this gives 0.25, so the sound plays at a quarter pitch and the drag is a
    // quarter of its maximum; without a known maximum the share is 0.
    return maxBladeRotateSpeed > 0.0f ? bladesRotateSpeed / maxBladeRotateSpeed : 0.0f;
}

void DrivableHelicopter::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    if (bladesRotateSpeed > 0.0f) {
        // The speed drops by 1 per second: from 20 the blades need 20 seconds to stop, and the max
        // keeps the last step from going below zero.
        if (!Controller())
            bladesRotateSpeed = std::max(0.0f, bladesRotateSpeed - sky::Time::fixedDeltaTime());
        // The speed is used as the angle of one physics step, not of one second.
        if (sky::SceneObject* big = BigBlade.Get()) big->transform().Rotate({0.0f, bladesRotateSpeed, 0.0f});
        if (sky::SceneObject* small = SmallBlade.Get())
            small->transform().Rotate({bladesRotateSpeed, 0.0f, 0.0f});
    }
    if (sky::AudioSource* blades = bladesAudioSource.Get()) {
        if (bladesRotateSpeed > 0.0f) {
            if (!blades->isPlaying()) blades->Play();
            blades->pitch = BladeShare();
        } else if (blades->isPlaying()) {
            blades->Stop();
        }
    }
    if (sky::RigidBody* rb = MainRigidbody()) rb->SetDrag(RigidbodyMaxDrag * BladeShare());
}
