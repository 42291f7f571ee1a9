/*
 * Run puts jobs in a queue, and the registered component takes them out oldest first in Update.
 * The queue is static and apart from the component, so jobs added while none exists wait for the
 * next one. A mutex guards each access to the queue, but jobs run outside it.
 */
#include "foundation/MainThreadExecuter.h"

#include "foundation/DuplicateGuard.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <deque>
#include <exception>
#include <mutex>

namespace {

struct JobQueue {
    std::mutex mutex;
    std::deque<MainThreadExecuter::Runnable> runnables;
};

JobQueue& Queue() {
    static JobQueue queue;
    return queue;
}

// Takes the oldest job under the lock; false when there is none.
bool TakeJob(MainThreadExecuter::Runnable& job) {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    if (q.runnables.empty()) return false;
    job = std::move(q.runnables.front());
    q.runnables.pop_front();
    return true;
}

} // namespace

sky::Ref<MainThreadExecuter> MainThreadExecuter::instance;

MainThreadExecuter* MainThreadExecuter::Instance() {
    return instance.Get();
}

void MainThreadExecuter::Run(Runnable runnable) {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    q.runnables.push_back(std::move(runnable));
}

int MainThreadExecuter::Pending() {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    // A snapshot: other threads can change the number as soon as the lock is released.
    return static_cast<int>(q.runnables.size());
}

void MainThreadExecuter::Awake() {
    // A registered component that is already being destroyed does not count, so the newcomer takes
    // its place.
    if (auto* live = instance.Get(); live && live != this && !live->IsDestroying()) {
        DestroyDuplicateObject(*this);
        return;
    }
    instance = this;
    sky::KeepAcrossLoads(sceneObject());
}

void MainThreadExecuter::Update() {
    // Keeps a duplicate that still awaits its removal from running jobs.
    if (instance.Get() != this) return;
    for (int i = 0; i < RunsPerFrame; ++i) {
        Runnable job;
        // The lock is released before the job runs, so a job can call Run itself without blocking
        // on the mutex.
        if (!TakeJob(job)) return;
        // An empty job is dropped instead of called, but uses up one of the frame's runs.
        if (!job) continue;
        try {
            job();
        } catch (const std::exception& e) {
            // The jobs behind it wait for later frames.
            sky::Log::Exception(std::string("MainThreadExecuter: job failed: ") + e.what());
            return;
        } catch (...) {
            sky::Log::Exception("MainThreadExecuter: job failed");
            return;
        }
    }
}

void MainThreadExecuter::OnDestroy() {
    // A duplicate also ends up here and must not clear the live component's registration.
    if (instance.Get() == this) instance.Reset();
}
