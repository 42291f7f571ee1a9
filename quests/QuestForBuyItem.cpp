#include "quests/QuestForBuyItem.h"

#include "frontend/UIGame.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "quests/QwestCompleteViewController.h"
#include "quests/StartSpontaiousQuest.h"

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

GameItem* BuyItemReward::RewardItem() const {
    const ItemsManager* items = ItemsManager::Instance();
    const GameItem* chosen = ChosenItem(rewardIsACarNotAWeapon);
    return items && chosen ? items->GetItem(chosen->ID) : nullptr;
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
    Qwest::MoveToTask(task);
    if (task || !buyItemReward.isBuyRewardActive) return;
    if (auto* ui = Game::UI::UIGame::Instance())
        if (auto* panel = ui->questCompleteUI.Get()) panel->ShowBuyItemPanel(OfferHeader, buyItemReward);
}
