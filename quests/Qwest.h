#pragma once
// A quest: a chain of tasks of which one is current.

#include <string>

class BaseTask;

class Qwest {
public:
    std::string Name;
    BaseTask* GetCurrentTask() const { return m_currentTask; }
    void SetCurrentTask(BaseTask* task) { m_currentTask = task; }

private:
    BaseTask* m_currentTask = nullptr;
};
