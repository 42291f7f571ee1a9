#pragma once
// The humanoid body on the damageable base: the hero's and any person's. Here what the motor and the
// sensors read of it: swimming and drowning, the attack request and the main rigid body.

#include "character/AttackState.h"
#include "character/HitEntity.h"
#include "platform/core/Object.h"

namespace sky {
class RigidBody;
}

class WeaponController;

class Human : public HitEntity {
public:
    bool IsSwiming = false;
    bool IsDrowning = false;
    // Height of the swimming body relative to the water surface.
    float SwimOffset = -1.6f;
    float SwimLerpMult = 5.0f;
    float DamagePerDrow = 10.0f;
    bool IsTransformer = false;

    // The attack request of this step.
    AttackState attackState;

    // The body's rigid body, looked up once.
    sky::RigidBody* MainRigidbody();

    // The weapon controller beside the body, looked up once; none without one.
    ::WeaponController* WeaponController() const;
    // The current weapon's archetype; Melee without a controller.
    WeaponArchetype GetWeaponType() const;
    ::RangedWeaponType GetRangedWeaponType() const;
    bool ChangeTypeOfWeapon(WeaponArchetype archetype);
    // True for a weapon without ammunition, else whether the gun has any.
    bool CheckWeaponAmmoExist() const;
    void Attack();
    void Attack(const sky::Vector3& direction);
    // The weapon controller aims, or holds the weapon.
    void Aim(bool aim);
    // This step's attack request: what the current weapon would do if the attack input is held.
    ::AttackState& UpdateAttackState(bool attack);
    void CheckReloadOnWakeUp();

private:
    sky::Ref<sky::RigidBody> mainRigidbody;
    mutable sky::Ref<::WeaponController> weaponController;
};
