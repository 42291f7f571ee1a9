/*
 * Chooses what this game's spontaneous quest can offer and decides when it starts.
 * StartSpontaiousQuest holds the chosen branch, the reward items and the offer car, which it
 * borrows from the pool and returns. questTimer copies its chance and period from there once, then
 * rolls each time the period runs out until a quest starts and its own object is destroyed.
 */
#include "quests/StartSpontaiousQuest.h"

#include "foundation/PoolManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/ShopManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "quests/GameEventManager.h"
#include "quests/QwestMaker.h"

StartSpontaiousQuest& StartSpontaiousQuest::Instance() {
    return instance.Require("StartSpontaiousQuest is not initialized");
}

void StartSpontaiousQuest::Start() {
    RandomiseTheRewards();
    // One branch per game, by the whole seconds since the game started; any list length works.
    spontaneousQuestBranche.Reset();
    if (!spontaneousQuestBranches.empty()) {
        // For example, 125.8 s with 4 branches gives 125 % 4 = 1, the second branch. The clamp
        // keeps a negative time from becoming a huge index.
        const auto seconds = static_cast<size_t>(std::max(0.0f, sky::Time::time()));
        spontaneousQuestBranche = spontaneousQuestBranches[seconds % spontaneousQuestBranches.size()].Get();
    }
    timerTime = timeBeforQuestRun;
    if (probability < 0.0f) probability = 1.0f;
}

GameItem* StartSpontaiousQuest::takeRandomItemFromArray(const std::vector<sky::Ref<GameItem>>& items) {
    if (items.empty()) return nullptr;
    // The last entry is never the random pick.
    GameItem* picked =
        items[static_cast<size_t>(sky::Random::Range(0, static_cast<int>(items.size()) - 1))].Get();
    if (picked && !ShopManager::BoughtAlredy(picked)) return picked;
    // Reached when the pick is missing or already owned. The scan covers the whole list in order,
    // so the last entry can be offered here.
    for (const auto& item : items)
        if (item && !ShopManager::BoughtAlredy(item.Get())) return item.Get();
    return nullptr;
}

void StartSpontaiousQuest::RandomiseTheRewards() {
    sky::SceneObject* branch = spontaneousQuestBranche.Get();
    if (!branch) {
        rewardItemWeapon = takeRandomItemFromArray(bunchOfWeaponRewards);
        rewardItemCar = takeRandomItemFromArray(bunchOfVehicleRewards);
        return;
    }
    // Each node draws anew, so with two nodes of the same kind the later draw replaces the earlier
    // one.
    for (const QuestNodeBuyItem* node : branch->GetComponentsInChildren<QuestNodeBuyItem>(true)) {
        GameItem* drawn;
        if (node->BuyItemReward.rewardIsACarNotAWeapon)
            rewardItemCar = drawn = takeRandomItemFromArray(bunchOfVehicleRewards);
        else
            rewardItemWeapon = drawn = takeRandomItemFromArray(bunchOfWeaponRewards);
        if (!drawn) spontaneousQuestBranche.Reset(); // nothing left to offer: no spontaneous quest this game
    }
}

void StartSpontaiousQuest::SummonCar(const sky::Vector3& position) {
    // The earlier car goes back first, so it is gone even when one of the checks below stops the
    // new one.
    HideTheCar();
    const GameItem* chosen = rewardItemCar.Get();
    const ItemsManager* items = ItemsManager::Instance();
    // The offer is looked up again by its ID; a missing item or one that isn't a vehicle gives
    // null and no car.
    const auto* vehicle =
        chosen && items ? dynamic_cast<const GameItemVehicle*>(items->GetItem(chosen->ID)) : nullptr;
    if (!vehicle || !PoolManager::HasInstance()) return;
    sky::SceneObject* car = PoolManager::Instance().GetFromPool(vehicle->VehiclePrefab);
    if (!car) return;
    questCar = car;
    car->transform().SetPosition(position);
}

void StartSpontaiousQuest::HideTheCar() {
    sky::SceneObject* car = questCar.Get();
    // Cleared before the return to the pool, so a second call finds nothing and can't return the
    // same car twice.
    questCar.Reset();
    if (car && PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(car);
}

// ---- the rolls ----

void questTimer::Start() {
    // Throws when no StartSpontaiousQuest is registered, so that component must be awake before
    // this Start runs.
    const StartSpontaiousQuest& spontaneous = StartSpontaiousQuest::Instance();
    probability = spontaneous.probability < 0.0f ? 1.0f : spontaneous.probability;
    timeBeforQuestRun = spontaneous.timeBeforQuestRun;
    timerTime = timeBeforQuestRun;
}

void questTimer::Update() {
    timerTime -= sky::Time::deltaTime();
    if (timerTime >= 0.0f) return;
    // Reset before the roll, so a failed or blocked roll also waits a full period before the next
    // one.
    timerTime = timeBeforQuestRun;
    // With a probability of 0.3, a drawn 0.2 goes on to the start and 0.7 ends this roll.
    if (sky::Random::value() > probability) return;
    GameEventManager* quests = GameEventManager::Find();
    if (!quests || quests->TimeQwestActive()) return;
    // The timer's object goes only after a successful start; a refused one leaves it rolling.
    if (quests->StartSpontaiousQuestMethod()) sky::Destroy(sceneObject());
}
