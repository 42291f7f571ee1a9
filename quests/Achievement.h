#pragma once
// An achievement: a component under the quest manager that receives every game event routed to
// achievements while it is not done, and keeps its progress in the profile under its name. The kinds and
// their completion join with the achievements.

#include "foundation/OrvaneSerializier.h"
#include "platform/core/Component.h"
#include "quests/IEvent.h"
#include "quests/UniversalReward.h"

#include <string>

class Achievement : public sky::Component, public GameEventHandlers {
public:
    // The stored progress, one profile value under the achievement's name.
    struct SaveLoadAchievmentStruct {
        bool isDone = false;
        int32_t achiveCounter = 0;
        int32_t achiveTarget = 0;

        SaveLoadAchievmentStruct() = default;
        SaveLoadAchievmentStruct(bool complite, int32_t counter, int32_t target)
            : isDone(complite), achiveCounter(counter), achiveTarget(target) {}
    };

    std::string achievementName = "NoNameAchievment";
    std::string achievementDiscription = "NoNameAchievment";
    std::string achievementPicture;
    UniversalReward Rewards;
    SaveLoadAchievmentStruct achiveParams;

    // The fresh state: not done, nothing counted, the kind's target.
    virtual void Init() { achiveParams = SaveLoadAchievmentStruct(false, 0, Target()); }
    virtual void SaveAchiev();
    // The stored state, the current one stored when there is none; an unreadable record starts afresh.
    virtual void LoadAchiev();
    // Done: out of the active list, saved at once, the reward paid and the popup shown.
    virtual void AchievComplite();

    // Achievements never see purchases of single items.
    void BuyItemEvent(GameItem*) override {}

protected:
    // The progress needed; 0 when the kind counts no progress.
    virtual int32_t Target() const { return 0; }
    // Reads the stored record into achiveParams; a missing one is stored from the current state. False,
    // with achiveParams untouched, when the stored record can't be read.
    bool ReadRecord();
};

template <> struct ObjectDescription<Achievement::SaveLoadAchievmentStruct> {
    static constexpr const char* Name = "Game.GameAchievements.Achievement+SaveLoadAchievmentStruct";
    static void Fields(FieldList<Achievement::SaveLoadAchievmentStruct>& f) {
        using S = Achievement::SaveLoadAchievmentStruct;
        f.Add("isDone", &S::isDone);
        f.Add("achiveCounter", &S::achiveCounter);
        f.Add("achiveTarget", &S::achiveTarget);
    }
};
