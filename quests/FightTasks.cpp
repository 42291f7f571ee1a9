/*
 * Runs quest tasks that hook themselves up in TaskStart, count progress from events and call
 * MoveOn(NextTask) when the goal is met. Collecting and buying get their events through overridden
 * BaseTask handlers, while the massacre and the combo add their own listeners to a manager and
 * have to remove them in Finished. Finished also takes back what the task borrowed or switched on:
 * searches, the weapon slot, the combo meter and the shop highlights.
 */
#include "quests/FightTasks.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "city/HumanoidStatusNPC.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PickUpKinds.h"
#include "items/ShopElements.h"
#include "items/ShopManager.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "quests/GameEventManager.h"
#include "quests/SearchProcess.h"
#include "quests/StartSpontaiousQuest.h"
#include "quests/UniversalReward.h"
#include "vehicles/VehicleStatus.h"

namespace {

GameItem* ItemById(int id) {
    const ItemsManager* items = ItemsManager::Instance();
    return items ? items->GetItem(id) : nullptr;
}

// A missing item and an item that is no weapon both give null, so callers need one check.
GameItemWeapon* WeaponItem(int id) {
    return dynamic_cast<GameItemWeapon*>(ItemById(id));
}

} // namespace

// ---- collect the items of killed faction members ----

void CollectItemsTask::TaskStart() {
    // Two searches go into one search object: quest pickups of the wanted type and NPCs of the
    // target faction. Their filters read this task through the captured pointer, so Finished has
    // to stop them before the task goes away.
    std::vector<std::unique_ptr<ISeachProcess>> processes;
    processes.push_back(MakeSearch<QuestPickUp>(MarksCount, MarksTypePickUp,
                                                [this](QuestPickUp* p) { return p->type == PickupType; }));
    processes.push_back(MakeSearch<HumanoidStatusNPC>(
        MarksCount, MarksTypeNPC, [this](HumanoidStatusNPC* npc) { return npc->Faction == TargetFaction; }));
    searchGo = StartSearch(Kind(), std::move(processes));
    BaseTask::TaskStart();
    itemsCollected = 0;
}

void CollectItemsTask::Finished() {
    StopSearch(searchGo);
    BaseTask::Finished();
}

void CollectItemsTask::NpcKilledEvent(const sky::Vector3& position, Faction npcFaction, HitEntity*,
                                      HitEntity*) {
    if (npcFaction != TargetFaction) return;
    GameEventManager& manager = GameEventManager::Instance();
    // The first template of the wanted type is used, so one kill drops at most one item. The type
    // is read from the prototype before anything is taken from the pool.
    for (const std::string& name : manager.questPickUps) {
        const QuestPickUp* prototype = TemplateComponent<QuestPickUp>(name);
        if (!prototype || prototype->type != PickupType) continue;
        PoolManager& pool = PoolManager::Instance();
        sky::SceneObject* o = pool.GetFromPool(name);
        auto* pickUp = o ? o->GetComponent<QuestPickUp>() : nullptr;
        if (!pickUp) return;
        // Runs as the object goes back to the pool, so its QuestPickUp is taken down before the
        // object is used again.
        pool.AddBeforeReturnEvent(o, PoolEventProcessor::PoolEvent([](sky::SceneObject* returned) {
                                      if (auto* p = returned->GetComponent<QuestPickUp>()) p->DeInit();
                                  }));
        o->transform().SetParent(&manager.transform());
        // PickedQwestItemEvent counts a pickup only if it carries this task, so another task's
        // items of the same type don't count here.
        pickUp->RelatedTask = this;
        const sky::Vector2 offset = sky::Random::insideUnitCircle();
        // The flat random offset becomes x and z: (0.5, -0.3) puts the item 0.5 along x and -0.3
        // along z, raised by QuestItemSpawnY.
        o->transform().SetPosition(position + sky::Vector3(offset.x, QuestPickUp::QuestItemSpawnY, offset.y));
        return;
    }
}

