/*
 * Counts its own starts to pick the quest's next task: with TaskChecksCount 3, starts one and two
 * go to ReturnTask and the third to NextTask.
 */
#include "quests/CounterTask.h"

#include "quests/Qwest.h"

void CounterTask::Init(Qwest* qwest) {
    BaseTask::Init(qwest);
    checkedCount = 0;
}

void CounterTask::TaskStart() {
    if (++checkedCount < TaskChecksCount) {
        BaseTask::TaskStart();
        MoveOn(ReturnTask);
        return;
    }
    MoveOn(NextTask);
}
