/*
 * Runs tasks on a fixed set of workers that take them from a shared queue, in a pool built on
 * first use. One mutex guards the queue, the running count and the stop flag, and tasks run
 * outside it. WaitIdle watches the queue and the count, while Shutdown empties the queue and joins
 * the workers for good.
 */
#include "platform/tasks/TaskPool.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace sky {

namespace {
class Pool {
public:
    explicit Pool(int workers) {
        // Threads start in the body, once every member they use has been constructed.
        for (int i = 0; i < workers; ++i)
            m_threads.emplace_back([this] { Work(); });
    }
    ~Pool() { Shutdown(); }

    bool Run(std::function<void()> task) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return false;
            m_queue.push_back(std::move(task));
        }
        m_wake.notify_one();
        return true;
    }

    void WaitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
    }

    void Shutdown() {
        {
            std::lock_guard lock(m_mutex);
            // Lets the destructor follow an explicit Shutdown without doing the work twice.
            if (m_stopping && m_threads.empty()) return;
            m_stopping = true;
            m_queue.clear();
        }
        m_wake.notify_all();
        // Joined without the lock, since a finishing worker needs it to lower m_running.
        for (auto& t : m_threads)
            if (t.joinable()) t.join();
        m_threads.clear();
        m_idle.notify_all();
    }

    int size() const { return static_cast<int>(m_threads.size()); }

private:
    void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                // Tested before the queue, so a stopping worker takes no further task.
                if (m_stopping) return;
                task = std::move(m_queue.front());
                m_queue.pop_front();
                // Raised under the same lock as the removal, so WaitIdle cannot see an empty queue
                // and a zero count while a task is about to start.
                ++m_running;
            }
            try {
                task();
            } catch (const std::exception& e) {
                Log::Exception(e.what());
            } catch (...) {
                Log::Exception("Unknown exception in a worker task");
            }
            {
                std::lock_guard lock(m_mutex);
                --m_running;
            }
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    int m_running = 0;
    bool m_stopping = false;
};

Pool& Instance() {
    // The hardware count may be reported as 0, which gives 2 workers; 3 gives 3 and 16 gives 4.
    static Pool pool(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)));
    return pool;
}
} // namespace

bool TaskPool::Run(std::function<void()> task) {
    // Refused here, since calling an empty function would throw in the worker.
    if (!task) return false;
    return Instance().Run(std::move(task));
}

int TaskPool::workerCount() {
    return Instance().size();
}

void TaskPool::WaitIdle() {
    Instance().WaitIdle();
}

void TaskPool::Shutdown() {
    Instance().Shutdown();
}

} // namespace sky
