#pragma once
// The combat controller of humanoid NPCs (here what respawners and attackers set up on it: its enemies and
// the return to the quiet controller).

#include "city/BaseControllerNPC.h"
#include "platform/core/Object.h"

#include <vector>

class HitEntity;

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

    // Lists an enemy, unless the controller runs nobody, the target is a friend, the NPC itself or one of
    // its parts, or already listed.
    void AddTarget(HitEntity* newTarget, bool toSecondary);
    const std::vector<sky::Ref<HitEntity>>& Targets(bool secondary) const {
        return secondary ? secondaryTargets : primaryTargets;
    }

    void DeInit() override;

private:
    bool Listed(const HitEntity* target) const;

    bool backToDummyInited = false;
    float returnToSearchTime = 0.0f;
    std::vector<sky::Ref<HitEntity>> primaryTargets;
    std::vector<sky::Ref<HitEntity>> secondaryTargets;
};
