#include "foundation/PerformanceTest.h"

#include "platform/core/Time.h"

void PerformanceTest::CallEndTestingEvent(float result, PerformanceTest* test) {
    if (IsEnd) return;
    IsEnd = true;
    EndTestingEvent.Invoke(result, test);
}

void FpsTest::Init() {
    timer = DetectingTime;
    isInit = true;
}

void FpsTest::EndTesting() {
    Result = absFps * (100.0f / MaxFps);
    CallEndTestingEvent(Result, this);
}

void FpsTest::Update() {
    if (!isInit) return;
    const float frameTime = sky::Time::deltaTime();
    timer -= frameTime;
    if (timer <= 0.0f) {
        isInit = false;
        // Frames counted so far over the nominal test time; this frame is not counted.
        absFps = fpsCounter / DetectingTime;
        EndTesting();
    }
    // A frame of no length (a paused game) has no rate to add.
    if (frameTime <= 0.0f) return;
    sumFps += 1.0f / frameTime;
    fpsCounter += 1.0f;
    fps = 1.0f / frameTime;
    absFps = sumFps / fpsCounter;
}
