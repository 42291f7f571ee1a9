/*
 * On entry to a melee state, the animator's swing number is stored, and the first update after it
 * passes that number to the weapon controller's MeleeWeaponAttack.
 */
#include "combat/MeleeHitAssistant.h"

#include "combat/WeaponController.h"
#include "foundation/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"

void MeleeHitAssistant::OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo&, int) {
    previousInteger = 0;
    meleeAttackState = animator.GetInteger(MeleeParameter);
    if (!weaponController) {
        weaponController = animator.GetComponent<WeaponController>();
        if (!weaponController && GameManager::ShowDebugs) sky::Log::Error("Can't find WeaponController");
    }
}

// previousInteger closes the gate after the first update, even without a controller; OnStateEnter
// reopens it.
void MeleeHitAssistant::OnStateUpdate(sky::Animator&, const sky::AnimStateInfo&, int) {
    if (previousInteger != 0) return;
    previousInteger = 1;
    if (WeaponController* controller = weaponController.Get())
        controller->MeleeWeaponAttack(meleeAttackState);
}
