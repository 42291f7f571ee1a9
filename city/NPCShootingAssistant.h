#pragma once
// Placed on the shooting states of a combat NPC's animator: the gun in hand fires at the recorded victim
// once on entry and again each time a cycle passes 0.9 of its length, one attack delay per cycle.

#include "platform/animation/StateScript.h"
#include "platform/core/Object.h"

#include <memory>

class SmartHumanoidWeaponController;

// A state script's link to the weapon controller, shared with the pool callback that clears it.
using SmartWeaponLink = std::shared_ptr<sky::Ref<SmartHumanoidWeaponController>>;

// The weapon controller of the Smart controller the animator's NPC runs now; none under any other
// controller. The link is dropped when that controller goes back to its pool.
SmartHumanoidWeaponController* FindSmartWeaponController(sky::Animator& animator,
                                                         const SmartWeaponLink& link);

class NPCShootingAssistant : public sky::StateScript {
public:
    static constexpr const char* ShootSpeedParameter = "ShootSpeed";

    SmartWeaponLink weaponController = std::make_shared<sky::Ref<SmartHumanoidWeaponController>>();
    bool shooted = false;

    void OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
};
