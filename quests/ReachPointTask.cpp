/*
 * Carries out the tasks that place the player somewhere: by walking into a point, or by teleport.
 * A walking task places its point at TaskStart, waits for PointReachedEvent and passes NextTask to
 * the virtual Advance, where the spontaneous kinds put their own rule. The teleport task moves on
 * by itself, at once or from a routine that keeps trying.
 */
#include "quests/ReachPointTask.h"

#include "character/PlayerInteractionsManager.h"
#include "platform/core/Routine.h"
#include "quests/GameEventManager.h"
#include "quests/QuestForBuyItem.h"
#include "quests/Qwest.h"
#include "quests/QwestPoints.h"
#include "quests/StartSpontaiousQuest.h"

#include <algorithm>
#include <functional>

void ReachPointTask::TaskStart() {
    BaseTask::TaskStart();
    PlaceOnFootPoint(PointPosition, AdditionalPointRadius, point);
}

void ReachPointTask::Finished() {
    ReturnPoint(point.Get());
    BaseTask::Finished();
}

void ReachPointTask::PointReachedEvent(const sky::Vector3&, BaseTask* task) {
    if (task != this) return;
    // Forgotten before moving on, so a Finished that follows hands ReturnPoint null and not the
    // point already reached.
    point.Reset();
    Advance(NextTask);
}

void ReachPointTaskBuyTask::TaskStart() {
    // Null when the quest is of another kind; Advance then falls back to the ordinary MoveOn.
    CurrentQwestBuy = dynamic_cast<QuestForBuyItem*>(CurrentQwest);
    ReachPointTask::TaskStart();
}

void ReachPointTaskBuyTask::Advance(BaseTask* task) {
    if (CurrentQwestBuy)
        CurrentQwestBuy->MoveToTask(task);
    else
        MoveOn(task);
}

void FinishDrivingBuyTask::Advance(BaseTask* task) {
    ReachPointTaskBuyTask::Advance(task);
    // A null task means the quest has no further step, so the car goes only after the last one.
    if (!task)
        if (StartSpontaiousQuest* spontaneous = StartSpontaiousQuest::Find()) spontaneous->HideTheCar();
}

// ---- teleport ----

namespace {

// Retries the task's teleport once a frame while the task stays current in its running quest.
sky::Routine RetryTeleport(TeleportPlayerToPositionTask* task, std::function<bool()> attempt) {
    for (;;) {
        // Waits first, because TaskStart has just made an attempt in this frame.
        co_await sky::Wait::Frame();
        const GameEventManager* manager = GameEventManager::Find();
        const Qwest* quest = task->Quest();
        if (!manager || !quest || quest->GetCurrentTask() != task) co_return;
        const auto& active = manager->ActiveQwests;
        if (std::find(active.begin(), active.end(), quest) == active.end()) co_return;
        if (attempt()) co_return;
    }
}

} // namespace

bool TeleportPlayerToPositionTask::TryTeleport() {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    if (!interactions || !interactions->TeleportPlayerToPosition(targetPosition, targetRotarion))
        return false;
    // Moving on belongs to the successful attempt, so the routine simply stops when it gets true.
    MoveOn(NextTask);
    return true;
}

void TeleportPlayerToPositionTask::TaskStart() {
    BaseTask::TaskStart();
    if (TryTeleport()) return;
    if (GameEventManager* manager = GameEventManager::Find())
        manager->StartRoutine(RetryTeleport(this, [this] { return TryTeleport(); }));
}

void TeleportPlayerToPositionTask::Finished() {
    BaseTask::Finished();
}
