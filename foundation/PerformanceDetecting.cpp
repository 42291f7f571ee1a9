/*
 * Runs the benchmark as a chain of events: Start leads to Init, which starts the first group, and
 * each test's end event comes back through EndTest, which moves `index` on and starts the next
 * group. Conclude is reached from Init when memory is short, from StartGroup when the groups run
 * out or the mean is too low, and from Update when the watchdog time passes. Setting `testEnd`
 * there makes later reports and the watchdog do nothing. The progress display runs on its own
 * countdown and does not decide when testing ends.
 */
#include "foundation/PerformanceDetecting.h"

#include "foundation/PerformanceDetectingManager.h"
#include "foundation/QualityManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/ui/DebugGUI.h"

#include <algorithm>
#include <limits>

void PerformanceDetecting::Awake() {
    SetHandler("PlayAnyway", [this] { PlayAnyway(); });
    SetHandler("PlayBonusGame", [this] { PlayBonusGame(); });
}

void PerformanceDetecting::Start() {
    Init();
}

void PerformanceDetecting::Init() {
    // Set before the memory check, so FixedUpdate also finishes the progress display of a device
    // turned away there.
    startTesting = true;
    const int memory = sky::DeviceInfo::systemMemorySize();
    if (Test) Test->text = std::to_string(memory);
    if (static_cast<float>(memory) < MinRam) {
        Conclude(0.0f);
        return;
    }
    // The expected time: the longest test of each group, summed over the groups.
    float expected = 0.0f;
    for (const TestGroup& group : TestGroups) {
        float longest = 0.0f;
        // Tests of a group run together, so only the longest counts: groups of 3 s and 5 s, then 2
        // s, give 5 + 2 = 7.
        for (const auto& test : group.PerformanceTests)
            if (test) longest = std::max(longest, test->DetectingTime);
        expected += longest;
    }
    detectingTime = m_expectedTime = expected;
    if (ProgressBar) ProgressBar->SetMaxValue(expected);
    // Measured in real time, so tests slowed by a paused or scaled game clock do not push the
    // limit back: 7 s expected plus a margin of 5 ends the wait 12 s from now.
    m_watchdogAt = sky::Time::realtimeSinceStartup() + static_cast<double>(expected + WatchdogMargin);
    index = 0;
    StartGroup();
}

void PerformanceDetecting::StartGroup() {
    const float mean = CalcResult();
    // Before any result the mean is not a number and the comparison is false, so the first group
    // still starts.
    if (index >= static_cast<int>(TestGroups.size()) || mean < ResultToMidQuality) {
        Conclude(mean);
        return;
    }
    int started = 0;
    // A test may end inside another's start; iterate over a copy in case that moves on to the next group.
    const std::vector<sky::Ref<PerformanceTest>> tests =
        TestGroups[static_cast<size_t>(index)].PerformanceTests;
    for (const auto& ref : tests) {
        PerformanceTest* test = ref.Get();
        if (!test) continue;
        // Subscribed before Init, so a test that ends inside its own start is still heard.
        test->EndTestingEvent.Add(this, &PerformanceDetecting::EndTest);
        test->Init();
        ++started;
    }
    // A group with nothing to run would wait for ever.
    if (started == 0) {
        ++index;
        // Calling itself skips a run of empty groups; past the last one it concludes with the
        // results so far.
        StartGroup();
    }
}

void PerformanceDetecting::EndTest(float result, PerformanceTest* test) {
    if (testEnd) return;
    // A load generator stays out of the mean, but its end still counts towards ending the group
    // below.
    if (!test->IsNotReturnResults) testResults[test] = result;
    if (index >= static_cast<int>(TestGroups.size())) return;
    const auto& tests = TestGroups[static_cast<size_t>(index)].PerformanceTests;
    // A test destroyed mid-run will not report; it does not hold the group up.
    const bool groupEnded =
        std::all_of(tests.begin(), tests.end(), [](const auto& t) { return !t || t->IsEnd; });
    // A low mean ends the group without waiting: results of 60 and 30 give 45, under 50, and
    // StartGroup then concludes instead of starting tests.
    if (groupEnded || CalcResult() < ResultToMidQuality) {
        ++index;
        StartGroup();
    }
}

float PerformanceDetecting::CalcResult() const {
    if (testResults.empty()) return std::numeric_limits<float>::quiet_NaN();
    float sum = 0.0f;
    // Tests of all groups weigh the same, whichever group they ran in: 80, 60 and 40 give 60.
    for (const auto& [test, result] : testResults)
        sum += result;
    return sum / static_cast<float>(testResults.size());
}

