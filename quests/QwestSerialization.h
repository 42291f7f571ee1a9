#pragma once
// How quests and their tasks are written in the quest asset: public fields under their names, one class
// tag per task kind ("Game.GlobalComponent.Qwest." + class name), quests and tasks shared by reference.

#include "foundation/OrvaneSerializier.h"
#include "quests/BaseTask.h"
#include "quests/CounterTask.h"
#include "quests/QuestForBuyItem.h"
#include "quests/Qwest.h"
#include "quests/ReachPointTask.h"

template <> struct SharedDescription<Qwest> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.Qwest";
    using Base = void;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("Name", &Qwest::Name);
        f.Add("QwestTitle", &Qwest::QwestTitle);
        f.Add("Rewards", &Qwest::Rewards);
        f.Add("ShowQwestCompletePanel", &Qwest::ShowQwestCompletePanel);
        f.Add("TimerValue", &Qwest::TimerValue);
        f.Add("RepeatableQuest", &Qwest::RepeatableQuest);
        f.Add("MMMarkId", &Qwest::MMMarkId);
        f.AddNull("MarkForMiniMap"); // found in the scene, never stored
        f.Add("TasksList", &Qwest::TasksList);
        f.Add("ParentQwest", &Qwest::ParentQwest);
        f.Add("QwestTree", &Qwest::QwestTree);
        f.Add("StartPosition", &Qwest::StartPosition);
        f.Add("AdditionalStartPointRadius", &Qwest::AdditionalStartPointRadius);
        f.Add("StartDialog", &Qwest::StartDialog);
        f.Add("EndDialog", &Qwest::EndDialog);
    }
};

template <> struct SharedDescription<QuestForBuyItem> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.QuestForBuyItem";
    using Base = Qwest;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("buyItemReward", &QuestForBuyItem::buyItemReward);
    }
};

template <> struct SharedDescription<BaseTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.BaseTask";
    using Base = void;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("TaskText", &BaseTask::TaskText);
        f.Add("NextTask", &BaseTask::NextTask);
        f.Add("PrevTask", &BaseTask::PrevTask);
        f.Add("AdditionalTimer", &BaseTask::AdditionalTimer);
        f.Add("DialogData", &BaseTask::DialogData);
        f.Add("EndDialogData", &BaseTask::EndDialogData);
    }
};

template <> struct SharedDescription<ReachPointTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.ReachPointTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("PointPosition", &ReachPointTask::PointPosition);
        f.Add("AdditionalPointRadius", &ReachPointTask::AdditionalPointRadius);
    }
};

template <> struct SharedDescription<CounterTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.CounterTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("TaskChecksCount", &CounterTask::TaskChecksCount);
        f.Add("ReturnTask", &CounterTask::ReturnTask);
    }
};

// Makes every quest and task class known to the asset reader. A new task kind is added here.
inline void RegisterQwestTypes() {
    OrvaneSerializier::RegisterShared<Qwest>();
    OrvaneSerializier::RegisterShared<QuestForBuyItem>();
    OrvaneSerializier::RegisterShared<BaseTask>();
    OrvaneSerializier::RegisterShared<ReachPointTask>();
    OrvaneSerializier::RegisterShared<CounterTask>();
}
