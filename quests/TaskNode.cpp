#include "quests/TaskNode.h"

#include "platform/core/SceneObject.h"
#include "quests/BaseTask.h"
#include "quests/CounterTask.h"
#include "quests/ReachPointTask.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

std::string Identity(const sky::Object* o) {
    return fmt::format("{}", static_cast<const void*>(o));
}

} // namespace

BaseTask* TaskNode::ToPo(serialization::SharedObjects& objects) {
    auto* task = objects.Make<BaseTask>();
    ToPoBase(*task);
    return task;
}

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
    if (!node) return nullptr;
    for (size_t i = 0; i < nodes.size() && i < tasks.size(); ++i)
        if (nodes[i] == node) return tasks[i];
    const TaskNode* next = NextTask.Get();
    const sky::SceneObject* parent = sceneObject()->parent();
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
    static_cast<CounterTask*>(task)->ReturnTask = GetBaseTask(ReturnTask.Get(), tasks, nodes);
}
