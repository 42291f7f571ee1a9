/*
 * Sets up the mech's body for driving and lends it a gun controller from the pool. Drive locks
 * pitch and roll and takes the guns; GetOut unlocks the rotation and gives them back, so the two
 * belong together as a pair.
 */
#include "vehicles/DrivableMech.h"

#include "foundation/PoolManager.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechGunController.h"

namespace RC = sky::RigidbodyConstraints;

void DrivableMech::Init() {
    DrivableVehicle::Init();
    if (sky::RigidBody* rb = MainRigidbody()) rb->ResetInertiaTensor();
    if (!AnimationController) AnimationController = GetComponent<MechAnimationController>();
}

void DrivableMech::DeInit() {
    DrivableVehicle::DeInit();
    if (sky::RigidBody* rb = MainRigidbody()) rb->ResetInertiaTensor();
}

void DrivableMech::Drive(HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    // Adds to the constraints already set, leaving yaw free to steer.
    if (sky::RigidBody* rb = MainRigidbody())
        rb->SetConstraints(rb->constraints() | RC::FreezeRotationX | RC::FreezeRotationZ);
    if (GunControllerPrefab.empty() || gunControll || !PoolManager::HasInstance()) return;
    PoolManager& pool = PoolManager::Instance();
    auto* guns = pool.GetFromPool<MechGunController>(GunControllerPrefab);
    if (!guns) return;
    sky::Ref<MechGunController> taken = guns;
    // The guns' DeInit hangs on the pool event, so it runs however they are returned.
    pool.AddBeforeReturnEvent(guns, PoolEventProcessor::PoolEvent([taken](sky::SceneObject*) {
                                  if (MechGunController* g = taken.Get()) g->DeInit();
                              }));
    guns->sceneObject()->SetParent(sceneObject(), false);
    guns->transform().SetLocalPosition(sky::Vec3::zero);
    guns->transform().SetLocalRotation(sky::Quat::Identity());
    gunControll = guns;
    guns->Init(this);
}

void DrivableMech::GetOut() {
    DrivableVehicle::GetOut();
    // Clears the rotation bits of all three axes and leaves any position constraints alone.
    if (sky::RigidBody* rb = MainRigidbody()) rb->SetConstraints(rb->constraints() & ~RC::FreezeRotation);
    ReturnGuns();
}

void DrivableMech::ReturnGuns() {
    MechGunController* guns = gunControll.Get();
    // Cleared first, so repeated calls return the guns once.
    gunControll.Reset();
    if (guns && PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(guns);
}
