#pragma once
// One thread of its own that runs posted jobs one at a time, oldest first: the thread on which a stand-in
// service (adverts, push notifications) calls its listeners, as a device's services do.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace sky {

class SerialThread {
public:
    SerialThread() = default;
    // Queued jobs still run before the thread ends.
    ~SerialThread();
    SerialThread(const SerialThread&) = delete;
    SerialThread& operator=(const SerialThread&) = delete;

    // Queues a job; the thread starts on first use. Callable from any thread.
    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run. Must not be called from a job.
    void WaitIdle();
    // Whether the caller is this thread.
    bool IsCurrent() const;

private:
    void Work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<std::function<void()>> m_jobs;
    std::thread m_thread;
    std::thread::id m_id;
    bool m_running = false; // a job is running
    bool m_stopping = false;
};

} // namespace sky
