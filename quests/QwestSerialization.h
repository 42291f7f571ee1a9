/*
 * Describes to the serializer how each quest and task class maps to the quest asset: a class tag,
 * the parent class as Base, and a Fields list pairing each asset key with a member. A description
 * lists only what its own class adds; the rest stands in the description that Base names, up to a
 * class whose Base is void. RegisterQwestTypes then hands every described class to
 * OrvaneSerializier and has to run before a quest asset is read. Tags and keys are the asset's
 * format, so they must stay as spelled even when a C++ member is renamed.
 */
#pragma once
// How quests and their tasks are written in the quest asset: public fields under their names, one class
// tag per task kind ("Game.GlobalComponent.Qwest." + class name), quests and tasks shared by reference.

#include "foundation/OrvaneSerializier.h"
#include "quests/BaseTask.h"
#include "quests/CounterTask.h"
#include "quests/FightTasks.h"
#include "quests/QuestEnums.h"
#include "quests/QuestForBuyItem.h"
#include "quests/Qwest.h"
#include "quests/ReachPointTask.h"
#include "quests/VehicleTasks.h"

// Root of the quest classes. Only authored data is listed, so state that a quest gathers while it
// runs has no place in the asset unless a line is added here.
template <> struct SharedDescription<Qwest> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.Qwest";
    using Base = void;
    // Being a template over X, one list serves every kind of FieldList that walks it, so the keys
    // are written down once.
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("Name", &Qwest::Name);
        f.Add("QwestTitle", &Qwest::QwestTitle);
        f.Add("Rewards", &Qwest::Rewards);
        f.Add("ShowQwestCompletePanel", &Qwest::ShowQwestCompletePanel);
        f.Add("TimerValue", &Qwest::TimerValue);
        f.Add("RepeatableQuest", &Qwest::RepeatableQuest);
        f.Add("MMMarkId", &Qwest::MMMarkId);
        f.AddNull("MarkForMiniMap"); // found in the scene, never stored
        // The tasks in the list can be of different kinds; the class tag stored with a task tells
        // which description applies to it.
        f.Add("TasksList", &Qwest::TasksList);
        // Links between quests are shared references, so a quest reached through both ParentQwest
        // and QwestTree is one object and not two copies.
        f.Add("ParentQwest", &Qwest::ParentQwest);
        f.Add("QwestTree", &Qwest::QwestTree);
        f.Add("StartPosition", &Qwest::StartPosition);
        f.Add("AdditionalStartPointRadius", &Qwest::AdditionalStartPointRadius);
        f.Add("StartDialog", &Qwest::StartDialog);
        f.Add("EndDialog", &Qwest::EndDialog);
    }
};

// The tag matters beyond the extra field: ReachPointTaskBuyTask casts its quest to
// QuestForBuyItem, and a quest stored under the plain Qwest tag fails that cast, so its tasks move
// on by the ordinary MoveOn.
template <> struct SharedDescription<QuestForBuyItem> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.QuestForBuyItem";
    using Base = Qwest;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("buyItemReward", &QuestForBuyItem::buyItemReward);
    }
};

// The part shared by all task kinds. Each task description below reaches it through its chain of
// Base aliases, so a key added here becomes part of every kind.
template <> struct SharedDescription<BaseTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.BaseTask";
    using Base = void;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("TaskText", &BaseTask::TaskText);
        // Neighbouring tasks may refer to each other through NextTask and PrevTask, which works
        // because tasks are shared by reference; writing them out in place would never end. A null
        // NextTask marks the last task of a quest.
        f.Add("NextTask", &BaseTask::NextTask);
        f.Add("PrevTask", &BaseTask::PrevTask);
        f.Add("AdditionalTimer", &BaseTask::AdditionalTimer);
        f.Add("DialogData", &BaseTask::DialogData);
        f.Add("EndDialogData", &BaseTask::EndDialogData);
    }
};

// The placed point itself is found at TaskStart and isn't listed; the asset holds only where it
// goes and how large it is.
template <> struct SharedDescription<ReachPointTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.ReachPointTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("PointPosition", &ReachPointTask::PointPosition);
        // An addition to a scale of 1, not a radius in itself: a stored 0.5 makes the point 1.5
        // times its normal size, and 0 leaves it as it is.
        f.Add("AdditionalPointRadius", &ReachPointTask::AdditionalPointRadius);
    }
};

