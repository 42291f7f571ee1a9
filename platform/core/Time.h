#pragma once
// Game, unscaled and real time of the running engine. Inside a physics step `deltaTime` is the fixed step.

namespace sky {

class Time {
public:
    static float time();
    static float deltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeSinceLevelLoad();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static bool inFixedTimeStep();
    static float maximumDeltaTime();
};

} // namespace sky
