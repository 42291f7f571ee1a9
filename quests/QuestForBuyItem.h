#pragma once
// A spontaneous quest: a quest that ends with a discounted offer of a car or a weapon the player doesn't
// own yet.

#include "quests/Qwest.h"

class GameItem;

class BuyItemReward {
public:
    bool isBuyRewardActive = false;      // the quest ends with the offer
    bool rewardIsACarNotAWeapon = false; // offer the chosen car, else the chosen weapon
    int price = 0;                       // money; set again whenever the offer is shown

    // The ID of the offered item: the spontaneous quests' chosen car or weapon; 0 without a choice.
    int takeRewardId() const;
    // The registry knows the offered item.
    bool IsHaveBuyReward() const;
    GameItem* RewardItem() const;
    // The offer's price: the discount of the spontaneous quests times the item's shop price, rounded half
    // to even; a price in gems is turned into money (× 500 for a car, × 2000 for a weapon).
    void UpdatePrice();
    // The offer's buy button: nothing below `price` money; else pays it and gives the item.
    void BuyItem();

private:
    int rewardItemID = 0; // not used
};

class QuestForBuyItem : public Qwest {
public:
    BuyItemReward buyItemReward;

    static constexpr const char* OfferHeader = "We are offering you the following goods:";

    QuestForBuyItem() = default;
    explicit QuestForBuyItem(std::vector<BaseTask*> tasks) : Qwest(std::move(tasks)) {}
    // Copies the other quest's authored values but its name, tasks and tree.
    explicit QuestForBuyItem(const Qwest& other);

    // The quest's own move on; at the chain's end an active offer is shown on the quest-complete panel.
    void MoveToTask(BaseTask* task) override;
};

template <> struct ObjectDescription<BuyItemReward> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.BuyItemReward";
    static void Fields(FieldList<BuyItemReward>& f) {
        f.Add("isBuyRewardActive", &BuyItemReward::isBuyRewardActive);
        f.Add("rewardIsACarNotAWeapon", &BuyItemReward::rewardIsACarNotAWeapon);
        f.Add("price", &BuyItemReward::price);
    }
};
