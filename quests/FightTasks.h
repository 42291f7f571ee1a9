/*
 * Declares tasks that share one life cycle: TaskStart hooks the task up, events drive its
 * progress, and Finished takes the hooks back. The public fields are the task's settings, while
 * the private ones hold running state, such as counts, listener ids and search objects, which
 * TaskStart and Finished keep in step. Kind names the task in log messages and, for some tasks, in
 * the search it starts.
 */
#pragma once
// Quest tasks about fighting and buying: collecting the quest items that killed members of a faction drop,
// a massacre with a lent weapon, reaching a kill combo and buying a shop item.

#include "city/Faction.h"
#include "combat/ComboManager.h"
#include "combat/WeaponNameList.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "quests/BaseTask.h"

#include <string>

class GameItem;
class HitEntity;

class CollectItemsTask : public BaseTask {
public:
    int InitialCountToCollect = 0;
    QwestPickupType PickupType = QwestPickupType::Phone;
    Faction TargetFaction = Faction::NoneFaction;
    int MarksCount = 2;
    std::string MarksTypeNPC = "Kill";
    std::string MarksTypePickUp = "Pickup";

    void TaskStart() override;
    void Finished() override;
    void NpcKilledEvent(const sky::Vector3& position, Faction npcFaction, HitEntity* victim,
                        HitEntity* killer) override;
    void PickedQwestItemEvent(const sky::Vector3& position, QwestPickupType pickupType,
                              BaseTask* relatedTask) override;
    void PlayerDeadEvent(DethType type) override;
    std::string TaskStatus() const override;
    const char* Kind() const override { return "CollectItemsTask"; }
    // CheckTasks warns about such a task when it has no PrevTask, since stepping back then fails
    // the quest.
    bool StepsBack() const override { return true; }
    // Hands out member names with pointers to their values, for CheckTasks to compare with the
    // known mark types; the pointers are good only while the task lives.
    void MarkTypes(std::vector<std::pair<const char*, const std::string*>>& out) const override {
        out.emplace_back("MarksTypeNPC", &MarksTypeNPC);
        out.emplace_back("MarksTypePickUp", &MarksTypePickUp);
    }

    int ItemsCollected() const { return itemsCollected; }
    sky::SceneObject* SearchObject() const { return searchGo.Get(); }

private:
    int itemsCollected = 0;
    sky::Ref<sky::SceneObject> searchGo;
};

// Needs the hero in his default body, otherwise TaskStart returns early and no kills are counted.
// The kill listener captures the task, so Finished has to run before the task is destroyed.
class MassacreTask : public BaseTask {
public:
    int WeaponItemID = 0; // a weapon item lent for the massacre; 0: none
    int RequiredVictimsCount = 50;
    std::string MarksTypeNPC = "Kill";
    int MarksCount = 5;

    void TaskStart() override;
    void Finished() override;
    std::string TaskStatus() const override;
    const char* Kind() const override { return "MassacreTask"; }
    void MarkTypes(std::vector<std::pair<const char*, const std::string*>>& out) const override {
        out.emplace_back("MarksTypeNPC", &MarksTypeNPC);
    }

    int VictimsCount() const { return currVictimsCount; }
    bool Counting() const { return killListener != 0; }
    sky::SceneObject* SearchObject() const { return searchGo.Get(); }

protected:
    void OnKill(HitEntity* victim);

private:
    int currVictimsCount = 0;
    int defaultWeaponID = 0;
    // -1 while no weapon is lent; Finished gives a slot back only when this is 0 or more.
    int lentSlot = -1;
    sky::ListenerId killListener = 0;
    sky::Ref<sky::SceneObject> searchGo;
};

// The massacre of a spontaneous quest, with the offered weapon lent.
class MassacreTaskBuyItem : public MassacreTask {
public:
    void TaskStart() override;
    const char* Kind() const override { return "MassacreTaskBuyItem"; }
};

// Follows the weapon combo or the overall combo, by WeaponDependent; RequiredWeapon restricts
// progress only in the weapon case.
class ComboTask : public BaseTask {
public:
    bool WeaponDependent = true;
    WeaponNameList RequiredWeapon = WeaponNameList::Any;
    int RequiredComboCount = 10;

    void TaskStart() override;
    void Finished() override;
    void CheckForComplite(ComboManager::ComboInfo* comboInfo);
    std::string TaskStatus() const override;
    const char* Kind() const override { return "ComboTask"; }

    int MaxComboAchieved() const { return maxComboAchieved; }

private:
    int maxComboAchieved = 0;
    sky::ListenerId comboListener = 0;
    sky::Ref<ComboManager> comboSource;
};

class BuyGameItemTask : public BaseTask {
public:
    int ItemID = 0;
    // Paid as the task starts if above 0, but not when the item is limited to one and already
    // bought.
    int AddMoneyBeforeStartTask = 0;
    bool InGems = false;

    void TaskStart() override;
    void Finished() override;
    void BuyItemEvent(GameItem* item) override;
    const char* Kind() const override { return "BuyGameItemTask"; }

private:
    sky::Ref<GameItem> targetItem;
};
