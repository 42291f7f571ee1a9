/*
 * Drives a quest along its chain of tasks. Init prepares the tasks and starts the first; after
 * that each MoveToTask finishes the current task and starts the one it is given, without
 * consulting the order of TasksList. A null task closes the quest.
 */
#include "quests/Qwest.h"

#include "frontend/InGameLogManager.h"
#include "frontend/UIGame.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/QwestCompleteViewController.h"
#include "quests/QwestTimerManager.h"

Qwest::Qwest(std::vector<BaseTask*> tasks) : TasksList(std::move(tasks)) {
    if (!TasksList.empty()) currentTask = TasksList.front();
}

void Qwest::Init() {
    StartSelectedDialog(StartDialog);
    // The first task starts only after this loop, so if it moves on at once, the next task is
    // already initialized.
    for (BaseTask* task : TasksList)
        task->Init(this);
    if (IsTimeQwest()) QwestTimerManager::Instance().StartCountdown(TimerValue, this);
    InGameLogManager::TryRegisterNewMessage(MessageType::QuestStart, QwestTitle);
    // Set again here because a quest that ran before still has its last task as the current one.
    currentTask = TasksList.empty() ? nullptr : TasksList.front();
    if (currentTask) currentTask->TaskStart();
}

void Qwest::MoveToTask(BaseTask* task) {
    if (currentTask) currentTask->Finished();
    if (task) {
        // Set before TaskStart, so a task that completes during its own start finishes itself and
        // not its predecessor.
        currentTask = task;
        // An AdditionalTimer of 30.5 adds 30.5 seconds, but the log shows 30.
        if (IsTimeQwest() && task->AdditionalTimer > 0.0f) {
            QwestTimerManager::Instance().AddAdditionalTime(task->AdditionalTimer);
            InGameLogManager::TryRegisterNewMessage(MessageType::AddQuestTime,
                                                    std::to_string(static_cast<int>(task->AdditionalTimer)));
        }
        task->TaskStart();
        if (GameEventManager* manager = GameEventManager::Find()) manager->RefreshQwestArrow();
        return;
    }
    // The chain is over; the last task stays current.
    StartSelectedDialog(EndDialog);
    InGameLogManager::TryRegisterNewMessage(MessageType::QuestFinished, QwestTitle);
    if (IsTimeQwest()) QwestTimerManager::Instance().EndCountdown();
    Rewards.GiveReward();
    if (ShowQwestCompletePanel)
        if (auto* ui = Game::UI::UIGame::Instance())
            if (auto* panel = ui->questCompleteUI.Get()) panel->Show(Rewards);
    // The manager is told last, when the reward has been given and the panel shown.
    GameEventManager::Instance().QwestResolved(this);
}

std::string Qwest::GetQwestStatus() const {
    return QwestTitle + ": " + (currentTask ? currentTask->TaskStatus() : std::string());
}

sky::SceneObject* Qwest::GetQwestTarget() const {
    return currentTask ? currentTask->TaskTarget() : nullptr;
}

void Qwest::StartSelectedDialog(const std::string& dialog) const {
    BaseTask::StartDialog(dialog);
}
