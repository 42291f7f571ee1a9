#pragma once
// Placed on the melee states of a humanoid's animator: tells the weapon controller, once per entry of the
// state, which swing is playing, so the melee weapon can time that swing's trigger.

#include "platform/animation/StateScript.h"
#include "platform/core/Object.h"

class WeaponController;

class MeleeHitAssistant : public sky::StateScript {
public:
    static constexpr const char* MeleeParameter = "Melee";

    sky::Ref<WeaponController> weaponController;
    int previousInteger = 0; // 0 until the swing was reported
    int meleeAttackState = 0;

    void OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
};