int PerformanceDetecting::LevelForScore(float score) const {
    // Comparisons with a score that is not a number are false: it gets the panel.
    if (score > ResultToUltraQuality) return QualityManager::UltraQualityLevelIndex;
    if (score > ResultToHighQuality) return QualityManager::HighQualityLevelIndex;
    // With the default thresholds, a score of 30 still gets the middle level, while exactly 20
    // falls through to the panel because the comparisons are strict.
    if (score > ResultToMidQuality || score > ResultToLowQuality) return QualityManager::MidQualityLevelIndex;
    return 0;
}

void PerformanceDetecting::Conclude(float score) {
    testEnd = true;
    // With no time left, the next UpdateProgress shows 100% and hides the bar, even if testing
    // stopped early.
    detectingTime = 0.0f;
    m_score = score;
    const int level = LevelForScore(score);
    if (level) {
        QualityManager::ChangeQuality(level, false);
        // The flag is stored only when a level was chosen; on the panel path it stays unset until
        // PlayAnyway, so the menu's gate would send the player here again.
        PerformanceDetectingManager::SetDetected();
        if (ResultPanel) ResultPanel->SetActive(false);
        if (MainMenuLoader) MainMenuLoader->Load();
    } else {
        if (ResultPanel) ResultPanel->SetActive(true);
        // The middle level is applied here too, so a player who picks PlayAnyway continues with
        // it.
        QualityManager::ChangeQuality(QualityManager::MidQualityLevelIndex, false);
    }
    // Raised last, once quality is set; listeners get level 0 on the panel path although the
    // middle level was applied.
    concluded.Invoke(score, level);
}

void PerformanceDetecting::PlayAnyway() {
    if (ResultPanel) ResultPanel->SetActive(false);
    PerformanceDetectingManager::SetDetected();
    if (MainMenuLoader) MainMenuLoader->Load();
}

// Leaves the detected flag as it is, unlike PlayAnyway.
void PerformanceDetecting::PlayBonusGame() {
    if (ResultPanel) ResultPanel->SetActive(false);
    if (BonusGameLoader) BonusGameLoader->Load();
}

void PerformanceDetecting::FixedUpdate() {
    if (startTesting) UpdateProgress();
}

void PerformanceDetecting::UpdateProgress() {
    detectingTime -= sky::Time::fixedDeltaTime();
    // Returning here also keeps the division below from running with an expected time of zero.
    if (detectingTime <= 0.0f) {
        if (ProgressText) ProgressText->text = "100%";
        if (ProgressBar) {
            ProgressBar->SetValue(ProgressBar->maxValue());
            ProgressBar->sceneObject()->SetActive(false);
        }
        return;
    }
    // With 20 s expected and 15 left, `done` is 0.25: the bar stands at 5 and the text reads
    // "25%".
    const float done = 1.0f - detectingTime / m_expectedTime;
    if (ProgressBar) ProgressBar->SetValue(m_expectedTime * done);
    if (ProgressText) ProgressText->text = std::to_string(static_cast<int>(done * 100.0f)) + "%";
}

void PerformanceDetecting::Update() {
    if (startTesting && !testEnd && sky::Time::realtimeSinceStartup() >= m_watchdogAt) {
        const float mean = CalcResult();
        sky::Log::WarningFormat(
            "PerformanceDetecting: tests still running after the expected time, concluding "
            "with the mean {0}",
            mean);
        // If no test has reported yet, the mean is not a number and the player gets the panel.
        Conclude(mean);
    }
    if (IsDebug) DrawDebug();
}

void PerformanceDetecting::DrawDebug() const {
    sky::DebugGUI::Box(sky::Rect(15, 60, 500, 200));
    const std::pair<float, std::string> lines[] = {
        {60.0f, "Result: " + fmt::format("{}", CalcResult())},
        {120.0f, "Test ended: " + std::to_string(testResults.size())},
        {180.0f, "RAM: " + (Test ? Test->text : std::string())},
    };
    // Each line is drawn in black first and then in white slightly to the left, which gives it a
    // shadow.
    for (const auto& [y, text] : lines) {
        sky::DebugGUI::Label(sky::Rect(17, y, 500, 60), text, 62, sky::Color::Black());
        sky::DebugGUI::Label(sky::Rect(15, y, 500, 60), text, 60, sky::Color::White());
    }
}
