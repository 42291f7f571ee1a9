/*
 * Carries a vehicle body from damage through smoke and fire to its wreck. OnHit hands the damage
 * to the base entity, grades the smoke from the health that remains and lights the fire at the
 * Critical grade; the burn routine then feeds its own damage back through OnHit until Repair stops
 * it. OnDie takes a wreck and a blast from the pool and ends in DeInitOnExplosion, which gives the
 * body back. Because bodies are reused, a hook on the root object resets health, flags and smoke
 * on that return.
 */
#include "vehicles/VehicleStatus.h"

#include "camera/IgnoreCollision.h"
#include "character/EntityManager.h"
#include "character/Player.h"
#include "character/PlayerInteractionsManager.h"
#include "city/DriverStatus.h"
#include "city/FactionsManager.h"
#include "combat/Explosion.h"
#include "combat/HitEffects.h"
#include "foundation/PoolManager.h"
#include "platform/core/Random.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"

#include <cmath>

namespace {
// Null when there is no pool, so callers must test the result before using it.
PoolManager* Pool() {
    return PoolManager::HasInstance() ? &PoolManager::Instance() : nullptr;
}
} // namespace

// Sets the vehicle and its scene object together, so rootObject is valid whenever the vehicle was
// found. A failure is not remembered, and later calls search the parents again.
bool VehicleStatus::FindRoot() {
    if (!rootDrivableVehicle) {
        rootDrivableVehicle = GetComponentInParent<DrivableVehicle>();
        rootObject = rootDrivableVehicle ? rootDrivableVehicle->sceneObject() : nullptr;
    }
    return static_cast<bool>(rootDrivableVehicle);
}

void VehicleStatus::OnEnable() {
    if (!FindRoot()) return;
    // The hook sits on the root object rather than on this one, because the pool takes back the
    // whole body.
    if (PoolManager* pool = Pool())
        pool->AddBeforeReturnEvent(rootObject.Get(),
                                   PoolEventProcessor::PoolEvent::Of(this, &VehicleStatus::OnRootReturn));
}

void VehicleStatus::OnRootReturn(sky::SceneObject*) {
    // The next take finds the vehicle whole again.
    Dead = false;
    burned = false;
    // Health must be set up before UpdateSmokeState, which derives the grade from it and drops the
    // smoke left from the last use.
    Health->Setup();
    EntityManager::Instance().Register(this);
    UpdateSmokeState();
}

// Passing false skips the health setup and smoke update below.
void VehicleStatus::Start() {
    Initialization(false, true);
}

void VehicleStatus::Initialization(bool setUpHealth, bool /*registerInManager*/) {
    // A vehicle always counts among the live entities.
    HitEntity::Initialization(setUpHealth, true);
    if (setUpHealth) {
        Health->Setup();
        UpdateSmokeState();
    }
    Dead = false;
    if (!MainCollider) MainCollider = GetComponent<sky::Collider>();
}

// Works in tenths: 24 of 100 gives 2.4, then 2, so 0.2. An exact 25 of 100 gives 2.5, which also
// goes to 2. A maximum of zero or less counts as no health and avoids the division.
float VehicleStatus::HealthProcent() const {
    if (Health->Max <= 0.0f) return 0.0f;
    const double fraction = static_cast<double>(Health->Current) / static_cast<double>(Health->Max);
    return static_cast<float>(std::nearbyint(fraction * 10.0) / 10.0); // ties to even
}

// A fraction of 0.8 passes 0.75 and gives None, 0.5 is not above its own threshold and gives
// Medium, 0.2 gives Critical. At zero the present grade stays, which also covers 4 of 100, since
// that rounds to 0.
VehicleStatus::SmokeState VehicleStatus::CalculateSmokeState(float fraction) const {
    if (fraction <= 0.0f) return currentSmokeState;
    for (const auto& [threshold, state] : SmokeRates)
        if (threshold < fraction) return state;
    return currentSmokeState;
}

std::string VehicleStatus::GetCurrentSmoke(SmokeState state) const {
    for (const Smoke& smoke : CarSmokes)
        if (smoke.SmokeState == state) return smoke.SmokeParticle;
    return {};
}

// Clears the references along with the return, so this vehicle no longer touches an effect that
// the pool may lend to another.
void VehicleStatus::ReturnSmoke() {
    if (sky::SceneObject* smoke = currentSmoke.Get())
        if (PoolManager* pool = Pool()) pool->ReturnToPool(smoke);
    for (auto& system : currentSmokeParticleSystems)
        if (system) system->Stop();
    currentSmoke.Reset();
    currentSmokeParticleSystems.clear();
}

