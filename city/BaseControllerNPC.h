#pragma once
// Base of the NPC behaviour controllers: pooled objects that an NPC shell runs one at a time.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BaseNPC;

class BaseControllerNPC : public sky::Component {
public:
    sky::Ref<BaseNPC> CurrentControlledNpc;

    virtual void Init(BaseNPC* controlledNPC) {
        CurrentControlledNpc.Reset(controlledNPC);
        isInited = true;
    }
    virtual void DeInit() {
        CurrentControlledNpc.Reset();
        isInited = false;
    }
    bool IsInited() const { return isInited; }

private:
    bool isInited = false;
};

// Stands or walks to a point; the quiet controller of guards and idle people.
class SimpleHumanoidController : public BaseControllerNPC {};
