/*
 * Init ties the controller to its NPC and lends that NPC's animator the controller's state
 * machine; DeInit drops the tie but leaves the animator as it is.
 */
#include "city/BaseControllerNPC.h"

#include "city/BaseNPC.h"
#include "platform/animation/Animator.h"

void BaseControllerNPC::Init(BaseNPC* controlledNPC) {
    CurrentControlledNpc.Reset(controlledNPC);
    isInited = true;
    sky::Animator* source = AnimatorWithController.Get();
    sky::Animator* target = controlledNPC ? controlledNPC->NPCAnimator.Get() : nullptr;
    if (source && target) target->SetController(source->controller());
}

void BaseControllerNPC::DeInit() {
    CurrentControlledNpc.Reset();
    isInited = false;
}
