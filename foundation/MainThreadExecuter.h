#pragma once
// Runs jobs queued from any thread (the ad SDK's callbacks) on the main thread, a few per frame. The
// queue belongs to the process and exists before any executer does, so a job queued early waits for the
// first executer instead of being lost.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <functional>

class MainThreadExecuter : public sky::Component {
public:
    using Runnable = std::function<void()>;

    // The registered executer, or nothing before the first one exists.
    static MainThreadExecuter* Instance();
    // Queues a job; callable from any thread. The lock is held only to add it.
    static void Run(Runnable runnable);
    // Jobs waiting in the queue.
    static int Pending();

    int RunsPerFrame = 5;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static sky::Ref<MainThreadExecuter> instance;
};
