/*
 * Turns the authored task nodes of a quest into runtime tasks in two passes. Each node's ToPo
 * makes a task of its kind and copies the node's values, with ToPoBase adding the shared ones;
 * ProceedTaskLinks then resolves links between nodes into links between tasks. The linked tasks
 * must exist before the second pass, because a node's NextTask may come later in the list. Nodes
 * and tasks must keep the same order, as the index alone ties them together.
 */
#include "quests/TaskNode.h"

#include "platform/core/SceneObject.h"
#include "quests/BaseTask.h"
#include "quests/CounterTask.h"
#include "quests/FightTasks.h"
#include "quests/ReachPointTask.h"
#include "quests/VehicleTasks.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// The object's address as text, which tells apart two nodes of the same name in an error message.
std::string Identity(const sky::Object* o) {
    return fmt::format("{}", static_cast<const void*>(o));
}

} // namespace

BaseTask* TaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<BaseTask>();
    ToPoBase(*task);
    return task;
}

// Takes a task of any kind, so the ToPo overrides share it. Links aren't copied here, since they
// still point at nodes, not tasks.
void TaskNode::ToPoBase(BaseTask& task) const {
    task.TaskText = TaskText;
    task.DialogData = DialogData;
    task.EndDialogData = EndDialogData;
    task.AdditionalTimer = AdditionalTimer;
}

void TaskNode::ProceedTaskLinks(BaseTask* task, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes) {
    task->NextTask = GetBaseTask(NextTask.Get(), tasks, nodes);
    task->PrevTask = GetBaseTask(PrevTask.Get(), tasks, nodes);
}

BaseTask* TaskNode::GetBaseTask(const TaskNode* node, const std::vector<BaseTask*>& tasks,
                                const std::vector<TaskNode*>& nodes) const {
    // An empty link is valid and gives a null task; only a link to a node outside the list is an
    // error.
    if (!node) return nullptr;
    // With nodes {A, B, C} and tasks {a, b, c}, looking up B stops at index 1 and returns b. The
    // double bound keeps a shorter task list from being read past its end; a node beyond it counts
    // as not found.
    for (size_t i = 0; i < nodes.size() && i < tasks.size(); ++i)
        if (nodes[i] == node) return tasks[i];
    const TaskNode* next = NextTask.Get();
    const sky::SceneObject* parent = sceneObject()->parent();
    // The numbered arguments put the parent's name first, then this node and its NextTask, each
    // with its address.
    throw std::runtime_error(fmt::format("TaskNode-Task corresponding failed {4}->{0}({1})-{2}({3}) ",
                                         sceneObject()->name(), Identity(this),
                                         next ? next->sceneObject()->name() : "null",
                                         next ? Identity(next) : "null", parent ? parent->name() : "null"));
}

sky::Vector3 TaskNode::PositionOf(const sky::Ref<sky::SceneObject>& node) const {
    const sky::SceneObject* at = node.Get();
    return at ? at->transform().position() : transform().position();
}

BaseTask* ReachPointTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<ReachPointTask>();
    task->PointPosition = PositionOf(PointPosition);
    task->AdditionalPointRadius = AdditionalPointRadius;
    ToPoBase(*task);
    return task;
}

BaseTask* CounterTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<CounterTask>();
    task->TaskChecksCount = Counts;
    ToPoBase(*task);
    return task;
}

void CounterTaskNode::ProceedTaskLinks(BaseTask* task, const std::vector<BaseTask*>& tasks,
                                       const std::vector<TaskNode*>& nodes) {
    TaskNode::ProceedTaskLinks(task, tasks, nodes);
    // The cast is unchecked. It holds because this class's ToPo makes a CounterTask, so `task`
    // must be the one made from this node.
    static_cast<CounterTask*>(task)->ReturnTask = GetBaseTask(ReturnTask.Get(), tasks, nodes);
}

namespace {

// `at` is passed in because PositionOf is protected and out of reach for a free function. `Task`
// must derive from BaseTask, as ToPoBase takes one.
template <class Task>
Task* MakePointTask(serialization::SharedObjects& objects, const ReachPointTaskNode& node,
                    const sky::Vector3& at) {
    auto* task = objects.Make<Task>();
    task->PointPosition = at;
    task->AdditionalPointRadius = node.AdditionalPointRadius;
    node.ToPoBase(*task);
    return task;
}

// The plain and the buying node differ only in the task type, so a field added here reaches both.
template <class Task>
Task* MakeDriveTask(serialization::SharedObjects& objects, const DriveToPointTaskNode& node,
                    const sky::Vector3& at) {
    auto* task = objects.Make<Task>();
    task->PointPosition = at;
    task->SpecificVehicleName = node.VehicleName;
    task->PointRadius = node.PointRadius;
    task->VehicleType = node.VehicleType;
    node.ToPoBase(*task);
    return task;
}

} // namespace

