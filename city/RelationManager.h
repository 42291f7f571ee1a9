#pragma once
// The faction tables: authored defaults and the live copies that FactionsManager changes and readers share.

#include "city/Relations.h"

#include <vector>

class RelationManager {
public:
    RelationManager();

    std::vector<PlayerRelations> m_DefaultPlayerRaltions;
    std::vector<NpcRelations> m_DefaultNPCRelations;

    // The live record of a faction, appended (value 0) when it has none.
    PlayerRelations& GetPlayerRelations(Faction faction);
    PlayerRelations& GetPlayerRelation(int index) {
        return m_PlayerRelationsListVariable[static_cast<size_t>(index)];
    }
    int CountPlayerRelations() const { return static_cast<int>(m_PlayerRelationsListVariable.size()); }
    NpcRelations& GetNPCRelation(int index) { return m_NPCRelationsListVariable[static_cast<size_t>(index)]; }
    int CountNPCRelations() const { return static_cast<int>(m_NPCRelationsListVariable.size()); }
    const std::vector<Faction>& IgnoredFactionToSave() const { return ignoredFactionsToSave; }
    // Symmetric pair lookup; a missing pair is added as Neutral.
    Relations GetNpcRelations(Faction first, Faction second);

    void SavePlayerRelations(std::vector<int>& factions, std::vector<float>& values) const;
    void LoadPlayerRalationVariables(const std::vector<int>& factions, const std::vector<float>& values);
    void LoadDefaultPlayerRelationValues();
    void LoadDefaultNPCRelationValues();
    bool IsIgnored(Faction f) const;

private:
    std::vector<PlayerRelations> m_PlayerRelationsListVariable;
    std::vector<NpcRelations> m_NPCRelationsListVariable;
    std::vector<Faction> ignoredFactionsToSave{Faction::Police, Faction::Civilian};
};
