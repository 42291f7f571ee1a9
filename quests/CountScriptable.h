#pragma once
// Badge counters: small authored assets that a badge view polls for whether to show and what number to show
// over a menu button.

#include "character/PlayerInfoManager.h"

#include <string>

class GameEventManager;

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

// A number read from the game scene's quest manager (0 without one), shown while above 0.
class GameEventCount : public CountScriptable {
public:
    bool NeedShow() override { return Count() > 0; }
    std::string GetValue() override { return std::to_string(Count()); }

protected:
    virtual int Count() = 0;
    GameEventManager* Manager();

private:
    sky::Ref<GameEventManager> manager;
};

// The achievements not done yet.
class AchievmentCount : public GameEventCount {
protected:
    int Count() override;
};

// The quests under way.
class QuestCount : public GameEventCount {
protected:
    int Count() override;
};
