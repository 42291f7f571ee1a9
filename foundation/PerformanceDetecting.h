#pragma once
// The first-run device benchmark: runs the authored groups of tests one after another (the tests of a
// group at the same time), keeps the running mean of their scores, stops early when the mean falls below
// the middle threshold, and picks the graphics quality from the score. A device with too little memory or
// too low a score gets the result panel instead of the return to the menu.

#include "foundation/LoadSceneController.h"
#include "foundation/PerformanceTest.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <map>
#include <string>
#include <vector>

struct TestGroup {
    std::string Name;
    std::vector<sky::Ref<PerformanceTest>> PerformanceTests;
};

class PerformanceDetecting : public sky::Component {
public:
    float ResultToUltraQuality = 95.0f;
    float ResultToHighQuality = 70.0f;
    float ResultToMidQuality = 50.0f;
    float ResultToLowQuality = 20.0f;
    float MinRam = 600.0f; // megabytes
    // Seconds of real time past the expected testing time after which tests still running are given up
    // and the benchmark concludes with the mean it has.
    float WatchdogMargin = 5.0f;

    // Raised once the benchmark concluded and stored its level, with the score and the level it chose (0:
    // the result panel).
    static inline sky::Event<float, int> concluded;

    std::vector<TestGroup> TestGroups;
    sky::Ref<sky::SceneObject> ResultPanel;
    sky::Ref<LoadSceneController> MainMenuLoader;
    sky::Ref<LoadSceneController> BonusGameLoader;
    sky::Ref<sky::Slider> ProgressBar;
    sky::Ref<sky::Text> ProgressText;
    sky::Ref<sky::Text> Test; // the memory size
    bool IsDebug = false;

    float detectingTime = 0.0f; // seconds of expected testing left
    int index = 0;              // the running group
    std::map<const PerformanceTest*, float> testResults;
    bool testEnd = false;
    bool startTesting = false;

    // Result panel buttons.
    void PlayAnyway();
    void PlayBonusGame();

    void EndTest(float result, PerformanceTest* test);
    // The mean of the recorded results; not a number when there are none.
    float CalcResult() const;
    // The score the benchmark concluded with (meaningful once `testEnd` is set).
    float Score() const { return m_score; }
    // The level a score chooses; 0 for the result panel.
    int LevelForScore(float score) const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Init();
    void StartGroup();
    void Conclude(float score);
    void UpdateProgress();
    void DrawDebug() const;

    float m_score = 0.0f;
    float m_expectedTime = 0.0f;
    double m_watchdogAt = 0.0;
};
