#pragma once
// How factions stand towards each other, the player's standing with each (crimes lower it, time and
// rewards raise it) and the wanted level that the standing with the police is.

#include "city/RelationManager.h"
#include "foundation/SceneInstance.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

class HitEntity;

class FactionsManager : public sky::Component {
public:
    static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";
    static constexpr float PolliceAttentionTime = 20.0f;
    static constexpr float PoliceRelationWarmingValue = 0.5f;

    FactionsManager();
    // Throws "FactionsManager is not initialized" while none is registered.
    static FactionsManager& Instance();
    static FactionsManager* Find() { return s_instance.Get(); }

    // Shared tables (the HUD reads the same live records).
    std::shared_ptr<RelationManager> m_RelationManager = std::make_shared<RelationManager>();
    // Authored channel raised on every change; may be unset.
    std::function<void()> m_RelationChangeEvent;

    void Awake() override;
    void OnDestroy() override { s_instance.Unregister(this); }
    void FixedUpdate() override;

    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    // GetRelations of the registered manager; Neutral while none is registered.
    static Relations RelationsOrNeutral(Faction entityFaction, Faction targetFaction);
    Relations GetPlayerRelations(Faction faction);
    Relations GetNPCRelations(Faction first, Faction second);
    float GetPlayerRelationsValue(Faction faction);
    float GetPlayerRelationNormalized(Faction faction);
    void ChangePlayerRelations(Faction faction, float delta);
    void ChangePlayerRelations(Faction faction, Relations relation);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float delta);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations relation);
    void CommitedACrime();
    void PlayerAttackHuman(HitEntity* victim);
    void ResetPoliceRelations();
    void RelationChanged();
    void SavePlayerRelations();
    void LoadPlayerRelations();
    static void ClearPlayerRelations();
    // Whole stars of the wanted level: |police standing| / 2, truncated.
    int WantedStars();

private:
    void SlowUpdate();
    template <class Fn> void ForEachFriendOf(Faction root, Fn&& fn);

    static inline SceneInstance<FactionsManager> s_instance;
    std::vector<sky::Ref<HitEntity>> victimsList;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    float lastCrimeTime = 0.0f;
};