void VehicleStatus::UpdateSmokeState() {
    // Without a smoke point the grade is not updated either, so OnHit does not see Critical
    // through this path and the fire is not lit.
    if (!SmokePoint) return;
    const SmokeState grade = CalculateSmokeState(HealthProcent());
    // An unchanged grade keeps the running effect instead of restarting it on every hit.
    if (grade == currentSmokeState) return;
    currentSmokeState = grade;
    ReturnSmoke();
    const std::string effect = GetCurrentSmoke(grade);
    PoolManager* pool = Pool();
    // The new grade is already stored and the old smoke gone, so a grade without an effect simply
    // shows nothing.
    if (effect.empty() || !pool) return;
    sky::SceneObject* smoke = pool->GetFromPool(effect);
    if (!smoke) return;
    smoke->SetParent(SmokePoint.Get(), false);
    smoke->transform().SetLocalPosition(sky::Vec3::zero);
    smoke->transform().SetLocalRotation(sky::Quat::Identity());
    currentSmoke = smoke;
    for (auto* system : smoke->GetComponentsInChildren<sky::ParticleSystem>()) {
        currentSmokeParticleSystems.emplace_back(system);
        system->Play();
    }
}

void VehicleStatus::OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
                          const sky::Vector3& hitVector, float defenceReduction) {
    FindRoot();
    auto* interactions = PlayerInteractionsManager::Find();
    // Settled before the damage is applied, because a death would run GetOut and detach the hero,
    // which could change the answer.
    const bool heroVehicle = interactions && interactions->inVehicle &&
                             interactions->LastDrivableVehicle == rootDrivableVehicle.Get();
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (heroVehicle) {
        auto* hero = dynamic_cast<Human*>(interactions->Player());
        if (hero && hero->IsTransformer) return; // the robot's own health is this health
        UpdateSmokeState();
        if (currentSmokeState == SmokeState::Critical) IgniteCar();
        return;
    }
    UpdateSmokeState();
    if (currentSmokeState == SmokeState::Critical) IgniteCar();
    // Reached only for vehicles the hero is not driving. Burn damage has a null owner, so the cast
    // fails and the fire does not count as his attack.
    if (dynamic_cast<Player*>(owner)) WorsenRelations();
}

void VehicleStatus::WorsenRelations() {
    DriverStatus* driver = GetVehicleDriver();
    if (!driver) return;
    if (FactionsManager* factions = FactionsManager::Find()) factions->PlayerAttackHuman(driver);
}

void VehicleStatus::SpecifficEffect(const sky::Vector3& hitPos) {
    if (SparksHitEffect* sparks = SparksHitEffect::Instance()) sparks->Emit(hitPos);
}

void VehicleStatus::IgniteCar() {
    // The burned flag lets only one burn routine run, although each burn hit comes back here
    // through OnHit.
    if (!sceneObject()->activeInHierarchy() || burned) return;
    // Must be set before the routine starts, since its first hit can re-enter this method.
    burned = true;
    if (rootObject)
        if (auto* controller = rootObject->GetComponentInChildren<VehicleController>())
            controller->DisableEngine();
    StartRoutine(CarBurned());
}

// Hits first and waits afterwards. With 25 health left and the damage taken in full, hits at 0, 1
// and 2 seconds leave 15, 5 and nothing.
sky::Routine VehicleStatus::CarBurned() {
    while (true) {
        OnHit(DamageType::Instant, nullptr, BurnDamage, transform().position(), transform().up(), 0.0f);
        co_await sky::Wait::Seconds(BurnPeriod);
    }
}

void VehicleStatus::Repair(float amount) {
    Health->Change(amount);
    UpdateSmokeState();
    // Any repair puts the fire out, even one that leaves the grade at Critical; a later hit can
    // then light it again.
    if (!burned) return;
    if (rootObject)
        if (auto* controller = rootObject->GetComponentInChildren<VehicleController>())
            controller->EnableEngine();
    // Stops all routines of this component, so one added beside the burn would end here too.
    StopAllRoutines();
    burned = false;
}

DriverStatus* VehicleStatus::GetVehicleDriver() const {
    DrivableVehicle* vehicle = rootDrivableVehicle.Get();
    return vehicle ? vehicle->CurrentDriver.Get() : nullptr;
}

