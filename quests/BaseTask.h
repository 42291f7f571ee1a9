#pragma once
// A step of a quest. Only the quest's current task runs: it is started, takes the game events routed to its
// quest and ends itself by moving its quest on, to NextTask or back to PrevTask.

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "quests/IEvent.h"

#include <string>
#include <utility>
#include <vector>

namespace sky {
class Component;
class SceneObject;
} // namespace sky
class Qwest;
class QwestPoint;
class QwestVehiclePoint;
class QuestForBuyItem;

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
    // Every screen-marker type name the task uses, with its member, checked as quests load.
    virtual void MarkTypes(std::vector<std::pair<const char*, const std::string*>>&) const {}
    // The class name, as the asset's type tag and the search object's name carry it.
    virtual const char* Kind() const { return "BaseTask"; }
    // The kind goes back to PrevTask when the player breaks a precondition.
    virtual bool StepsBack() const { return false; }

    Qwest* Quest() const { return CurrentQwest; }

protected:
    // Moves the owning quest on to `task` with the plain quest rule (none: the quest is complete).
    void MoveOn(BaseTask* task);
    // Steps the quest back to PrevTask. Without one there is nothing to go back to, so the quest fails
    // rather than counting as done.
    void StepBack();

    // A pooled on-foot or driving point for this task at `at`, held in `held` until it is reached, returned
    // or taken back by Finished; the task's target while it stands. None when the template makes no point.
    QwestPoint* PlaceOnFootPoint(const sky::Vector3& at, float additionalRadius, sky::Ref<QwestPoint>& held);
    QwestVehiclePoint* PlaceDrivingPoint(const sky::Vector3& at, float radius,
                                         sky::Ref<QwestVehiclePoint>& held);
    // Gives a still-held point back to the pool.
    static void ReturnPoint(sky::Component* held);

    sky::Ref<sky::SceneObject> Target;
    Qwest* CurrentQwest = nullptr;
};