BaseTask* ReachPointTaskNodeBuyItem::ToPo(serialization::SharedObjects& objects) {
    return MakePointTask<ReachPointTaskBuyTask>(objects, *this, PositionOf(PointPosition));
}

BaseTask* FinishDrivingAndBuyingQuestNode::ToPo(serialization::SharedObjects& objects) {
    return MakePointTask<FinishDrivingBuyTask>(objects, *this, PositionOf(PointPosition));
}

BaseTask* DriveToPointTaskNode::ToPo(serialization::SharedObjects& objects) {
    return MakeDriveTask<DriveToPointTask>(objects, *this, PositionOf(PointPosition));
}

BaseTask* DriveToPointTaskNodeBuyItem::ToPo(serialization::SharedObjects& objects) {
    return MakeDriveTask<DriveToPointBuyCarTask>(objects, *this, PositionOf(PointPosition));
}

BaseTask* LeaveACarAtPointTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<LeaveACarAtPointTask>();
    task->PointPosition = PositionOf(PointPosition);
    task->SpecificVehicleName = VehicleName;
    task->VehicleType = VehicleType;
    // PointRadius belongs to the driving point, while Range limits how far from it the car may be
    // left. With the defaults of 2 and 10, a car left 6 units away still counts.
    task->Range = LeaveRange;
    task->PointRadius = PointRadius;
    task->AtPointDialog = AtPointDialog;
    ToPoBase(*task);
    return task;
}

BaseTask* StealAVehicleTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<StealAVehicleTask>();
    task->SpecificVehicleName = VehicleName;
    task->VehicleType = VehicleType;
    task->countVisualMarks = MarksCount;
    task->markVisualType = MarksType;
    ToPoBase(*task);
    return task;
}

BaseTask* UseAVehicleTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<CheckAVehicleTast>();
    // The task takes the wanted model from the car it summons at this point, not from the node.
    task->carSpawnPoint = PositionOf(carSpawnPointPosition);
    task->countVisualMarks = MarksCount;
    task->markVisualType = MarksType;
    ToPoBase(*task);
    return task;
}

// With the flag off or the target missing, the values from SetTarget or an earlier call stay.
// Otherwise they are overwritten on the node itself.
void TeleportPlayerToPositionTaskNode::UpdatePostions() {
    if (!m_LoadPositionFromTargetTransform) return;
    if (const sky::SceneObject* target = m_TargetPoint.Get()) {
        m_TargetPositon = target->transform().position();
        m_TargetRotation = target->transform().rotation();
    }
}

BaseTask* TeleportPlayerToPositionTaskNode::ToPo(serialization::SharedObjects& objects) {
    // Must come before the copy below, so that the task gets the target's position and rotation as
    // they are at conversion.
    UpdatePostions();
    auto* task = objects.Make<TeleportPlayerToPositionTask>();
    task->targetPosition = m_TargetPositon;
    task->targetRotarion = m_TargetRotation;
    ToPoBase(*task);
    return task;
}

BaseTask* CollectItemTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<CollectItemsTask>();
    task->InitialCountToCollect = ItemCount;
    task->PickupType = QwestPickupType;
    task->TargetFaction = TagetFaction;
    task->MarksCount = MarksCount;
    task->MarksTypeNPC = MarksTypeNPC;
    task->MarksTypePickUp = MarksTypePickUp;
    ToPoBase(*task);
    return task;
}

BaseTask* MassacreTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<MassacreTask>();
    task->WeaponItemID = WeaponItemID;
    task->RequiredVictimsCount = RequiredVictimsCount;
    task->MarksCount = MarksCount;
    task->MarksTypeNPC = MarksTypeNPC;
    ToPoBase(*task);
    return task;
}

BaseTask* MassacareBuyItemNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<MassacreTaskBuyItem>();
    task->RequiredVictimsCount = RequiredVictimsCount;
    task->MarksCount = MarksCount;
    task->MarksTypeNPC = MarksTypeNPC;
    ToPoBase(*task);
    return task;
}

BaseTask* ComboTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<ComboTask>();
    // RequiredWeapon is copied even when WeaponDependent is false, so the task has to look at
    // both.
    task->WeaponDependent = WeaponDependent;
    task->RequiredWeapon = RequiredWeapon;
    task->RequiredComboCount = RequiredComboCount;
    ToPoBase(*task);
    return task;
}

BaseTask* BuyGameItemTaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<BuyGameItemTask>();
    task->AddMoneyBeforeStartTask = AddMoneyBeforeStartTask;
    task->ItemID = ItemID;
    task->InGems = InGems;
    ToPoBase(*task);
    return task;
}
