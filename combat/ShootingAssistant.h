#pragma once
// Placed on the shooting states of a humanoid's animator: the state carries out the recorded attack
// request on its first update and again each time a cycle nears its end, one attack delay per cycle.

#include "platform/animation/StateScript.h"
#include "platform/core/Object.h"

class WeaponController;

class ShootingAssistant : public sky::StateScript {
public:
    static constexpr const char* ShootSpeedParameter = "ShootSpeed";

    sky::Ref<WeaponController> weaponController;
    bool shooted = false;

    void OnStateEnter(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
    void OnStateUpdate(sky::Animator& animator, const sky::AnimStateInfo& state, int layer) override;
};
