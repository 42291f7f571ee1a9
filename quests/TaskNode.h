#pragma once
// Authoring nodes of quest tasks: components under a quest node in the game scene, one per task, linked to
// each other as the chain runs. QwestNode::ToPo turns them into the tasks of the quest asset.

#include "foundation/OrvaneSerializier.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class BaseTask;

class TaskNode : public sky::Component {
public:
    std::string TaskText;
    sky::Ref<TaskNode> PrevTask;
    sky::Ref<TaskNode> NextTask;
    float AdditionalTimer = 0.0f;
    std::string DialogData;
    std::string EndDialogData;
    bool IsDebug = false;

    // A new task of the node's kind with the node's values, owned by `objects`.
    virtual BaseTask* ToPo(serialization::SharedObjects& objects);
    // Links the task made from this node to the tasks made from the nodes this one links to; `tasks` and
    // `nodes` are the quest's, index by index.
    virtual void ProceedTaskLinks(BaseTask* task, const std::vector<BaseTask*>& tasks,
                                  const std::vector<TaskNode*>& nodes);

    void ToPoBase(BaseTask& task) const;
    // The task made from `node`; none for none. Throws when `node` is no task node of this quest.
    BaseTask* GetBaseTask(const TaskNode* node, const std::vector<BaseTask*>& tasks,
                          const std::vector<TaskNode*>& nodes) const;

protected:
    // The world position of `node`, or this node's when there is none.
    sky::Vector3 PositionOf(const sky::Ref<sky::SceneObject>& node) const;
};

class ReachPointTaskNode : public TaskNode {
public:
    sky::Ref<sky::SceneObject> PointPosition;
    float AdditionalPointRadius = 0.0f;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
};

class CounterTaskNode : public TaskNode {
public:
    int Counts = 0;
    sky::Ref<TaskNode> ReturnTask;

    BaseTask* ToPo(serialization::SharedObjects& objects) override;
    void ProceedTaskLinks(BaseTask* task, const std::vector<BaseTask*>& tasks,
                          const std::vector<TaskNode*>& nodes) override;
};
