#pragma once
// What finishing a quest or an achievement pays: experience, money or gems, one item and changes of the
// player's standing with factions.

#include "city/Faction.h"
#include "foundation/OrvaneSerializier.h"

#include <string>
#include <vector>

class FactionRelationReward {
public:
    ::Faction Faction = ::Faction::NoneFaction;
    float ChangeRelationValue = 0.0f; // added to the player's relation value with that faction
};

class UniversalReward {
public:
    int ExperienceReward = 0;
    int MoneyReward = 0; // in gems when RewardInGems
    bool RewardInGems = false;
    int ItemRewardID = 0; // an ID the registry doesn't know gives no item
    std::vector<FactionRelationReward> RelationRewards;

    // Pays the money or gems, then the experience, the item and the relations, each with its log line.
    void GiveReward() const;
    bool IsHaveReward() const;

    // The log text of an amount: the amount, and " + " and the VIP bonus of that counter at a VIP level
    // above 0. Gems carry no VIP bonus, so their text is the amount alone.
    static std::string RewardText(int amount, bool inGems, bool experience);
    // The money part of a payment: its log line (Gems, else Money, or Experience in transformer form),
    // then gems added exactly or money through the counter's VIP rule.
    static void PayMoney(int amount, bool inGems);
    // The hero is in transformer form.
    static bool HeroIsTransformer();
};

template <> struct ObjectDescription<FactionRelationReward> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.FactionRelationReward";
    static void Fields(FieldList<FactionRelationReward>& f) {
        f.Add("Faction", &FactionRelationReward::Faction);
        f.Add("ChangeRelationValue", &FactionRelationReward::ChangeRelationValue);
    }
};

template <> struct ObjectDescription<UniversalReward> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.UniversalReward";
    static void Fields(FieldList<UniversalReward>& f) {
        f.Add("ExperienceReward", &UniversalReward::ExperienceReward);
        f.Add("MoneyReward", &UniversalReward::MoneyReward);
        f.Add("RewardInGems", &UniversalReward::RewardInGems);
        f.Add("ItemRewardID", &UniversalReward::ItemRewardID);
        f.Add("RelationRewards", &UniversalReward::RelationRewards);
    }
};
