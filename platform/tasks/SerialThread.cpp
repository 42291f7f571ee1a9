/*
 * Runs posted jobs in order on a single thread that the first Post creates. Post and Work share
 * the queue under one mutex, and jobs run with it released, so a job may post more. The destructor
 * lets the queue drain before it joins.
 */
#include "platform/tasks/SerialThread.h"

#include "platform/core/Log.h"

#include <exception>

namespace sky {

SerialThread::~SerialThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void SerialThread::Post(std::function<void()> job) {
    if (!job) return;
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // Checked under the lock, so two simultaneous first posts cannot start two threads.
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { Work(); });
            m_id = m_thread.get_id();
        }
    }
    m_wake.notify_one();
}

void SerialThread::WaitIdle() {
    std::unique_lock lock(m_mutex);
    // The queue alone is not enough: a job leaves it before it runs.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

bool SerialThread::IsCurrent() const {
    std::lock_guard lock(m_mutex);
    // Until the first Post, m_id is the default id, which matches no running thread.
    return std::this_thread::get_id() == m_id;
}

void SerialThread::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) return; // stopping with nothing left
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_running = true;
        }
        // An exception leaving the thread's function would end the process.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Exception(std::string("Service listener failed: ") + e.what());
        } catch (...) {
            Log::Exception("Service listener failed");
        }
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_idle.notify_all();
    }
}

} // namespace sky
