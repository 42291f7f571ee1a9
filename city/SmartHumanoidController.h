#pragma once
// The combat controller of humanoid NPCs. Here what its callers hand it when they switch an NPC to it: its
// targets, the guards' maniac flag and the return to the quiet controller after a fight; the decisions,
// locomotion and weapons join with the combat AI.

#include "city/BaseControllerNPC.h"
#include "platform/core/Object.h"

#include <vector>

class BaseStatusNPC;
class HitEntity;

class SmartHumanoidController : public BaseControllerNPC {
public:
    static constexpr float BackToTargetSearchingTime = 0.5f;
    static constexpr float BackToDummyTime = 3.0f;

    // Attacks every entity that is not Friendly, not only Hostile ones; guards never calm down.
    bool IsFCKingManiac = false;

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;

    // Ignored while not running, for none, a Friendly entity, the NPC's own status or a part of the NPC;
    // otherwise listed once.
    void AddTarget(HitEntity* entity, bool toSecondaryList = false);
    // The same, also remembered as someone who attacked or disturbed this NPC.
    void AddPersonalTarget(HitEntity* entity);
    // Once per run: the controller goes back to the NPC's quiet one once the fight is over.
    void InitBackToDummyLogic();

    bool BackToDummyInited() const { return changeOnDummy; }
    float BackToTargetSearching() const { return backToTargetSearching; }
    const std::vector<sky::Ref<HitEntity>>& PersonalTargets() const { return personalTargets; }
    const std::vector<sky::Ref<HitEntity>>& TargetInSightSensor() const { return targetInSightSensor; }
    const std::vector<sky::Ref<HitEntity>>& Targets(bool secondary) const {
        return secondary ? secondaryTargetInSightSensor : targetInSightSensor;
    }

private:
    bool Accepts(HitEntity* entity) const;

    std::vector<sky::Ref<HitEntity>> personalTargets, targetInSightSensor, secondaryTargetInSightSensor;
    sky::Ref<BaseStatusNPC> currentStatus;
    bool changeOnDummy = false;
    float backToTargetSearching = 0.0f;
};
