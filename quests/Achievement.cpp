/*
 * Keeps an achievement's progress as one profile value and closes the achievement when a kind
 * reports its goal met.
 */
#include "quests/Achievement.h"

#include "foundation/BaseProfile.h"
#include "frontend/UIGame.h"
#include "quests/GameEventManager.h"

#include <algorithm>

void Achievement::SaveAchiev() {
    BaseProfile::StoreValue(achiveParams, achievementName);
}

bool Achievement::ReadRecord() {
    if (!BaseProfile::HasKey(achievementName)) {
        // The call is virtual, so a kind that stores more than this struct writes its extra data
        // on the first run too.
        SaveAchiev();
        return true;
    }
    try {
        achiveParams = BaseProfile::GetValue<SaveLoadAchievmentStruct>(achievementName);
        return true;
    } catch (const std::exception&) { // unreadable or of another shape
        return false;
    }
}

void Achievement::LoadAchiev() {
    if (ReadRecord()) return;
    Init();
    SaveAchiev();
}

void Achievement::AchievComplite() {
    // Set before SaveAchiev, so the stored record already says done when the reward is given.
    achiveParams.isDone = true;
    if (GameEventManager* manager = GameEventManager::Find()) {
        auto& active = manager->activeAchievements;
        active.erase(std::remove(active.begin(), active.end(), this), active.end());
    }
    SaveAchiev();
    Rewards.GiveReward();
    // The achievement-complete popup comes with the achievement screens.
}
