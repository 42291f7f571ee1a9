#pragma once
// Throttle for periodic work: its owner ticks it from a physics step or a frame update, and the callback
// runs on the first tick and then each time the ticked time has used up a period. An overshoot is
// carried into the next period, so after one long tick it runs on consecutive ticks (never twice in one)
// until the deficit is paid.

#include <functional>

class SlowUpdateProc {
public:
    using SlowUpdateDelegate = std::function<void()>;

    SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime);

    // One tick with the engine's current step time (the physics step inside one, else the frame time).
    void ProceedOnFixedUpdate();
    // One tick of `deltaTime`; a negative value means the engine's current step time.
    void ProceedOnFixedUpdate(float deltaTime);
    // Runs the callback now; with `resetTimer` the countdown restarts at the full period.
    void CallTick(bool resetTimer);

    float UpdateTime() const { return updateTime; }
    void SetUpdateTime(float value) { updateTime = value; }
    // Inside the callback: time since the previous run plus the overshoot at that run.
    float DeltaTime() const { return updateTime - updateCurrentTime; }

private:
    SlowUpdateDelegate slowUpdate;
    float updateTime;
    float updateCurrentTime = 0.0f;
};
