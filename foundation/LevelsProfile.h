/*
 * A level's record is a plain value: callers get a copy, change it and hand it back to be stored.
 * The description gives the record's fields names for the serializer, apart from the per-level
 * keys.
 */
#pragma once
// Level progress records: stars and availability per level, kept in the profile.

#include "foundation/OrvaneSerializier.h"

#include <cstdint>
#include <string>

class LevelInfo {
public:
    int32_t StarsCount() const { return _starsCount; }
    void SetStarsCount(int32_t stars) { _starsCount = stars; }
    bool IsAvailable() const { return _isAvailable; }
    void SetIsAvailable(bool available) { _isAvailable = available; }

    // Public because the description below takes pointers to these members.
    int32_t _starsCount = 0;
    bool _isAvailable = false;
};

template <> struct ObjectDescription<LevelInfo> {
    static constexpr const char* Name = "LevelInfo";
    static void Fields(FieldList<LevelInfo>& f) {
        f.Add("_starsCount", &LevelInfo::_starsCount);
        f.Add("_isAvailable", &LevelInfo::_isAvailable);
    }
};

class LevelsProfile {
public:
    // Both texts become part of the stored keys, so changing even their spelling would leave saved
    // values under keys that are no longer read.
    static constexpr const char* LevelInfo_isAvaiable = "LevelInfo.isAvaiable";
    static constexpr const char* LevelInfo_StarsCount = "LevelInfo.StarsCount";

    static LevelInfo GetLevelInfo(int level);
    static void SetLevelInfo(int level, const LevelInfo& info);
    static std::string GetLevelId(int level, const std::string& param);
};
