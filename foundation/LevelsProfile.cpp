/*
 * A level's record is kept as two separate profile values. Reading and writing build their keys
 * with the same function, which keeps them matched.
 */
#include "foundation/LevelsProfile.h"

#include "foundation/BaseProfile.h"

LevelInfo LevelsProfile::GetLevelInfo(int level) {
    LevelInfo info;
    info.SetIsAvailable(BaseProfile::ResolveValue<bool>(GetLevelId(level, LevelInfo_isAvaiable), false));
    info.SetStarsCount(BaseProfile::ResolveValue<int32_t>(GetLevelId(level, LevelInfo_StarsCount), 0));
    return info;
}

void LevelsProfile::SetLevelInfo(int level, const LevelInfo& info) {
    BaseProfile::StoreValue(info.IsAvailable(), GetLevelId(level, LevelInfo_isAvaiable));
    BaseProfile::StoreValue(info.StarsCount(), GetLevelId(level, LevelInfo_StarsCount));
}

std::string LevelsProfile::GetLevelId(int level, const std::string& param) {
    // Level 3 with LevelInfo_StarsCount gives "LevelInfo_3_LevelInfo.StarsCount".
    return "LevelInfo_" + std::to_string(level) + "_" + param;
}
