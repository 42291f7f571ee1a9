/*
 * Gives quest tasks their shared behaviour: start and end dialogs, moving the quest forward or
 * back, and placing pooled points in the world. A placed point and its task refer to each other,
 * and a callback run before the point returns to the pool undoes both links. Callers therefore
 * return a point through the pool and leave the clearing of references to that callback.
 */
#include "quests/BaseTask.h"

#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "quests/DialogManager.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"
#include "quests/QwestPoints.h"

void BaseTask::TaskStart() {
    const GameEventManager* manager = GameEventManager::Find();
    // Only an active massacre task holds the dialog back; with no manager it is still started.
    if (!manager || !manager->MassacreTaskActive) StartDialog(DialogData);
}

void BaseTask::Finished() {
    StartDialog(EndDialogData);
    Target.Reset();
}

bool BaseTask::DialogPlayable(const std::string& dialog) {
    // Counted in characters, not in the bytes of their UTF-8 form.
    int characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 and they
    // are skipped; a two-byte letter counts once. A dialog of exactly MinCharDialogLength
    // characters is not played.
    for (unsigned char c : dialog)
        if ((c & 0xC0) != 0x80 && ++characters > Qwest::MinCharDialogLength) return true;
    return false;
}

void BaseTask::StartDialog(const std::string& dialog) {
    if (!DialogPlayable(dialog)) return;
    if (auto* dialogs = Game::DialogSystem::DialogManager::Find())
        dialogs->StartDialog(dialog);
    else
        sky::Log::Warning("Quest dialog not shown: DialogController is not initialized");
}

void BaseTask::MoveOn(BaseTask* task) {
    // The qualified name calls Qwest's own MoveToTask even where the quest's class overrides it.
    if (CurrentQwest) CurrentQwest->Qwest::MoveToTask(task);
}

void BaseTask::StepBack() {
    if (!CurrentQwest) return;
    // A first task has nothing to go back to, so stepping back from it fails the quest.
    if (PrevTask) {
        CurrentQwest->Qwest::MoveToTask(PrevTask);
        return;
    }
    if (GameEventManager* manager = GameEventManager::Find()) manager->QwestFailed(CurrentQwest);
}

namespace {

// Places a point of `templateName` for `task` at `at` (`size` sets it up first), held in `held` and the
// task's target while it stands; the return callback forgets it on both sides.
template <class P, class Size>
P* PlacePoint(BaseTask* task, const std::string& templateName, const sky::Vector3& at, sky::Ref<P>& held,
              sky::Ref<sky::SceneObject>& target, Size&& size) {
    GameEventManager& manager = GameEventManager::Instance();
    PoolManager& pool = PoolManager::Instance();
    P* placed = pool.GetFromPool<P>(templateName);
    // Nothing has been linked yet, so a failure leaves `held` and the target as they were.
    if (!placed) {
        sky::Log::Error(std::string(task->Kind()) + ": the template " + templateName +
                        " makes no quest point");
        return nullptr;
    }
    // The tasks live as long as their manager; a point returned after it is gone touches nothing.
    pool.AddBeforeReturnEvent(
        placed, PoolEventProcessor::PoolEvent(
                    [&held, &target, owner = sky::Ref<GameEventManager>(&manager)](sky::SceneObject* o) {
                        if (!owner) return;
                        target.Reset();
                        auto* returned = o->GetComponent<P>();
                        // By now `held` may refer to a newer point, so it is cleared only if it
                        // still holds the one being returned.
                        if (returned && held.Get() == returned) {
                            returned->Task = nullptr;
                            held.Reset();
                        }
                    }));
    size(*placed);
    placed->Task = task;
    placed->transform().SetParent(&manager.transform());
    // Set after parenting, so the change of parent can't shift the point away from `at`.
    placed->transform().SetPosition(at);
    held = placed;
    target = placed->sceneObject();
    return placed;
}

} // namespace

QwestPoint* BaseTask::PlaceOnFootPoint(const sky::Vector3& at, float additionalRadius,
                                       sky::Ref<QwestPoint>& held) {
    return PlacePoint(this, GameEventManager::Instance().QwestPointPrefab, at, held, Target,
                      [additionalRadius](QwestPoint& p) {
                          // An additional radius of 0 keeps the scale at 1, and 1.5 gives 2.5 on
                          // each axis.
                          p.transform().SetLocalScale(sky::Vector3(additionalRadius + 1.0f));
                      });
}

QwestVehiclePoint* BaseTask::PlaceDrivingPoint(const sky::Vector3& at, float radius,
                                               sky::Ref<QwestVehiclePoint>& held) {
    return PlacePoint(this, GameEventManager::Instance().QwestVehiclePointPrefab, at, held, Target,
                      [radius](QwestVehiclePoint& p) { p.SetRadius(radius); });
}

void BaseTask::ReturnPoint(sky::Component* held) {
    // Null is accepted, so a task can call this whether or not its point still stands.
    if (held) PoolManager::Instance().ReturnToPool(held);
}
