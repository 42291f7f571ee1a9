#pragma once
// Placed on each melee attack state of a combat NPC's animator: the swing chosen for the state ("Melee")
// is struck once per entry.

#include "city/NPCShootingAssistant.h"

class NPCMeleeHitAssistant : public sky::StateScript {
public:
    static constexpr const char* MeleeParameter = "Melee";

    SmartWeaponLink weaponController = std::make_shared<sky::Ref<SmartHumanoidWeaponController>>();
    int meleeAttackState = 0;
    bool hitted = false;

    void OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
};
