#pragma once
// A task that sends its quest back to ReturnTask until it has been started TaskChecksCount times, then
// moves on.

#include "quests/BaseTask.h"

class CounterTask : public BaseTask {
public:
    int TaskChecksCount = 0;
    BaseTask* ReturnTask = nullptr;

    void Init(Qwest* qwest) override;
    void TaskStart() override;
    const char* Kind() const override { return "CounterTask"; }

    int CheckedCount() const { return checkedCount; }

private:
    int checkedCount = 0;
};
