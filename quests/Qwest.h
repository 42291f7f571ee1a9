#pragma once
// A quest: a chain of tasks read from the quest asset. Started from its start point, it runs its tasks one
// after the other and, when the chain ends, pays its reward and is resolved by the quest manager.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "quests/UniversalReward.h"

#include <string>
#include <vector>

namespace sky {
class SceneObject;
}
class BaseTask;

class Qwest {
public:
    // A dialog text must be longer than this to be played.
    static constexpr int MinCharDialogLength = 2;

    std::string Name; // identity: the key stored in "QwestStatus"
    std::string QwestTitle;
    UniversalReward Rewards;
    bool ShowQwestCompletePanel = false;
    float TimerValue = 0.0f; // seconds; above 0 the quest is timed
    bool RepeatableQuest = false;
    int MMMarkId = -1; // child of the manager's map marks that marks the start; -1 none
    // That mark, found on first use and kept.
    sky::Ref<sky::SceneObject> MarkForMiniMap;
    std::vector<BaseTask*> TasksList; // element 0 is the first task
    Qwest* ParentQwest = nullptr;     // must be completed before this one is placed
    std::vector<Qwest*> QwestTree;    // follow-ups placed when this one completes
    sky::Vector3 StartPosition{0.0f};
    float AdditionalStartPointRadius = 0.0f; // the start point is scaled by this + 1
    std::string StartDialog;
    std::string EndDialog;

    Qwest() = default;
    explicit Qwest(std::vector<BaseTask*> tasks);
    virtual ~Qwest() = default;

    bool IsTimeQwest() const { return TimerValue > 0.0f; }
    // Starts the quest: its dialog, every task's Init, the countdown of a timed quest, the log line and the
    // first task.
    void Init();
    // Finishes the current task and starts `task`; without one the quest is complete.
    virtual void MoveToTask(BaseTask* task);
    BaseTask* GetCurrentTask() const { return currentTask; }
    // Title + ": " + the current task's status.
    std::string GetQwestStatus() const;
    sky::SceneObject* GetQwestTarget() const;
    void StartSelectedDialog(const std::string& dialog) const;

protected:
    BaseTask* currentTask = nullptr;
};
