#include "quests/Achievement.h"

#include "foundation/BaseProfile.h"

void Achievement::SaveAchiev() {
    BaseProfile::StoreValue(achiveParams, achievementName);
}

void Achievement::LoadAchiev() {
    try {
        achiveParams = BaseProfile::ResolveValue(achievementName, achiveParams);
    } catch (const std::exception&) {
        Init();
        SaveAchiev();
    }
}
