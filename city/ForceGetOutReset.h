#pragma once
// Script of the forced get-out state of a driver's state machine: near the end of the clip it clears the
// animator's "ForceGet", once per entry.

#include "platform/animation/Animator.h"
#include "platform/animation/StateScript.h"

class ForceGetOutReset : public sky::StateScript {
public:
    static constexpr float ResetNormalizedTime = 0.9f;

    bool reseted = false;

    void OnStateEnter(sky::Animator&, const sky::AnimStateInfo&, int) override { reseted = false; }
    void OnStateUpdate(sky::Animator& animator, const sky::AnimStateInfo& state, int) override {
        if (reseted || state.normalizedTime <= ResetNormalizedTime) return;
        animator.SetBool("ForceGet", false);
        reseted = true;
    }
};
