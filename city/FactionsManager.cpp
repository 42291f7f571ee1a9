/*
 * Answers how two factions stand and moves the player's standing. Questions without the player go
 * to the pair table in m_RelationManager, questions with him to his own record. Crimes lower the
 * standing with the police and with the factions friendly to them, and the slow update raises both
 * again after a quiet spell. Crimes, warming and resets all go through ChangePlayerRelations,
 * which raises the change event. Awake has to run before the first FixedUpdate, because it creates
 * the slow updater.
 */
#include "city/FactionsManager.h"

#include "character/HitEntity.h"
#include "foundation/BaseProfile.h"
#include "foundation/PoolManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

FactionsManager::FactionsManager() = default;

FactionsManager& FactionsManager::Instance() {
    return s_instance.Require("FactionsManager is not initialized");
}

void FactionsManager::Awake() {
    s_instance.Set(this);
    // The tables start from their defaults each time the asset is taken up.
    m_RelationManager->LoadDefaultPlayerRelationValues();
    m_RelationManager->LoadDefaultNPCRelationValues();
    slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, 1.0f);
    // Saved standings go over the defaults and the police reset comes last, so a stored standing
    // with the police or their friends gives way to Neutral.
    LoadPlayerRelations();
    ResetPoliceRelations();
}

void FactionsManager::FixedUpdate() {
    slowUpdateProc->ProceedOnFixedUpdate();
}

Relations FactionsManager::RelationsOrNeutral(Faction entityFaction, Faction targetFaction) {
    FactionsManager* live = Find();
    return live ? live->GetRelations(entityFaction, targetFaction) : Relations::Neutral;
}

Relations FactionsManager::GetRelations(Faction a, Faction b) {
    // Tested before equality, so NoneFaction against itself is Neutral, not Friendly. Further
    // down, the player's standing is used whichever side he is on: (Gang, Player) and (Player,
    // Gang) give the same answer.
    if (a == Faction::NoneFaction || b == Faction::NoneFaction) return Relations::Neutral;
    if (a == b) return Relations::Friendly;
    if (a == Faction::Player) return GetPlayerRelations(b);
    if (b == Faction::Player) return GetPlayerRelations(a);
    return m_RelationManager->GetNpcRelations(a, b);
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
    return m_RelationManager->GetPlayerRelations(faction).CurrentRelations();
}

Relations FactionsManager::GetNPCRelations(Faction first, Faction second) {
    return m_RelationManager->GetNpcRelations(first, second);
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) {
    return m_RelationManager->GetPlayerRelations(faction).RelationValue;
}

float FactionsManager::GetPlayerRelationNormalized(Faction faction) {
    return GetPlayerRelationsValue(faction) / PlayerRelations::FriendlyRelationsTreshold;
}

// With a star weight of 2, a standing of -5 gives 2.5 and so 2 stars.
int FactionsManager::WantedStars() {
    return static_cast<int>(
        std::trunc(std::fabs(GetPlayerRelationsValue(Faction::Police)) / PlayerRelations::OneStarWeight));
}

void FactionsManager::ChangePlayerRelations(Faction faction, float delta) {
    m_RelationManager->GetPlayerRelations(faction).ChangeRelationValue(delta);
    RelationChanged();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations relation) {
    m_RelationManager->GetPlayerRelations(faction).SetCurrentRelations(relation);
    RelationChanged();
}

// Calls fn with root's partner from each friendly pair record, whichever side root is on. For root
// Police, a friendly record of Civilian and Police gives Civilian; a record of Police with itself
// is skipped, since callers change the root separately.
template <class Fn> void FactionsManager::ForEachFriendOf(Faction root, Fn&& fn) {
    auto& rm = *m_RelationManager;
    // Read by index: the change may append player records, never pair records.
    for (int i = 0; i < rm.CountNPCRelations(); ++i) {
        NpcRelations r = rm.GetNPCRelation(i);
        if (r.TheirRelations != Relations::Friendly || r.FirstFaction == r.SecondFaction) continue;
        Faction partner;
        if (r.FirstFaction == root)
            partner = r.SecondFaction;
        else if (r.SecondFaction == root)
            partner = r.FirstFaction;
        else
            continue;
        if (partner == Faction::NoneFaction) continue;
        fn(partner);
    }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float delta) {
    ForEachFriendOf(rootFaction, [&](Faction f) { ChangePlayerRelations(f, delta); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations relation) {
    ForEachFriendOf(rootFaction, [&](Faction f) { ChangePlayerRelations(f, relation); });
}

// Once the police are hostile, further crimes no longer lower the standing, but the time is still
// renewed: after crimes at 100 and 115 seconds, warming waits until past 135.
void FactionsManager::CommitedACrime() {
    if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
        ChangePlayerRelations(Faction::Police, -1.0f);
        ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
    }
    lastCrimeTime = sky::Time::time();
}

// A victim counts once, however many hits he takes, and only when his faction is friendly to the
// police in the pair table.
void FactionsManager::PlayerAttackHuman(HitEntity* victim) {
    if (!victim) return;
    std::erase_if(victimsList, [](const sky::Ref<HitEntity>& r) { return !r; });
    if (std::any_of(victimsList.begin(), victimsList.end(), [&](auto& r) { return r.Get() == victim; }))
        return;
    if (m_RelationManager->GetNpcRelations(victim->Faction, Faction::Police) != Relations::Friendly) return;
    victimsList.emplace_back(victim);
    CommitedACrime();
    if (PoolManager::HasInstance()) {
        sky::Ref<HitEntity> ref = victim;
        // Pooled objects are reused while references to them stay valid, so without this the next
        // NPC on the same object could be attacked without a crime being counted.
        PoolManager::Instance().AddBeforeReturnEvent(
            victim->sceneObject(), PoolEventProcessor::PoolEvent([this, ref](sky::SceneObject*) {
                std::erase_if(victimsList, [&](const sky::Ref<HitEntity>& r) { return !r || r == ref; });
            }));
    }
}

void FactionsManager::ResetPoliceRelations() {
    ChangePlayerRelations(Faction::Police, Relations::Neutral);
    ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
}

void FactionsManager::RelationChanged() {
    if (m_RelationChangeEvent) m_RelationChangeEvent();
}

// Only the police value is tested: their friends get the same 0.5 for as long as the police are
// below zero, whatever their own standing.
void FactionsManager::SlowUpdate() {
    if (sky::Time::time() > lastCrimeTime + PolliceAttentionTime &&
        GetPlayerRelationsValue(Faction::Police) < 0.0f) {
        ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
        ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
    }
}

void FactionsManager::SavePlayerRelations() {
    std::vector<int> factions;
    std::vector<float> values;
    m_RelationManager->SavePlayerRelations(factions, values);
    BaseProfile::StoreArray<int>(factions, PlayerRelationsFactionsArrayName);
    BaseProfile::StoreArray<float>(values, PlayerRelationsValuesArrayName);
}

void FactionsManager::LoadPlayerRelations() {
    auto factions = BaseProfile::ResolveArray<int>(PlayerRelationsFactionsArrayName);
    auto values = BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName);
    // Without stored factions the current table stays as it is.
    if (!factions || factions->empty()) return;
    m_RelationManager->LoadPlayerRalationVariables(*factions, values ? *values : std::vector<float>{});
}

void FactionsManager::ClearPlayerRelations() {
    BaseProfile::ClearArray(PlayerRelationsFactionsArrayName);
    BaseProfile::ClearArray(PlayerRelationsValuesArrayName);
}
