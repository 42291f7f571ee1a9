#include "city/SmartHumanoidController.h"

#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/FactionsManager.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace {

void AddOnce(std::vector<sky::Ref<HitEntity>>& list, HitEntity* entity) {
    if (std::none_of(list.begin(), list.end(),
                     [entity](const sky::Ref<HitEntity>& r) { return r == entity; }))
        list.emplace_back(entity);
}

} // namespace

void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    currentStatus = controlledNPC ? controlledNPC->StatusNpc.Get() : nullptr;
}

void SmartHumanoidController::DeInit() {
    changeOnDummy = false;
    backToTargetSearching = 0.0f;
    IsFCKingManiac = false;
    targetInSightSensor.clear();
    secondaryTargetInSightSensor.clear();
    currentStatus = nullptr;
    BaseControllerNPC::DeInit();
}

bool SmartHumanoidController::Accepts(HitEntity* entity) const {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited() || !entity || !npc) return false;
    const BaseStatusNPC* status = currentStatus.Get();
    if (entity == status || entity->transform().IsChildOf(&npc->transform())) return false;
    const Faction own = status ? status->Faction : Faction::NoneFaction;
    return FactionsManager::RelationsOrNeutral(entity->Faction, own) != Relations::Friendly;
}

void SmartHumanoidController::AddTarget(HitEntity* entity, bool toSecondaryList) {
    if (!Accepts(entity)) return;
    AddOnce(toSecondaryList ? secondaryTargetInSightSensor : targetInSightSensor, entity);
}

void SmartHumanoidController::AddPersonalTarget(HitEntity* entity) {
    if (!Accepts(entity)) return;
    AddOnce(personalTargets, entity);
    AddTarget(entity);
}

void SmartHumanoidController::InitBackToDummyLogic() {
    if (!IsInited() || changeOnDummy) return;
    changeOnDummy = true;
    backToTargetSearching = BackToTargetSearchingTime;
}
