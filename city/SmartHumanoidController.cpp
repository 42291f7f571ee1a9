#include "city/SmartHumanoidController.h"

#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/FactionsManager.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace {

bool Listed(const std::vector<sky::Ref<HitEntity>>& list, const HitEntity* entity) {
    return std::any_of(list.begin(), list.end(),
                       [entity](const sky::Ref<HitEntity>& r) { return r == entity; });
}

} // namespace

void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    currentStatus = nullptr;
    if (controlledNPC)
        currentStatus = controlledNPC->StatusNpc ? controlledNPC->StatusNpc.Get()
                                                 : controlledNPC->GetComponentInChildren<BaseStatusNPC>();
}

void SmartHumanoidController::DeInit() {
    changeOnDummy = false;
    backToTargetSearching = 0.0f;
    IsFCKingManiac = false;
    personalTargets.clear();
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
    // One sight list per entity: a known enemy isn't listed again in the other.
    if (!Accepts(entity) || Listed(targetInSightSensor, entity) ||
        Listed(secondaryTargetInSightSensor, entity))
        return;
    (toSecondaryList ? secondaryTargetInSightSensor : targetInSightSensor).emplace_back(entity);
}

void SmartHumanoidController::AddPersonalTarget(HitEntity* entity) {
    if (!Accepts(entity)) return;
    if (!Listed(personalTargets, entity)) personalTargets.emplace_back(entity);
    AddTarget(entity);
}

void SmartHumanoidController::InitBackToDummyLogic() {
    if (!IsInited() || changeOnDummy) return;
    changeOnDummy = true;
    backToTargetSearching = BackToTargetSearchingTime;
}
