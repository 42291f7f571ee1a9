/*
 * Changes how the plain gun pays for and releases a shot, mainly by overriding the state query
 * that PrepareAttack relies on. The energy gun counts and spends the hero's stamina in place of
 * rounds. The minigun lets the base query through only once its barrel is fast enough, and its
 * physics step turns the barrel and later slows it.
 */
#include "combat/RangedWeaponVariants.h"

#include "character/CharacterStat.h"
#include "character/Player.h"
#include "platform/core/Time.h"

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
    if (dynamic_cast<const Player*>(WeaponOwner())) {
        const CharacterStat* stamina = HeroStamina();
        // Whole shots only: 35 stamina at 10 per shot gives 3. A cost of zero counts as no shots,
        // which also avoids dividing by zero.
        return stamina && EnergyPerShot > 0.0f ? static_cast<int>(stamina->Current / EnergyPerShot) : 0;
    }
    return ammoInCartridgeCount;
}

RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = sky::Time::time();
    if (FriendInTheWay(dynamic_cast<const Player*>(WeaponOwner()) != nullptr, true))
        return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
    return RangedAttackState::Idle;
}

void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
    HitEntity* owner = WeaponOwner();
    // Spending costs a hero one EnergyPerShot whatever the amount, and costs other owners nothing.
    // Additions, and calls with no owner, go straight to the cartridge, not to the reserve.
    if (amount < 0 && owner) {
        if (dynamic_cast<Player*>(owner)) {
            if (CharacterStat* stamina = HeroStamina()) stamina->Change(-EnergyPerShot);
        }
    } else {
        SetAmmoInCartridgeCount(ammoInCartridgeCount + amount);
    }
    AmmoChangedEvent.Invoke(this);
}

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = sky::Time::time();
    if (currentRotateSpeed <= RotateToShooting) {
        // Speed grows per query, not per frame: from rest at the default values, one query each
        // frame takes about ten seconds.
        currentRotateSpeed += sky::Time::deltaTime() * CrankingCounter;
        // Keeps the cooldown from running out during spin-up and also holds off the slowdown in
        // FixedUpdate.
        lastAttackTime = sky::Time::time();
        return RangedAttackState::Idle;
    }
    return RangedWeapon::GetRangedAttackState();
}

void MinigunRangedWeapon::DeInit() {
    RangedWeapon::DeInit();
    currentRotateSpeed = 0.0f;
}

void MinigunRangedWeapon::FixedUpdate() {
    if (currentRotateSpeed <= 0.0f) return;
    if (sky::SceneObject* barrel = RotatedObject.Get()) {
        if (const sky::SceneObject* axis = RotationAxisY.Get())
            barrel->transform().Rotate(axis->transform().up(), currentRotateSpeed, sky::Space::World);
        else
            barrel->transform().Rotate(sky::Vec3::right, currentRotateSpeed, sky::Space::Self);
    }
    const float now = sky::Time::time();
    // Slowing starts one second after the attack delay has passed, so a delay of 0.1 means 1.1
    // seconds after the last stamp. The last step may dip below zero, and the check at the top
    // then ends it.
    if (now > lastAttackTime + AttackDelay + 1.0f)
        currentRotateSpeed -= sky::Time::deltaTime() * CrankingCounter;
}
