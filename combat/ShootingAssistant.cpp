/*
 * Ties the weapon's rate of fire to the shooting animation: entering the state sets the speed
 * parameter and arms the attack, and the updates pass it to the controller.
 */
#include "combat/ShootingAssistant.h"

#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"

void ShootingAssistant::OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo&, int) {
    if (!weaponController) {
        weaponController = animator.GetComponent<WeaponController>();
        if (!weaponController) sky::Log::Error("Can't find WeaponController");
    }
    if (const WeaponController* controller = weaponController.Get()) {
        const Weapon* weapon = controller->CurrentWeapon();
        // A delay of 0.25 gives a speed of 4; without a positive delay the parameter keeps its old
        // value.
        if (weapon && weapon->AttackDelay > 0.0f)
            animator.SetFloat(ShootSpeedParameter, 1.0f / weapon->AttackDelay);
    }
    shooted = false;
}

void ShootingAssistant::OnStateUpdate(sky::Animator&, const sky::AnimStateInfo& state, int) {
    if (!shooted) {
        if (WeaponController* controller = weaponController.Get()) controller->AttackWithWeapon();
        shooted = true;
    }
    if (state.normalizedTime > 0.9f) shooted = false;
}
