#include "character/Human.h"

#include "combat/MeleeWeapon.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

sky::RigidBody* Human::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<sky::RigidBody>();
    return mainRigidbody.Get();
}

WeaponController* Human::WeaponController() const {
    if (!weaponController) weaponController = GetComponent<::WeaponController>();
    return weaponController.Get();
}

WeaponArchetype Human::GetWeaponType() const {
    const ::WeaponController* controller = WeaponController();
    const Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    return weapon ? weapon->Archetype : WeaponArchetype::Melee;
}

RangedWeaponType Human::GetRangedWeaponType() const {
    const ::WeaponController* controller = WeaponController();
    const auto* gun = controller ? dynamic_cast<const RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    return gun ? gun->RangedWeaponType : ::RangedWeaponType::None;
}

bool Human::ChangeTypeOfWeapon(WeaponArchetype archetype) {
    ::WeaponController* controller = WeaponController();
    return controller && controller->ActivateWeaponByType(archetype);
}

bool Human::CheckWeaponAmmoExist() const {
    const ::WeaponController* controller = WeaponController();
    const auto* gun = controller ? dynamic_cast<const RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    return !gun || gun->AmmoCount() > 0;
}

void Human::Attack() {
    if (::WeaponController* controller = WeaponController()) controller->Attack();
}

void Human::Attack(const sky::Vector3& direction) {
    if (::WeaponController* controller = WeaponController()) controller->Attack(direction);
}

void Human::Aim(bool aim) {
    ::WeaponController* controller = WeaponController();
    if (!controller) return;
    if (aim)
        controller->Aim();
    else
        controller->Hold();
}

AttackState& Human::UpdateAttackState(bool attack) {
    AttackState& a = attackState;
    a.Aim = false;
    a.CanAttack = false;
    a.MeleeAttackState = MeleeAttackState::None;
    a.RangedAttackState = RangedAttackState::None;
    a.RangedWeaponType = ::RangedWeaponType::None;
    a.MeleeWeaponType = MeleeWeaponType::Hand;
    const ::WeaponController* controller = WeaponController();
    Weapon* weapon = controller ? controller->CurrentWeapon() : nullptr;
    auto* gun = dynamic_cast<RangedWeapon*>(weapon);
    if (gun) a.RangedWeaponType = gun->RangedWeaponType;
    if (!attack) return a;
    if (gun) {
        a.Aim = true;
        a.RangedAttackState = gun->GetRangedAttackState();
        a.CanAttack = a.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon)) {
        a.MeleeWeaponType = melee->MeleeType;
        if (melee->IsOnCooldown()) {
            a.MeleeAttackState = MeleeAttackState::Idle;
            a.Aim = true;
        } else {
            a.MeleeAttackState = static_cast<MeleeAttackState>(melee->GetMeleeAttackState());
            if (a.MeleeAttackState != MeleeAttackState::None && a.MeleeAttackState != MeleeAttackState::Idle)
                a.Aim = a.CanAttack = true;
        }
    }
    return a;
}

void Human::CheckReloadOnWakeUp() {
    if (::WeaponController* controller = WeaponController()) controller->CheckReloadOnWakeUp();
}
