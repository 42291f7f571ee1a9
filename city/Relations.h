/*
 * Keeps the player's standing as one float and derives the three-way relation from it on each
 * read, so the two cannot disagree; a pair of factions stores its relation outright.
 */
#pragma once
// The player's standing towards one faction, and the relation of a pair of non-player factions.

#include "city/Faction.h"

class PlayerRelations {
public:
    static constexpr float HostileRelationsTreshold = -10.0f;
    static constexpr float FriendlyRelationsTreshold = 10.0f;
    static constexpr float OneStarWeight = 2.0f;

    ::Faction NpcFaction = ::Faction::NoneFaction;
    float RelationValue = 0.0f;

    PlayerRelations() = default;
    PlayerRelations(::Faction f, float v) : NpcFaction(f), RelationValue(v) {}

    ::Relations CurrentRelations() const {
        // Both bounds are inclusive: -10 is already Hostile and 10 already Friendly, while 9.9 is
        // Neutral.
        if (RelationValue <= HostileRelationsTreshold) return ::Relations::Hostile;
        if (RelationValue >= FriendlyRelationsTreshold) return ::Relations::Friendly;
        return ::Relations::Neutral;
    }
    // Overwrites the value with the edge of the band: Friendly turns 35 into 10, and a later
    // change of -1 then reads Neutral.
    void SetCurrentRelations(::Relations r) {
        switch (r) {
        case ::Relations::Friendly:
            RelationValue = FriendlyRelationsTreshold;
            break;
        case ::Relations::Neutral:
            RelationValue = 0.0f;
            break;
        case ::Relations::Hostile:
            RelationValue = HostileRelationsTreshold;
            break;
        }
    }
    // Not clamped, so at 25 it takes a loss of more than 15 to leave Friendly.
    void ChangeRelationValue(float delta) { RelationValue += delta; }
};

class NpcRelations {
public:
    ::Faction FirstFaction = ::Faction::NoneFaction;
    ::Faction SecondFaction = ::Faction::NoneFaction;
    ::Relations TheirRelations = ::Relations::Neutral;

    NpcRelations() = default;
    NpcRelations(::Faction a, ::Faction b, ::Relations r)
        : FirstFaction(a), SecondFaction(b), TheirRelations(r) {}
};
