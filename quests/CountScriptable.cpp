/*
 * Supplies the badges' numbers, looking up the player's counters or the quest manager when polled
 * and caching the reference, with 0 and no badge while there is none.
 */
#include "quests/CountScriptable.h"

#include "quests/Achievement.h"
#include "quests/GameEventManager.h"

PlayerInfoManager* UpgradeCount::Manager() {
    // A reference that has become empty is looked up again, so a later poll can find a new
    // manager.
    if (!manager) manager = PlayerInfoManager::Instance();
    return manager.Get();
}

bool UpgradeCount::NeedShow() {
    PlayerInfoManager* counters = Manager();
    return counters && counters->GetInfoValue(InfoType) > 0;
}

std::string UpgradeCount::GetValue() {
    PlayerInfoManager* counters = Manager();
    return counters ? std::to_string(counters->GetInfoValue(InfoType)) : "0";
}

GameEventManager* GameEventCount::Manager() {
    if (!manager) manager = GameEventManager::Find();
    return manager.Get();
}

int AchievmentCount::Count() {
    const GameEventManager* m = Manager();
    if (!m) return 0;
    int count = 0;
    for (const Achievement* a : m->allAchievements)
        if (a && !a->achiveParams.isDone) ++count;
    return count;
}

int QuestCount::Count() {
    const GameEventManager* m = Manager();
    return m ? static_cast<int>(m->ActiveQwests.size()) : 0;
}
