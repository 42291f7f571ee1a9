/*
 * Links an animator's shooting state to the weapon controller of the NPC that is playing it. Entry
 * finds the controller, fits the animation speed to the weapon and re-arms the shot; updates then
 * fire through the stored link without searching again. The link is shared with a pool callback
 * that empties it when the combat controller is returned.
 */
#include "city/NPCShootingAssistant.h"

#include "city/BaseNPC.h"
#include "city/SmartHumanoidController.h"
#include "city/SmartHumanoidWeaponController.h"
#include "combat/Weapon.h"
#include "foundation/PoolManager.h"
#include "platform/animation/Animator.h"

SmartHumanoidWeaponController* FindSmartWeaponController(sky::Animator& animator,
                                                         const SmartWeaponLink& link) {
    // While the link is filled it is reused, so the return event below is registered when the link
    // is set and not on each state entry.
    if (SmartHumanoidWeaponController* known = link->Get()) return known;
    const BaseNPC* npc = animator.GetComponent<BaseNPC>();
    auto* smart = npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
    // Not in combat, or in combat with no weapons: nothing to fire with.
    if (!smart || !smart->WeaponController) return nullptr;
    *link = smart->WeaponController.Get();
    // The pooled controller serves another NPC next: the link ends with this run.
    if (PoolManager::HasInstance()) {
        // Held weakly because the state script may be gone before the callback runs; lock() then
        // gives null and nothing is written.
        const std::weak_ptr<sky::Ref<SmartHumanoidWeaponController>> weak = link;
        PoolManager::Instance().AddBeforeReturnEvent(smart->sceneObject(),
                                                     PoolEventProcessor::PoolEvent([weak](sky::SceneObject*) {
                                                         if (auto l = weak.lock()) *l = nullptr;
                                                     }));
    }
    return link->Get();
}

void NPCShootingAssistant::OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo&, int) {
    // An attack delay of 0.25 s gives a speed of 1 / 0.25 = 4. A delay of 0 is skipped to avoid
    // the division, and the parameter keeps its former value.
    if (const SmartHumanoidWeaponController* controller =
            FindSmartWeaponController(animator, weaponController))
        if (const Weapon* weapon = controller->CurrentWeapon(); weapon && weapon->AttackDelay > 0.0f)
            animator.SetFloat(ShootSpeedParameter, 1.0f / weapon->AttackDelay);
    shooted = false;
}

void NPCShootingAssistant::OnStateUpdate(sky::Animator&, const sky::AnimStateInfo& state, int) {
    if (!shooted) {
        if (SmartHumanoidWeaponController* controller = weaponController->Get())
            controller->AttackWithWeapon();
        shooted = true;
    }
    if (state.normalizedTime > 0.9f) shooted = false;
}
