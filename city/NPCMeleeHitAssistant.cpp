/*
 * Turns one entry into an animator state into one melee strike: entry stores the swing number and
 * re-arms the flag, and the first update passes that number to the weapon controller.
 */
#include "city/NPCMeleeHitAssistant.h"

#include "city/NPCShootingAssistant.h"
#include "city/SmartHumanoidWeaponController.h"
#include "platform/animation/Animator.h"

void NPCMeleeHitAssistant::OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo&, int) {
    FindSmartWeaponController(animator, weaponController);
    meleeAttackState = animator.GetInteger(MeleeParameter);
    hitted = false;
}

void NPCMeleeHitAssistant::OnStateUpdate(sky::Animator&, const sky::AnimStateInfo&, int) {
    if (hitted) return;
    if (SmartHumanoidWeaponController* controller = weaponController->Get())
        controller->MeleeWeaponAttack(meleeAttackState);
    // Set even when no controller is linked, so nothing is retried until the state is entered
    // again.
    hitted = true;
}
