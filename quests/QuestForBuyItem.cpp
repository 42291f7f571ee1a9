/*
 * Prices and sells the discounted item offered at the end of a quest. The offer doesn't store the
 * item: the methods look up the choice held by StartSpontaiousQuest again, so a new choice there
 * also changes what is bought. MoveToTask refreshes the price before it hands the offer to the
 * panel, whose buy handler then calls BuyItem.
 */
#include "quests/QuestForBuyItem.h"

#include "character/PlayerInfoManager.h"
#include "frontend/UIGame.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/ShopManager.h"
#include "quests/GameEventManager.h"
#include "quests/QwestCompleteViewController.h"
#include "quests/StartSpontaiousQuest.h"

#include <cmath>

namespace {

GameItem* ChosenItem(bool car) {
    const StartSpontaiousQuest* spontaneous = StartSpontaiousQuest::Find();
    if (!spontaneous) return nullptr;
    return car ? spontaneous->rewardItemCar.Get() : spontaneous->rewardItemWeapon.Get();
}

} // namespace

int BuyItemReward::takeRewardId() const {
    const GameItem* item = ChosenItem(rewardIsACarNotAWeapon);
    return item ? item->ID : 0;
}

// The choice supplies only the ID; the item returned is the registry's. Null when the registry,
// the choice or the registered item is missing.
GameItem* BuyItemReward::RewardItem() const {
    const ItemsManager* items = ItemsManager::Instance();
    const GameItem* chosen = ChosenItem(rewardIsACarNotAWeapon);
    return items && chosen ? items->GetItem(chosen->ID) : nullptr;
}

void BuyItemReward::UpdatePrice() {
    const GameItem* item = RewardItem();
    const StartSpontaiousQuest* spontaneous = StartSpontaiousQuest::Find();
    if (!item || !spontaneous) return;
    // A discountValue of 0.5 on a price of 25 gives 12.5, rounded to 12. For a car priced in gems
    // that becomes 12 × 500 = 6000, as the conversion follows the rounding.
    price = static_cast<int>(
        std::nearbyint(spontaneous->discountValue * static_cast<float>(item->ShopVariables.price)));
    if (item->ShopVariables.gemPrice) price *= rewardIsACarNotAWeapon ? 500 : 2000;
}

void BuyItemReward::BuyItem() {
    GameItem* item = RewardItem();
    PlayerInfoManager* counters = PlayerInfoManager::Instance();
    // Having exactly `price` money is enough.
    if (!item || !counters || PlayerInfoManager::Money() < price) return;
    counters->ChangeInfoValue(PlayerInfoType::Money, -price, false);
    if (GameEventManager* bus = GameEventManager::Find()) {
        bus->Event().GetShopEvent();
        bus->Event().BuyItemEvent(item);
    }
    if (ShopManager* shop = ShopManager::Instance()) shop->Give(item, true);
}

bool BuyItemReward::IsHaveBuyReward() const {
    return RewardItem() != nullptr;
}

QuestForBuyItem::QuestForBuyItem(const Qwest& other) {
    QwestTitle = other.QwestTitle;
    Rewards = other.Rewards;
    ShowQwestCompletePanel = other.ShowQwestCompletePanel;
    TimerValue = other.TimerValue;
    RepeatableQuest = other.RepeatableQuest;
    StartDialog = other.StartDialog;
    EndDialog = other.EndDialog;
    MMMarkId = other.MMMarkId;
    StartPosition = other.StartPosition;
    AdditionalStartPointRadius = other.AdditionalStartPointRadius;
}

void QuestForBuyItem::MoveToTask(BaseTask* task) {
    // The base call comes first: it may show the reward on the same panel, which clears the offer
    // shown there. In the reverse order the buy button would lose its offer.
    Qwest::MoveToTask(task);
    if (task || !buyItemReward.isBuyRewardActive) return;
    buyItemReward.UpdatePrice();
    if (auto* ui = Game::UI::UIGame::Instance())
        if (auto* panel = ui->questCompleteUI.Get()) panel->ShowBuyItemPanel(OfferHeader, buyItemReward);
}
