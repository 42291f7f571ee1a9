#include "items/GameItemPowerUp.h"

#include "foundation/BaseProfile.h"
#include "foundation/TimeManager.h"
#include "items/StuffManager.h"

#include <algorithm>

void GameItemPowerUp::Activate() {
    if (isActive) return;
    isActive = true;
    StuffManager::ActivePowerUps.emplace_back(this);
}

void GameItemPowerUp::Deactivate() {
    if (!isActive) return;
    cdStartTime = TimeManager::Now();
    BaseProfile::StoreValue(cdStartTime, CdStartKey());
    BaseProfile::StoreValue(int32_t{RemainingDuration}, DurationKey());
    isActive = false;
    auto& running = StuffManager::ActivePowerUps;
    running.erase(
        std::remove_if(running.begin(), running.end(),
                       [this](const sky::Ref<GameItemPowerUp>& p) { return !p || p.Get() == this; }),
        running.end());
}
