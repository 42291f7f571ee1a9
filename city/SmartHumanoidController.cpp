#include "city/SmartHumanoidController.h"

#include "character/HitEntity.h"
#include "city/BaseNPC.h"
#include "city/BaseStatusNPC.h"
#include "city/FactionsManager.h"

void SmartHumanoidController::AddTarget(HitEntity* newTarget, bool toSecondary) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited() || !npc || !newTarget || Listed(newTarget)) return;
    for (const sky::SceneObject* o = newTarget->sceneObject(); o; o = o->parent())
        if (o == npc->sceneObject()) return;
    const auto* own = npc->GetComponentInChildren<BaseStatusNPC>();
    if (own && FactionsManager::RelationsOrNeutral(own->Faction, newTarget->Faction) == Relations::Friendly)
        return;
    (toSecondary ? secondaryTargets : primaryTargets).emplace_back(newTarget);
}

bool SmartHumanoidController::Listed(const HitEntity* target) const {
    for (const auto* list : {&primaryTargets, &secondaryTargets})
        for (const auto& t : *list)
            if (t.Get() == target) return true;
    return false;
}

void SmartHumanoidController::DeInit() {
    backToDummyInited = false;
    IsFCKingManiac = false;
    primaryTargets.clear();
    secondaryTargets.clear();
    BaseControllerNPC::DeInit();
}