// Keeps the authored count under TaskChecksCount, next to the common task fields that come from
// BaseTask.
template <> struct SharedDescription<CounterTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.CounterTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("TaskChecksCount", &CounterTask::TaskChecksCount);
        f.Add("ReturnTask", &CounterTask::ReturnTask);
    }
};

// Adds no data, yet needs its own description: the tag is what makes the reader create this class,
// with its different Advance, instead of a ReachPointTask. Its CurrentQwestBuy is worked out at
// TaskStart and so isn't stored.
template <> struct SharedDescription<ReachPointTaskBuyTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.ReachPointTaskBuyTask";
    using Base = ReachPointTask;
    template <class X> static void Fields(FieldList<X>&) {}
};

// Its data comes from further up the chain: PointPosition from ReachPointTask, two steps away, and
// TaskText from BaseTask, three steps away.
template <> struct SharedDescription<FinishDrivingBuyTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.FinishDrivingBuyTask";
    using Base = ReachPointTaskBuyTask;
    template <class X> static void Fields(FieldList<X>&) {}
};

// Based on BaseTask and not on ReachPointTask, so PointPosition is listed again here. The size key
// is also a different one, PointRadius in place of AdditionalPointRadius.
template <> struct SharedDescription<DriveToPointTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.DriveToPointTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("PointPosition", &DriveToPointTask::PointPosition);
        f.Add("SpecificVehicleName", &DriveToPointTask::SpecificVehicleName);
        f.Add("PointRadius", &DriveToPointTask::PointRadius);
        f.Add("VehicleType", &DriveToPointTask::VehicleType);
    }
};

// Stored exactly like DriveToPointTask except for the tag, which selects the class.
template <> struct SharedDescription<DriveToPointBuyCarTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.DriveToPointBuyCarTask";
    using Base = DriveToPointTask;
    template <class X> static void Fields(FieldList<X>&) {}
};

// Shares several keys with DriveToPointTask but doesn't derive from it, so a key changed there has
// to be changed here as well.
template <> struct SharedDescription<LeaveACarAtPointTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.LeaveACarAtPointTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("PointPosition", &LeaveACarAtPointTask::PointPosition);
        f.Add("SpecificVehicleName", &LeaveACarAtPointTask::SpecificVehicleName);
        f.Add("VehicleType", &LeaveACarAtPointTask::VehicleType);
        // Range and PointRadius are two separate values under separate keys; neither is derived
        // from the other here.
        f.Add("Range", &LeaveACarAtPointTask::Range);
        f.Add("PointRadius", &LeaveACarAtPointTask::PointRadius);
        f.Add("AtPointDialog", &LeaveACarAtPointTask::AtPointDialog);
    }
};

// The marker type names that the asset may use are those listed by
// SelectiveStringTagsContainer::MarkType.
template <> struct SharedDescription<StealAVehicleTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.StealAVehicleTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("SpecificVehicleName", &StealAVehicleTask::SpecificVehicleName);
        f.Add("VehicleType", &StealAVehicleTask::VehicleType);
        f.Add("countVisualMarks", &StealAVehicleTask::countVisualMarks);
        f.Add("markVisualType", &StealAVehicleTask::markVisualType);
    }
};

// The class name is spelled this way in the tag too, and the two belong together: correcting the
// tag alone would leave stored tasks of this kind without a match.
template <> struct SharedDescription<CheckAVehicleTast> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.CheckAVehicleTast";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("countVisualMarks", &CheckAVehicleTast::countVisualMarks);
        f.Add("markVisualType", &CheckAVehicleTast::markVisualType);
        f.Add("carSpawnPoint", &CheckAVehicleTast::carSpawnPoint);
    }
};

template <> struct SharedDescription<TeleportPlayerToPositionTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.TeleportPlayerToPositionTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("targetPosition", &TeleportPlayerToPositionTask::targetPosition);
        // The key repeats the member's spelling and is part of the format. The member starts as
        // the identity rotation, so a task built in code without setting it asks for no turn.
        f.Add("targetRotarion", &TeleportPlayerToPositionTask::targetRotarion);
    }
};