void VehicleStatus::OnDie() {
    FindRoot();
    // The driver dies first, while the vehicle still refers to him, and is credited to whoever hit
    // the vehicle last.
    if (DriverStatus* driver = GetVehicleDriver()) {
        HitEntity* killer = LastHitOwner.Get();
        if (dynamic_cast<Player*>(killer))
            if (FactionsManager* factions = FactionsManager::Find()) factions->CommitedACrime();
        driver->Die(killer);
    }
    HitEntity::OnDie();

    PoolManager* pool = Pool();
    DrivableVehicle* vehicle = rootDrivableVehicle.Get();
    // Lacking either template, the pool or the root, the body stays where it is and is not torn
    // down.
    if (DestroyReplace.empty() || Explosion.empty() || !pool || !vehicle) return;
    const sky::Transform& body = vehicle->transform();
    // The offset is added in world axes and does not turn with the body.
    sky::SceneObject* wreck =
        pool->GetFromPool(DestroyReplace, body.position() + DestroyOffset, body.rotation());
    if (wreck) {
        if (auto* rb = wreck->GetComponent<sky::RigidBody>()) {
            rb->AddForce(sky::Vec3::up * DeadVelocity);
            rb->AddForce(LastHitVector * LastDamage);
            rb->AddTorque({sky::Random::Range(-DeadVelocity, DeadVelocity),
                           sky::Random::Range(-DeadVelocity, DeadVelocity),
                           sky::Random::Range(-DeadVelocity, DeadVelocity)});
        }
        destroyedObject = wreck;
        // A wreck with this component runs its own delayed teardown; any other is returned by the
        // pool after the same delay.
        if (auto* destroyed = wreck->GetComponent<DestroyedCar>()) {
            destroyed->Init();
            destroyed->DeInitWithDelay(ReplacementDestroyTime);
        } else {
            pool->ReturnToPoolWithDelay(wreck, ReplacementDestroyTime);
        }
    }
    if (auto* blast = pool->GetFromPool<::Explosion>(Explosion, body.position(), sky::Quat::Identity()))
        blast->Init(LastHitOwner.Get(), {wreck, sceneObject()});
    // Comes last because the wreck and the blast are placed from the body's transform, and this
    // call gives the body back.
    DeInitOnExplosion();
}

void VehicleStatus::DeInitOnExplosion() {
    DrivableVehicle* vehicle = rootDrivableVehicle.Get();
    if (!vehicle) return;
    vehicle->GetOut();
    vehicle->DeInit();
    PoolManager* pool = Pool();
    sky::SceneObject* body = vehicle->sceneObject();
    // These pooled parts go back separately, before the body, so they do not leave with it as
    // children.
    if (pool)
        for (auto* specific : body->GetComponentsInChildren<CarSpecific>(true))
            pool->ReturnToPool(specific);
    ReturnSmoke();
    if (auto* hero = body->GetComponentInChildren<Player>()) {
        // The hero is thrown out on the left and dies there.
        const sky::Vector3 right = vehicle->transform().right();
        // The hero must be detached before the body is returned, or he would go into the pool with
        // it. With right at (1, 0, 0), a hero at (5, 0, 2) lands at (4, 0, 2).
        hero->sceneObject()->SetParent(nullptr);
        hero->transform().SetPosition(hero->transform().position() - right);
        hero->Die();
        // The ragdoll is asked for only after Die, and is pushed the same way the hero was moved.
        if (!hero->IsTransformer)
            if (sky::SceneObject* ragdoll = hero->CurrentRagdoll())
                for (auto* rb : ragdoll->GetComponentsInChildren<sky::RigidBody>())
                    rb->AddForce(right * -CorpseVelocityPower);
        if (auto* interactions = PlayerInteractionsManager::Find()) interactions->ResetGetInOutButtons();
    }
    if (pool) pool->ReturnToPool(body);
}

// Each call adds a fresh set of markers, so pair it with RemoveCameraIgnoreCollision. The return
// hook does that when the body goes back while still driven.
void VehicleStatus::SetCameraIgnoreCollision() {
    FindRoot();
    ignoreCollisionsInstance.emplace_back(sceneObject()->AddComponent<IgnoreCollision>());
    for (const auto& collider : AdditionalColliders)
        if (collider)
            ignoreCollisionsInstance.emplace_back(collider->sceneObject()->AddComponent<IgnoreCollision>());
    if (PoolManager* pool = Pool())
        pool->AddBeforeReturnEvent(
            rootObject.Get(), PoolEventProcessor::PoolEvent::Of(this, &VehicleStatus::OnDrivenRootReturn));
}

void VehicleStatus::OnDrivenRootReturn(sky::SceneObject*) {
    RemoveCameraIgnoreCollision();
}

// Destroys only the markers added here; a reference that has already gone empty is skipped.
void VehicleStatus::RemoveCameraIgnoreCollision() {
    for (auto& marker : ignoreCollisionsInstance)
        if (IgnoreCollision* m = marker.Get()) sky::Destroy(m);
    ignoreCollisionsInstance.clear();
}
