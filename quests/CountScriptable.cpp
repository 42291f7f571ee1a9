#include "quests/CountScriptable.h"

PlayerInfoManager* UpgradeCount::Manager() {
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
