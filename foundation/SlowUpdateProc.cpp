/*
 * Counts a period down by the ticked time and runs the callback once nothing is left.
 */
#include "foundation/SlowUpdateProc.h"

#include "platform/core/Time.h"

SlowUpdateProc::SlowUpdateProc(SlowUpdateDelegate slowUpdate, float updateTime)
    : slowUpdate(std::move(slowUpdate)), updateTime(updateTime) {}

void SlowUpdateProc::ProceedOnFixedUpdate() {
    ProceedOnFixedUpdate(-1.0f);
}

void SlowUpdateProc::ProceedOnFixedUpdate(float deltaTime) {
    if (deltaTime < 0.0f) deltaTime = sky::Time::deltaTime();
    // With period 1 and ticks of 0.4, the third tick leaves -0.2, so the fourth runs the callback
    // and counts on from 0.8.
    if (updateCurrentTime <= 0.0f) {
        if (slowUpdate) slowUpdate();
        // Read after the callback: a callback that changed the period gets its new period.
        updateCurrentTime += updateTime;
    }
    updateCurrentTime -= deltaTime;
}

void SlowUpdateProc::CallTick(bool resetTimer) {
    if (slowUpdate) slowUpdate();
    if (resetTimer) updateCurrentTime = updateTime;
}