void CollectItemsTask::PickedQwestItemEvent(const sky::Vector3&, QwestPickupType pickupType,
                                            BaseTask* relatedTask) {
    if (relatedTask != this || pickupType != PickupType) return;
    if (++itemsCollected >= InitialCountToCollect) MoveOn(NextTask);
}

void CollectItemsTask::PlayerDeadEvent(DethType) {
    itemsCollected = 0;
    StepBack();
}

std::string CollectItemsTask::TaskStatus() const {
    return TaskText + "\nItem collected " + std::to_string(itemsCollected) + "/" +
           std::to_string(InitialCountToCollect);
}

// ---- massacre ----

void MassacreTask::TaskStart() {
    const PlayerManager* players = PlayerManager::Find();
    if (!players || !players->PlayerIsDefault()) return; // inert in a lent body
    BaseTask::TaskStart();
    GameEventManager::Instance().MassacreTaskActive = true;
    if (GameItemWeapon* weapon = WeaponItem(WeaponItemID))
        if (WeaponController* controller = players->DefaultWeaponController()) {
            // A negative slot means that the set has none of this weapon's type; lentSlot then
            // tells Finished that nothing was lent.
            lentSlot = controller->WeaponSet.FirstSlotOfType(
                WeaponController::GetTargetSlot(weapon->WeaponPrefab()));
            if (lentSlot >= 0) {
                // The ID that EquipWeapon returns is kept for Finished, which unlocks the set,
                // empties the slot and equips that earlier weapon again.
                defaultWeaponID = controller->EquipWeapon(weapon, lentSlot, true);
                controller->ChooseSlot(lentSlot);
                controller->LockWeponSet();
            }
        }
    // A second start without Finished in between must not count each kill twice.
    if (!killListener)
        killListener =
            EntityManager::Instance().PlayerKillEvent.Add([this](HitEntity* victim) { OnKill(victim); });
    std::vector<std::unique_ptr<ISeachProcess>> processes;
    processes.push_back(MakeSearch<HitEntity>(MarksCount, MarksTypeNPC));
    searchGo = StartSearch(Kind(), std::move(processes));
}

void MassacreTask::OnKill(HitEntity* victim) {
    if (dynamic_cast<VehicleStatus*>(victim)) return;
    // The count goes up first: with 50 required, the 49th victim returns here and the 50th goes
    // on.
    if (++currVictimsCount < RequiredVictimsCount) return;
    MoveOn(NextTask);
    FactionsManager& factions = FactionsManager::Instance();
    // Changes the police relation by the negative of its own value: -6 is changed by 6.
    factions.ChangePlayerRelations(Faction::Police, -factions.GetPlayerRelationsValue(Faction::Police));
    // The traffic's police are calmed with the police cars; the city has none yet.
    const PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    const sky::Vector3 hero = interactions ? interactions->GetPlayerPosition() : sky::Vector3(0.0f);
    EntityManager::Instance().ReturnAllLivingRagdollsAroundPoint(hero, 100.0f);
}

void MassacreTask::Finished() {
    BaseTask::Finished();
    if (GameEventManager* manager = GameEventManager::Find()) manager->MassacreTaskActive = false;
    if (WeaponItem(WeaponItemID) && lentSlot >= 0) {
        const PlayerManager* players = PlayerManager::Find();
        if (WeaponController* controller = players ? players->DefaultWeaponController() : nullptr) {
            controller->UnlockWeponSet();
            controller->UnEquipWeapon(lentSlot);
            if (GameItemWeapon* earlier = WeaponItem(defaultWeaponID))
                controller->EquipWeapon(earlier, lentSlot, false);
        }
    }
    // Cleared so that a new start counts from zero and a second Finished has no slot to give back.
    lentSlot = -1;
    currVictimsCount = 0;
    if (killListener) EntityManager::Instance().PlayerKillEvent.Remove(killListener);
    killListener = 0;
    StopSearch(searchGo);
}

std::string MassacreTask::TaskStatus() const {
    return TaskText + "\nKilled  " + std::to_string(currVictimsCount) + "/" +
           std::to_string(RequiredVictimsCount);
}

