#pragma once
// The combat controller of humanoid NPCs (here only what respawners set up on it).

#include "city/BaseControllerNPC.h"

class SmartHumanoidController : public BaseControllerNPC {
public:
    static constexpr float BackToDummyTime = 0.5f;

    // A maniac never calms down.
    bool IsFCKingManiac = false;

    // Once per take: arms the return to the quiet controller after the fight.
    void InitBackToDummyLogic() {
        if (!IsInited() || backToDummyInited) return;
        backToDummyInited = true;
        returnToSearchTime = BackToDummyTime;
    }
    bool BackToDummyInited() const { return backToDummyInited; }
    float ReturnToSearchTime() const { return returnToSearchTime; }

    void DeInit() override {
        backToDummyInited = false;
        IsFCKingManiac = false;
        BaseControllerNPC::DeInit();
    }

private:
    bool backToDummyInited = false;
    float returnToSearchTime = 0.0f;
};