template <> struct SharedDescription<CollectItemsTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.CollectItemsTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("InitialCountToCollect", &CollectItemsTask::InitialCountToCollect);
        f.Add("PickupType", &CollectItemsTask::PickupType);
        f.Add("TargetFaction", &CollectItemsTask::TargetFaction);
        // One MarksCount stands beside two marker types, MarksTypeNPC and MarksTypePickUp.
        f.Add("MarksCount", &CollectItemsTask::MarksCount);
        f.Add("MarksTypeNPC", &CollectItemsTask::MarksTypeNPC);
        f.Add("MarksTypePickUp", &CollectItemsTask::MarksTypePickUp);
    }
};

template <> struct SharedDescription<MassacreTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.MassacreTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("WeaponItemID", &MassacreTask::WeaponItemID);
        f.Add("RequiredVictimsCount", &MassacreTask::RequiredVictimsCount);
        // The same keys as in CollectItemsTask, but bound to this class's own members; the two
        // lists are independent.
        f.Add("MarksTypeNPC", &MassacreTask::MarksTypeNPC);
        f.Add("MarksCount", &MassacreTask::MarksCount);
    }
};

// Another kind told apart by its tag alone; the weapon, victim and marker fields come from
// MassacreTask.
template <> struct SharedDescription<MassacreTaskBuyItem> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.MassacreTaskBuyItem";
    using Base = MassacreTask;
    template <class X> static void Fields(FieldList<X>&) {}
};

template <> struct SharedDescription<ComboTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.ComboTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("WeaponDependent", &ComboTask::WeaponDependent);
        f.Add("RequiredWeapon", &ComboTask::RequiredWeapon);
        f.Add("RequiredComboCount", &ComboTask::RequiredComboCount);
    }
};

// Derives straight from BaseTask, so despite the similar name it shares no fields with the kinds
// whose names end in BuyTask.
template <> struct SharedDescription<BuyGameItemTask> {
    static constexpr const char* Name = "Game.GlobalComponent.Qwest.BuyGameItemTask";
    using Base = BaseTask;
    template <class X> static void Fields(FieldList<X>& f) {
        f.Add("ItemID", &BuyGameItemTask::ItemID);
        f.Add("AddMoneyBeforeStartTask", &BuyGameItemTask::AddMoneyBeforeStartTask);
        f.Add("InGems", &BuyGameItemTask::InGems);
    }
};

// Makes every quest and task class known to the asset reader. A new task kind is added here.
inline void RegisterQwestTypes() {
    // The eighteen calls match the eighteen descriptions above one for one, base classes and kinds
    // without fields included. Writing a description does not register it, so a new kind needs
    // both.
    OrvaneSerializier::RegisterShared<Qwest>();
    OrvaneSerializier::RegisterShared<QuestForBuyItem>();
    OrvaneSerializier::RegisterShared<BaseTask>();
    OrvaneSerializier::RegisterShared<ReachPointTask>();
    OrvaneSerializier::RegisterShared<CounterTask>();
    OrvaneSerializier::RegisterShared<ReachPointTaskBuyTask>();
    OrvaneSerializier::RegisterShared<FinishDrivingBuyTask>();
    OrvaneSerializier::RegisterShared<DriveToPointTask>();
    OrvaneSerializier::RegisterShared<DriveToPointBuyCarTask>();
    OrvaneSerializier::RegisterShared<LeaveACarAtPointTask>();
    OrvaneSerializier::RegisterShared<StealAVehicleTask>();
    OrvaneSerializier::RegisterShared<CheckAVehicleTast>();
    OrvaneSerializier::RegisterShared<TeleportPlayerToPositionTask>();
    OrvaneSerializier::RegisterShared<CollectItemsTask>();
    OrvaneSerializier::RegisterShared<MassacreTask>();
    OrvaneSerializier::RegisterShared<MassacreTaskBuyItem>();
    OrvaneSerializier::RegisterShared<ComboTask>();
    OrvaneSerializier::RegisterShared<BuyGameItemTask>();
}
