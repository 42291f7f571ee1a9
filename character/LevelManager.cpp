/*
 * Turns gained experience into levels, carrying any surplus over to the next one. Awake derives
 * the first threshold from the stored level, and AddExperience compares against it and renews it
 * after each LevelUp.
 */
#include "character/LevelManager.h"

#include "character/PlayerInfoManager.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "quests/GameEventManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

LevelManager& LevelManager::Instance() {
    return s_instance.Require("LevelManager is not initialized");
}

void LevelManager::Awake() {
    s_instance.Set(this);
    ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
}

// Grows the threshold level by level, dropping fractions: 1000 at 0.1 gives 1100, then 1210 for
// level 2.
int LevelManager::CalculateExpForLvl(int lvl, int exp) const {
    float x = static_cast<float>(exp);
    for (int i = 0; i < lvl; ++i) {
        float product = x * PercenOfExpForNextLevel; // each step rounded to single precision
        float sum = product + x;
        x = std::trunc(sum);
    }
    return std::max(1, static_cast<int>(x));
}

void LevelManager::AddExperience(int exp, bool useVIPmult) {
    auto* info = PlayerInfoManager::Instance();
    if (!info) return;
    for (;;) {
        info->ChangeInfoValue(PlayerInfoType::Experience, exp, useVIPmult);
        if (PlayerInfoManager::Experience() < ExpForNextLevel) return;
        LevelUp();
        // Taken before the threshold changes: 1200 against 1000 carries 200. The next pass adds it
        // without the VIP multiplier, which was already applied.
        int carry = PlayerInfoManager::Experience() - ExpForNextLevel;
        ExpForNextLevel = CalculateExpForLvl(PlayerInfoManager::Level(), ExpForFirstLevel);
        PlayerInfoManager::SetExperience(0);
        exp = carry;
        useVIPmult = false;
    }
}

void LevelManager::LevelUp() {
    PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() + 1);
    PlayerInfoManager::SetLevel(PlayerInfoManager::Level() + 1);
    GameEventManager::Instance().Event().GetLevelEvent(PlayerInfoManager::Level());
    // Listeners see the new level but still the old threshold and experience.
    OnLevelUpAction.Invoke();
    if (GameManager::ShowDebugs) sky::Log::Info("new lvl: " + std::to_string(PlayerInfoManager::Level()));
}
