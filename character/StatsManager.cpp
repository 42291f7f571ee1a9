/*
 * Turns spent upgrade points into stat values. Init copies the points from the profile into the
 * shared table and then sizes the stamina from that table, so the order of the two steps matters.
 * Saving a stat writes the profile first and reruns Init on the registered instance.
 */
#include "character/StatsManager.h"

#include "foundation/BaseProfile.h"

#include <algorithm>

StatsManager* StatsManager::s_instance = nullptr;

float StatsMas::ActualValue() const {
    if (values.empty()) return bonusvalue;
    // With six values, 9 spent points read index 5 and -1 reads index 0.
    int i = std::clamp(SpentPoints, 0, static_cast<int>(values.size()) - 1);
    return values[static_cast<size_t>(i)] + bonusvalue;
}

StatsMas* UpgradeList::GetStatMas(StatsList stat) {
    if (!m_Details) return nullptr;
    for (auto& s : *m_Details)
        if (s.stat == stat) return &s;
    return nullptr;
}

void UpgradeList::ResetBonusValues() {
    if (!m_Details) return;
    for (auto& s : *m_Details)
        s.bonusvalue = 0.0f;
}

StatsManager::~StatsManager() {
    if (s_instance == this) s_instance = nullptr;
}

float StatsManager::GetPlayerStat(StatsList stat) const {
    StatsMas* s = upgradeValues ? upgradeValues->GetStatMas(stat) : nullptr;
    return s ? s->ActualValue() : 0.0f;
}

int StatsManager::GetStat(StatsList stat) {
    return BaseProfile::ResolveValue<int>(sky::EnumName(stat), 0);
}

void StatsManager::SaveStat(StatsList stat, int points) {
    BaseProfile::StoreValue<int>(points, sky::EnumName(stat));
    // Init resets the current stamina too, so saving any stat also refills it.
    if (s_instance) s_instance->Init();
}

void StatsManager::Init() {
    // The first manager initialised stays the registered one until it is destroyed.
    if (!s_instance) s_instance = this;
    UpdateSpentPoints();
    UpdateStats(true);
}

void StatsManager::UpdateSpentPoints() {
    if (!upgradeValues || !upgradeValues->m_Details) return;
    for (auto& s : *upgradeValues->m_Details)
        s.SpentPoints = GetStat(s.stat);
}

void StatsManager::UpdateStats(bool resetCurrent) {
    float s = GetPlayerStat(StatsList::Stamina);
    stamina.Setup(resetCurrent ? s : stamina.Current, s);
    // A stamina of 120 with the default 60 seconds regenerates 2 per second.
    stamina.SetRegenPerSecond(s / static_cast<float>(TimeForFullStaminaRegeneration));
}
