#pragma once
// Badge counters: small authored assets that a badge view polls for whether to show and what number to show
// over a menu button.

#include "character/PlayerInfoManager.h"

#include <string>

class CountScriptable {
public:
    virtual ~CountScriptable() = default;

    // Seconds of real time between two polls.
    float updateDelay = 1.0f;
    float UpdateDelay() const { return updateDelay; }

    virtual bool NeedShow() = 0;
    virtual std::string GetValue() = 0;
};

// The unspent upgrade points (or another counter of the player's).
class UpgradeCount : public CountScriptable {
public:
    PlayerInfoType InfoType = PlayerInfoType::UpgradePoints;

    bool NeedShow() override;
    // "0" while there are no player counters.
    std::string GetValue() override;

private:
    PlayerInfoManager* Manager();
    sky::Ref<PlayerInfoManager> manager;
};
