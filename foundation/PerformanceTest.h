#pragma once
// One test of the device benchmark: runs by itself once started and reports its score once, when it ends.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>

class PerformanceTest : public sky::Component {
public:
    using CalcOfResults = std::function<void(float result, PerformanceTest* test)>;

    bool IsEnd = false;
    // A pure load generator: its score is not counted.
    bool IsNotReturnResults = false;
    float DetectingTime = 1.0f; // seconds
    float Result = 0.0f;        // 0..100 nominal, may fall outside
    sky::Event<float, PerformanceTest*> EndTestingEvent;

    virtual void Init() = 0;
    virtual float GetResult() { return Result; }
    virtual void EndTesting() = 0;

    // Marks the test ended and reports; a test reports only once.
    void CallEndTestingEvent(float result, PerformanceTest* test);
};

// Frame rate over the test time: 58 frames a second scores 100; the score is not capped.
class FpsTest : public PerformanceTest {
public:
    float MaxFps = 58.0f;
    float timer = 0.0f;
    float sumFps = 0.0f, fpsCounter = 0.0f, fps = 0.0f, absFps = 0.0f;
    bool isInit = false;

    void Init() override;
    void EndTesting() override;
    void Update() override;
};
