#pragma once
// Base of the NPC behaviour controllers: pooled objects that an NPC shell runs one at a time. A controller
// may bring its own animation state machine, which the NPC's animator takes while it runs.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BaseNPC;
namespace sky {
class Animator;
}

class BaseControllerNPC : public sky::Component {
public:
    // Carries the state machine this controller brings along; may be absent.
    sky::Ref<sky::Animator> AnimatorWithController;
    sky::Ref<BaseNPC> CurrentControlledNpc;

    virtual void Init(BaseNPC* controlledNPC);
    virtual void DeInit();
    bool IsInited() const { return isInited; }

private:
    bool isInited = false;
};
