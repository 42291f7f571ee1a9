/*
 * Keeps how factions stand toward the player, as a number, and toward each other, as a Relations
 * value. Lookups search short lists and add a neutral entry when none matches, so reading can also
 * grow a list. The player's values are saved and loaded as two parallel arrays, with defaults
 * underneath.
 */
#include "city/RelationManager.h"

#include <algorithm>

RelationManager::RelationManager() = default;

PlayerRelations& RelationManager::GetPlayerRelations(Faction faction) {
    for (auto& r : m_PlayerRelationsListVariable)
        if (r.NpcFaction == faction) return r;
    m_PlayerRelationsListVariable.emplace_back(faction, 0.0f);
    // Returns the stored entry itself, which lets loading write the value through it.
    return m_PlayerRelationsListVariable.back();
}

Relations RelationManager::GetNpcRelations(Faction first, Faction second) {
    for (auto& r : m_NPCRelationsListVariable)
        if ((r.FirstFaction == first && r.SecondFaction == second) ||
            (r.FirstFaction == second && r.SecondFaction == first))
            return r.TheirRelations;
    m_NPCRelationsListVariable.emplace_back(first, second, Relations::Neutral);
    return Relations::Neutral;
}

bool RelationManager::IsIgnored(Faction f) const {
    return std::find(ignoredFactionsToSave.begin(), ignoredFactionsToSave.end(), f) !=
           ignoredFactionsToSave.end();
}

void RelationManager::SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const {
    for (auto& r : m_PlayerRelationsListVariable) {
        // Skipped in both arrays together, so equal indexes still belong to the same faction.
        if (IsIgnored(r.NpcFaction)) continue;
        factions.push_back(static_cast<int>(r.NpcFaction));
        values.push_back(r.RelationValue);
    }
}

void RelationManager::LoadPlayerRalationVariables(const std::vector<int>& factions,
                                                  const std::vector<float>& values) {
    // With nothing saved, the current values stay as they are.
    if (factions.empty()) return;
    // Defaults come first, so a faction absent from the save does not keep its earlier value.
    LoadDefaultPlayerRelationValues();
    for (size_t i = 0; i < factions.size(); ++i) {
        auto f = static_cast<Faction>(factions[i]);
        if (IsIgnored(f)) continue;
        // A shorter values array leaves the faction at its default.
        if (i < values.size()) GetPlayerRelations(f).RelationValue = values[i];
    }
}

void RelationManager::LoadDefaultPlayerRelationValues() {
    m_PlayerRelationsListVariable.clear();
    for (auto& r : m_DefaultPlayerRaltions)
        m_PlayerRelationsListVariable.emplace_back(r.NpcFaction, r.RelationValue);
}

void RelationManager::LoadDefaultNPCRelationValues() {
    m_NPCRelationsListVariable.clear();
    for (auto& r : m_DefaultNPCRelations)
        m_NPCRelationsListVariable.emplace_back(r.FirstFaction, r.SecondFaction, r.TheirRelations);
}