void MassacreTaskBuyItem::TaskStart() {
    // Set before the base class starts, since MassacreTask::TaskStart reads WeaponItemID to find
    // the weapon to lend.
    const GameItem* offered = StartSpontaiousQuest::Instance().rewardItemWeapon.Get();
    WeaponItemID = offered ? offered->ID : 0;
    MassacreTask::TaskStart();
}

// ---- combo ----

void ComboTask::TaskStart() {
    BaseTask::TaskStart();
    ComboManager* combos = ComboManager::Instance();
    if (!combos || comboListener) return;
    comboSource = combos;
    // WeaponDependent picks the channel here and again in Finished, so it must not change while
    // the task runs, or the listener would stay on the first channel.
    auto& channel = WeaponDependent ? combos->WeaponComboEvent : combos->OverallComboEvent;
    comboListener = channel.Add([this](ComboManager::ComboInfo* info) { CheckForComplite(info); });
}

void ComboTask::CheckForComplite(ComboManager::ComboInfo* comboInfo) {
    if (!comboInfo) return;
    ComboManager* combos = comboSource.Get();
    // A combo with the wrong weapon puts the meter back to 0 and doesn't count; Any lets every
    // weapon through.
    if (WeaponDependent && RequiredWeapon != WeaponNameList::Any &&
        comboInfo->WeaponNameInList != RequiredWeapon) {
        if (combos) combos->UpdateComboMeter(0, "", true);
        return;
    }
    if (combos)
        combos->UpdateComboMeter(comboInfo->ComboMultiplier, sky::EnumName(comboInfo->WeaponNameInList),
                                 false);
    // Only a new best is compared with the goal, so a second event with the same multiplier
    // doesn't move on again.
    if (comboInfo->ComboMultiplier > maxComboAchieved) {
        maxComboAchieved = comboInfo->ComboMultiplier;
        if (maxComboAchieved == RequiredComboCount) MoveOn(NextTask);
    }
}

void ComboTask::Finished() {
    BaseTask::Finished();
    if (ComboManager* combos = comboSource.Get()) {
        if (comboListener)
            (WeaponDependent ? combos->WeaponComboEvent : combos->OverallComboEvent).Remove(comboListener);
        combos->UpdateComboMeter(0, "", true);
    }
    comboListener = 0;
    comboSource.Reset();
}

std::string ComboTask::TaskStatus() const {
    return TaskText + "\nMax combo achieved with " + sky::EnumName(RequiredWeapon) + ": X" +
           std::to_string(maxComboAchieved) + "/" + std::to_string(RequiredComboCount);
}

// ---- buy a shop item ----

void BuyGameItemTask::TaskStart() {
    BaseTask::TaskStart();
    GameItem* item = ItemById(ItemID);
    targetItem = item;
    // An item limited to one that is already bought leaves nothing to wait for, so the task moves
    // on before it pays money or lights up the shop.
    if (item && item->ShopVariables.MaxAmount == 1 && ShopManager::BoughtAlredy(item)) {
        MoveOn(NextTask);
        return;
    }
    if (AddMoneyBeforeStartTask > 0) UniversalReward::PayMoney(AddMoneyBeforeStartTask, InGems);
    if (UIHighlightsManager* highlights = UIHighlightsManager::Instance()) {
        highlights->SetTargetItem(item);
        highlights->ActivateShopButtonsHighlights(true);
    }
}

namespace {
// Called on the purchase and again from Finished, which also covers a task that ends without a
// purchase.
void ShopHighlightsOff() {
    UIHighlightsManager* highlights = UIHighlightsManager::Instance();
    if (!highlights) return;
    highlights->ActivateShopButtonsHighlights(false);
    highlights->SetTargetItem(nullptr);
    highlights->ActivateExitShopButtonsHighlights(true);
}
} // namespace

void BuyGameItemTask::BuyItemEvent(GameItem* item) {
    if (item && item->ID == ItemID) {
        ShopHighlightsOff();
        MoveOn(NextTask);
    }
}

void BuyGameItemTask::Finished() {
    ShopHighlightsOff();
    BaseTask::Finished();
}
