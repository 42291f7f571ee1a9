/*
 * Adds to the drivable body a pooled gun, a rule for taking over AI tanks, and damage to the
 * characters it runs into. Drive borrows the gun and sets it up; GetOut and DeInit both return it
 * through ReturnGun, which does nothing once the gun is gone. An AI tank is recognised by an
 * AutoPilotGunController among its children, and the state of its crew then decides whether it can
 * be entered.
 */
#include "vehicles/DrivableTank.h"

#include "city/BaseStatusNPC.h"
#include "city/DriverStatus.h"
#include "city/DummyDriver.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "vehicles/TankGunController.h"

namespace {
PoolManager* Pool() {
    return PoolManager::HasInstance() ? &PoolManager::Instance() : nullptr;
}
} // namespace

void DrivableTank::CheckPooledTemplate(const std::string& templateName) const {
    DrivableVehicle::CheckPooledTemplate(templateName);
    // An AI turret nobody can set up would stay idle for good: say so when the template loads.
    for (const auto* turret : sceneObject()->GetComponentsInChildren<AutoPilotGunController>(true))
        if (!turret->AutopilotVehicle)
            sky::Log::Error("Tank template '" + templateName +
                            "' has an AI turret that is never set up: no crew vehicle wired");
}

bool DrivableTank::CrewAlive() const {
    const ::DummyDriver* crew = DummyDriver.Get();
    // A missing crew, a missing status and a set dead flag all count as no living crew, which
    // opens an AI tank for entry.
    if (!crew || crew->DriverDead) return false;
    const DriverStatus* driver = crew->DriverStatus.Get();
    return driver && !driver->IsDead();
}

bool DrivableTank::IsAbleToEnter() const {
    if (!DrivableVehicle::IsAbleToEnter()) return false;
    // An AI tank never drops its crew on its own: it is taken over once its driver is dead.
    const bool aiTank = sceneObject()->GetComponentInChildren<AutoPilotGunController>(true) != nullptr;
    return !aiTank || !CrewAlive();
}

void DrivableTank::Drive(HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    // A gun still held is kept, so driving again does not take a second one.
    if (GunController.empty() || gunControll) return;
    PoolManager* pool = Pool();
    if (!pool) return;
    auto* gun = pool->GetFromPool<TankGunController>(GunController);
    if (!gun) return;
    sky::Ref<TankGunController> held = gun;
    pool->AddBeforeReturnEvent(gun, PoolEventProcessor::PoolEvent([held](sky::SceneObject*) {
                                   if (TankGunController* g = held.Get()) g->DeInit();
                               }));
    gun->sceneObject()->SetParent(sceneObject(), false);
    gun->transform().SetLocalPosition(sky::Vec3::zero);
    gun->transform().SetLocalRotation(sky::Quat::Identity());
    gunControll = gun;
    gun->Init(this, driver);
}

void DrivableTank::ReturnGun() {
    TankGunController* gun = gunControll.Get();
    gunControll.Reset();
    if (gun)
        if (PoolManager* pool = Pool()) pool->ReturnToPool(gun);
}

void DrivableTank::GetOut() {
    DrivableVehicle::GetOut();
    ReturnGun();
}

void DrivableTank::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGun();
}

void DrivableTank::OnCollisionSpecific(const sky::Collision& collision) {
    // The first contact is read below, so a collision without contacts is dropped.
    if (!collision.collider || collision.contacts.empty()) return;
    sky::SceneObject* other = collision.collider->sceneObject();
    auto* npc = other->GetComponent<BaseStatusNPC>();
    // The collider may sit on a body part, with the status component further up.
    if (!npc) npc = other->GetComponentInParent<BaseStatusNPC>();
    if (!npc) return;
    const sky::ContactPoint& contact = collision.contacts.front();
    // The damage is the fixed CrushDamage, whatever the speed of the impact.
    npc->OnHit(DamageType::Collision, CurrentDriver.Get(), CrushDamage, contact.point, contact.normal, 0.0f);
}
