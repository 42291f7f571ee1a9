#pragma once
// A step of a quest. Only the quest's current task runs: it is started, takes the game events routed to its
// quest and ends itself by moving its quest on, to NextTask or back to PrevTask.

#include "platform/core/Object.h"
#include "quests/IEvent.h"

#include <string>
#include <utility>
#include <vector>

namespace sky {
class SceneObject;
}
class Qwest;

class BaseTask : public GameEventHandlers {
public:
    std::string TaskText;
    BaseTask* NextTask = nullptr; // none: the quest ends after this task
    BaseTask* PrevTask = nullptr;
    float AdditionalTimer = 0.0f; // seconds added to a running countdown when this task becomes current
    std::string DialogData;       // dialog JSON played at the start
    std::string EndDialogData;    // dialog JSON played at the end

    // Plays the start dialog unless a massacre runs.
    virtual void TaskStart();
    virtual void Init(Qwest* qwest) { CurrentQwest = qwest; }
    // Plays the end dialog and forgets the target.
    virtual void Finished();
    virtual std::string TaskStatus() const { return TaskText; }
    virtual sky::SceneObject* TaskTarget() const { return Target.Get(); }

    // Hands a dialog JSON text to the dialog panel when it is longer than Qwest::MinCharDialogLength.
    static void StartDialog(const std::string& dialog);
    static bool DialogPlayable(const std::string& dialog);

    // Every dialog text of the task, with the member that holds it, for the checks made as quests load.
    virtual void DialogTexts(std::vector<std::pair<const char*, const std::string*>>& out) const {
        out.emplace_back("DialogData", &DialogData);
        out.emplace_back("EndDialogData", &EndDialogData);
    }

protected:
    sky::Ref<sky::SceneObject> Target;
    Qwest* CurrentQwest = nullptr;
};
