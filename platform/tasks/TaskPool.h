#pragma once
// A small fixed pool of worker threads. Run hands a function to a worker and returns at once; nothing
// waits for it. An exception leaving a task is logged and the worker goes on. At shutdown (or process
// exit) running tasks finish and queued ones are dropped.

#include <functional>

namespace sky {

class TaskPool {
public:
    // Queues `task`; false when the pool has been shut down (the task is not run).
    static bool Run(std::function<void()> task);
    static int workerCount();
    // Blocks until no task is queued or running (tests and orderly ends use it).
    static void WaitIdle();
    // Stops the workers: running tasks finish, queued ones are dropped. Later Run calls are refused.
    static void Shutdown();
};

} // namespace sky
