#pragma once
// The hero's upgradable stats: the authored table of values per spent point, the spent points stored in
// the profile under each stat's name, and the hero's stamina.

#include "character/CharacterStat.h"
#include "character/StatsList.h"
#include "foundation/BaseListScriptable.h"

#include <memory>
#include <string>
#include <vector>

class StatsMas {
public:
    std::string name;
    StatsList stat = StatsList::none;
    std::vector<float> values = std::vector<float>(6, 0.0f);
    int SpentPoints = 0;
    float bonusvalue = 0.0f;

    // The value after the spent points plus outfit bonuses; a count outside the table reads its nearest
    // entry, an empty table reads 0.
    float ActualValue() const;
};

class UpgradeList : public BaseListScriptable<StatsMas> {
public:
    StatsMas* GetStatMas(StatsList stat);
    void ResetBonusValues();
};

struct StatAttribute {
    StatsList statType = StatsList::none;
    float value = 0.0f;
    StatsList StatType() const { return statType; }
    float GetStatValue() const { return value; }
};

class StatsManager {
public:
    static StatsManager* Instance() { return s_instance; }
    ~StatsManager();

    int TimeForFullStaminaRegeneration = 60;
    CharacterStat stamina{"Stamina", 100.0f, 100.0f, 0.0f};
    // Shared: every hero body reads the same table.
    std::shared_ptr<UpgradeList> upgradeValues = std::make_shared<UpgradeList>();

    float GetPlayerStat(StatsList stat) const;
    static int GetStat(StatsList stat);
    static void SaveStat(StatsList stat, int points);
    void Init();
    void UpdateSpentPoints();
    void UpdateStats(bool resetCurrent);

private:
    static StatsManager* s_instance;
};
