/*
 * Runs scripted performance tests through a PerformanceDetecting component and checks which
 * quality level is stored, whether the profile is marked as measured, and whether the menu or the
 * result panel follows. The fixture builds its scene inactive, so a case adds its groups first and
 * then calls Start, which activates the root and steps the engine. Later cases drive FpsTest,
 * CPUTest and InstantiateTest by themselves with controlled time and input, then the menu gate,
 * and last the authored scene from loading to leaving it. Results pass through the in-memory
 * preferences, so a case that loops over several runs has to clear them in between or rely on
 * their order.
 */
#include "QualityFixture.h"

#include "content/Content.h"
#include "foundation/CPUTest.h"
#include "foundation/InstantiateTest.h"
#include "foundation/PerformanceDetecting.h"
#include "foundation/PerformanceDetectingManager.h"
#include "foundation/QualityManager.h"
#include "platform/core/Log.h"
#include "platform/ui/DebugGUI.h"
#include "platform/ui/Graphic.h"

#include <cmath>
#include <limits>

namespace {

// Ends after `steps` physics steps with `score`; never, with steps < 0.
class ScriptedTest : public PerformanceTest {
public:
    float score = 0.0f;
    int steps = 1;
    // Stays 0 while the group of this test has not been opened, which is how the cases tell a
    // skipped test from a finished one.
    int inits = 0;
    void Init() override {
        ++inits;
        running = true;
    }
    void EndTesting() override { CallEndTestingEvent(Result, this); }
    // With steps at 2, the first physics step counts down to 1 and returns, and the second reaches
    // 0 and reports. A negative count returns before the decrement, so it is never used up.
    void FixedUpdate() override {
        if (!running || steps < 0 || --steps > 0) return;
        // Cleared before the report so that a later step cannot report a second time. Result has
        // to be set before EndTesting, which passes it to the listeners.
        running = false;
        Result = score;
        EndTesting();
    }

private:
    // False until Init, so physics steps that pass before the group opens do not use up the count.
    bool running = false;
};

class BenchmarkTest : public QualityTest {
protected:
    // The base set-up resets the device, so the memory override has to come after it. The root
    // stays inactive while the component is wired up, because activating it is what starts the
    // benchmark.
    void SetUp() override {
        QualityTest::SetUp();
        sky::Device::Override("memory", "4096");
        root = sky::SceneObject::Create("Benchmark");
        root->SetActive(false);
        detecting = root->AddComponent<PerformanceDetecting>();
        detecting->ResultPanel = sky::SceneObject::Create("ResultPanel", root);
        detecting->ResultPanel->SetActive(false);
        // Long delays: a test sees that a loader was asked without any scene loading.
        detecting->MainMenuLoader = Loader("MainMenuLoader");
        detecting->BonusGameLoader = Loader("BonusGameLoader");
        detecting->ProgressBar = sky::SceneObject::Create("ProgressBar", root)->AddComponent<sky::Slider>();
        detecting->ProgressText = sky::SceneObject::Create("ProgressText", root)->AddComponent<sky::Text>();
        detecting->Test = sky::SceneObject::Create("RamText", root)->AddComponent<sky::Text>();
    }
    LoadSceneController* Loader(const std::string& name) {
        auto* loader = sky::SceneObject::Create(name, root)->AddComponent<LoadSceneController>();
        loader->Delay = 1000.0f;
        return loader;
    }
    // `counted` is the inverse of IsNotReturnResults. `time` is only the duration the test
    // announces, for the progress bar and the watchdog; the real length comes from `steps`.
    ScriptedTest* Scripted(float score, int steps, bool counted = true, float time = 1.0f) {
        auto* test = sky::SceneObject::Create("Test", root)->AddComponent<ScriptedTest>();
        test->score = score;
        test->steps = steps;
        test->IsNotReturnResults = !counted;
        test->DetectingTime = time;
        return test;
    }
    // Groups run in the order they are added, so add them all before Start.
    void Group(std::vector<sky::Ref<PerformanceTest>> tests) {
        detecting->TestGroups.push_back({"Group", std::move(tests)});
    }
    // Starts the benchmark and runs `steps` physics steps.
    void Start(int steps = 0) {
        root->SetActive(true);
        Steps(steps);
    }
    // The cases count one frame of 0.02 s as one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(0.02f);
    }
    // The loader's delay keeps DelayLoad pending, so a pending call means that the loader was
    // asked.
    bool ToMenu() const { return detecting->MainMenuLoader->IsInvoking("DelayLoad"); }
    bool ToBonusGame() const { return detecting->BonusGameLoader->IsInvoking("DelayLoad"); }
    bool PanelShown() const { return detecting->ResultPanel->activeSelf(); }

    sky::SceneObject* root = nullptr;
    PerformanceDetecting* detecting = nullptr;
};

} // namespace

TEST_F(BenchmarkTest, TheScoreChoosesTheLevelOrTheResultPanel) {
    struct Case {
        float score;
        int level;
        bool panel;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The limits are exclusive: 96 gives level 9 but 95 gives 8, 71 gives 8 but 70 gives 7, and 21
    // goes to the menu but 20 opens the panel. Level 7 is the lowest one stored, even for a
    // negative score.
    const Case cases[] = {{96, 9, false}, {95, 8, false}, {71, 8, false}, {70, 7, false}, {51, 7, false},
                          {21, 7, false}, {20, 7, true},  {-5, 7, true},  {nan, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The stored level and the measured flag would carry over from the case before, so each
        // case gets a new profile, engine and scene.
        TearDown();
        SetUp();
        // A single test reports the score; the watchdog carries a score that is not a number (nothing
        // reported) to the end.
        Group({Scripted(c.score, std::isnan(c.score) ? -1 : 1)});
        Start(1);
        // Long enough for the announced 1 s plus the watchdog's margin.
        if (std::isnan(c.score)) Run(7.0);
        ASSERT_TRUE(detecting->testEnd);
        EXPECT_EQ(QualityManager::QualityLevel(), c.level);
        EXPECT_EQ(PerformanceDetectingManager::IsDetected(), !c.panel);
        EXPECT_EQ(PanelShown(), c.panel);
        EXPECT_EQ(ToMenu(), !c.panel);
    }
}

// `first` ends on step 2 and `load` on step 5, which opens `second`; that one ends on step 6. The
// mean is (80 + 100) / 2 = 90. If the 0 of `load` counted as well, it would be 60 and the level 7.
TEST_F(BenchmarkTest, GroupsRunInTurnAndTheMeanCountsOnlyReportingTests) {
    auto* first = Scripted(80, 2);
    auto* load = Scripted(0, 5, false);
    auto* second = Scripted(100, 2);
    Group({first, load});
    Group({second});
    Start(2);
    EXPECT_TRUE(first->IsEnd);
    EXPECT_EQ(second->inits, 0);
    Steps(3);
    // The load generator's end opens the second group.
    EXPECT_EQ(second->inits, 1);
    EXPECT_FALSE(detecting->testEnd);
    Steps(1);
    ASSERT_TRUE(detecting->testEnd);
    EXPECT_FLOAT_EQ(detecting->Score(), 90.0f);
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(QualityManager::FarClipPlane(), 450);
}

TEST_F(BenchmarkTest, AReportThatBringsTheMeanBelowFiftyEndsTheBenchmarkAtOnce) {
    auto* low = Scripted(40, 1);
    auto* slow = Scripted(100, 10);
    auto* later = Scripted(100, 1);
    Group({low, slow});
    Group({later});
    Start(1);
    ASSERT_TRUE(detecting->testEnd);
    // 40 is below 50 but above 20, so the run stops early and still goes to the menu with level 7.
    EXPECT_FLOAT_EQ(detecting->Score(), 40.0f);
    EXPECT_EQ(QualityManager::QualityLevel(), 7);
    EXPECT_TRUE(PerformanceDetectingManager::IsDetected());
    EXPECT_TRUE(ToMenu());
    // The test still running goes on but no longer counts; the next group never starts.
    Steps(10);
    EXPECT_TRUE(slow->IsEnd);
    // `slow` reports 100 on its tenth step. Had it been added, there would be two results and a
    // mean of 70.
    EXPECT_EQ(detecting->testResults.size(), 1u);
    EXPECT_EQ(later->inits, 0);
}

// The memory check comes before any test is started, yet level 7 is stored all the same. Two steps
// would have been enough for the scripted test to run and report.
TEST_F(BenchmarkTest, TooLittleMemoryShowsThePanelWithoutTesting) {
    sky::Device::Override("memory", "599");
    auto* test = Scripted(100, 1);
    Group({test});
    Start(2);
    EXPECT_EQ(detecting->Test->text, "599");
    EXPECT_EQ(test->inits, 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(QualityManager::QualityLevel(), 7);
    EXPECT_FALSE(PerformanceDetectingManager::IsDetected());

    // The bonus game leaves the flag unset: the menu sends the player here again.
    detecting->PlayBonusGame();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(ToBonusGame());
    EXPECT_FALSE(PerformanceDetectingManager::IsDetected());
    // Playing anyway marks the profile as measured although no score was taken, so the menu will
    // not send the player back.
    detecting->PlayAnyway();
    EXPECT_TRUE(PerformanceDetectingManager::IsDetected());
    EXPECT_TRUE(ToMenu());
}

// The longest announced time is 2 s. The run is still open after about 6.8 s and closed by about
// 7.2 s, with one warning logged. The silent test is left out of the mean: counted as 0 it would
// pull 80 down to 40.
TEST_F(BenchmarkTest, ATestThatNeverEndsIsGivenUpAfterTheExpectedTimeAndAMargin) {
    Group({Scripted(80, 1), Scripted(0, -1, true, 2.0f)});
    sky::LogCapture log;
    Start();
    Run(2.1);
    // The bar runs out on the expected time alone.
    EXPECT_EQ(detecting->ProgressText->text, "100%");
    EXPECT_FALSE(detecting->ProgressBar->sceneObject()->activeSelf());
    EXPECT_FALSE(detecting->testEnd);
    Run(4.7);
    EXPECT_FALSE(detecting->testEnd);
    // The developers' overlay shows the running mean, the results so far and the memory.
    detecting->IsDebug = true;
    // The draw list is filled by a frame, so one has to run after IsDebug is set. Font size 60
    // picks the overlay's labels out of the other draw commands.
    engine->Frame(0.02f);
    std::vector<std::string> labels;
    for (const auto& command : sky::DebugGUI::drawList())
        if (command.kind == sky::DebugDrawCommand::Kind::Label && command.fontSize == 60)
            labels.push_back(command.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"Result: 80", "Test ended: 1", "RAM: 4096"}));
    Run(0.4);
    ASSERT_TRUE(detecting->testEnd);
    EXPECT_FLOAT_EQ(detecting->Score(), 80.0f);
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1);
}

TEST_F(BenchmarkTest, ProgressFollowsTheExpectedTime) {
    // Two groups: the longest test of each, summed.
    Group({Scripted(80, -1, true, 0.5f), Scripted(80, -1, true, 1.0f)});
    // The bar's maximum is max(0.5, 1.0) + 1.0 = 2.0 s. None of these tests ever reports, so only
    // time moves the bar.
    Group({Scripted(80, -1, true, 1.0f)});
    Start(1);
    EXPECT_FLOAT_EQ(detecting->ProgressBar->maxValue(), 2.0f);
    // Together with the first step this makes 50 steps of 0.02 s, or 1 s of 2 s. The sum of floats
    // may fall just short of half, hence either 49% or 50%.
    Steps(49);
    EXPECT_NEAR(detecting->ProgressBar->value(), 1.0f, 1e-3);
    const std::string text = detecting->ProgressText->text;
    EXPECT_TRUE(text == "49%" || text == "50%") << text;
}

// The score is fps / 58 * 100, so 29 frames give 50, and it is not capped: 116 frames give 200.
TEST_F(BenchmarkTest, FrameRateScoresAgainstFiftyEightFramesASecond) {
    struct Case {
        float fps, score;
    };
    for (const Case& c : {Case{58, 100}, Case{29, 50}, Case{116, 200}}) {
        SCOPED_TRACE(c.fps);
        auto* test = Make<FpsTest>("FpsTest");
        test->DetectingTime = 1.0f;
        float reported = -1.0f;
        test->EndTestingEvent.Add([&](float result, PerformanceTest*) { reported = result; });
        test->Init();
        // Two seconds' worth of frames for a one second test, so a test that fails to end stops
        // the loop and trips the assertion below.
        for (int i = 0; i < 2 * static_cast<int>(c.fps) && !test->IsEnd; ++i)
            engine->Frame(1.0f / c.fps);
        ASSERT_TRUE(test->IsEnd);
        // One frame more or less in the measured second is worth 100 / 58, about 1.72 points; the
        // factor adds one percent for rounding.
        EXPECT_NEAR(reported, c.score, 100.0f / 58.0f * 1.01f);
        EXPECT_EQ(reported, test->Result);
    }
}

// The score is 100 - 2 * mean milliseconds: 10 ms give 80 and 60 ms give -20, so it is not held at
// zero.
TEST_F(BenchmarkTest, ProcessorScoreFallsTwoPointsPerMillisecondOfMeanStepTime) {
    struct Case {
        double stepMs;
        float score;
    };
    for (const Case& c : {Case{10, 80}, Case{60, -20}, Case{0, 100}}) {
        SCOPED_TRACE(c.stepMs);
        auto* test = Make<CPUTest>("CPUTest");
        test->DetectingTime = 0.1f;
        double now = 0;
        // Each reading moves the clock on by stepMs, so two readings in a row differ by exactly
        // that much, however long the real work takes.
        test->Clock = [&] { return now += c.stepMs; };
        int reads = 0;
        test->InputSource = [&] {
            ++reads;
            return std::string(">header\nagggtaaa\ntHaN\n");
        };
        sky::LogCapture log;
        test->Init();
        for (int i = 0; i < 10 && !test->IsEnd; ++i)
            engine->Frame(0.02f);
        ASSERT_TRUE(test->IsEnd);
        // 0.1 s at 0.02 s a step makes five measured steps, and each of them reads the input 27
        // times.
        EXPECT_EQ(test->results.size(), 5u);
        EXPECT_EQ(reads, 5 * 27);
        EXPECT_DOUBLE_EQ(test->absLeadTime, c.stepMs);
        EXPECT_FLOAT_EQ(test->Result, c.score);
        EXPECT_TRUE(log.Contains(fmt::format("{}", c.score)));
    }
}

TEST_F(BenchmarkTest, ProcessorWorkloadHelpersSplitAndCount) {
    sky::Device::Override("processors", "4");
    // One chunk per processor, each of length / processors characters, with the remainder in the
    // last: 10 / 4 = 2, so the last takes 4. With 2 / 4 = 0 the first three are empty and the last
    // takes everything.
    EXPECT_EQ(CPUTest::Chunks("abcdefghij"), (std::vector<std::string>{"ab", "cd", "ef", "ghij"}));
    EXPECT_EQ(CPUTest::Chunks("ab"), (std::vector<std::string>{"", "", "", "ab"}));
    // One count per pattern, in table order. The first pattern matches agggtaaa as well as its
    // reverse complement tttaccct.
    EXPECT_EQ(CPUTest::CountRegexes("agggtaaa tttaccct cgggtaaa agggtatc"),
              (std::vector<int>{2, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Variants::variantsCopy().size(), 9u);
}

// An unknown template and an empty template list both make all six creations fail, so the result
// is 100 - 6 * 10 = 40.
TEST_F(BenchmarkTest, ObjectCreationKeepsTheNewestAndChargesTenPerFailure) {
    sky::Engine::RegisterTemplate("BenchmarkTestCrate", [](sky::SceneObject&) {});
    struct Case {
        std::vector<std::string> templates;
        float result;
    };
    for (const Case& c : {Case{{"BenchmarkTestCrate"}, 100}, Case{{"NoSuchTemplate"}, 40}, Case{{}, 40}}) {
        auto* test = Make<InstantiateTest>("InstantiateTest");
        test->InstantiateObjects = c.templates;
        test->InstantiatePoints = {{{1, 2, 3}, sky::Quat::Identity()}};
        test->DetectingTime = 0.06f; // one object per 0.01 s: two per physics step
        test->InstantiateObjectsCount = 6;
        test->MaxObjectOnScene = 3;
        test->Result = 100;
        // Idle until started.
        Steps(2);
        EXPECT_EQ(test->count, 0);
        sky::LogCapture log;
        test->Init();
        EXPECT_FLOAT_EQ(test->Counter, 2.0f);
        // Six objects at two per step are made in three steps; the test ends only on the step
        // after that.
        Steps(3);
        EXPECT_FALSE(test->IsEnd);
        Steps(1);
        ASSERT_TRUE(test->IsEnd);
        EXPECT_FLOAT_EQ(test->Result, c.result);
        EXPECT_TRUE(log.Contains("InstantiateTest " + fmt::format("{}", c.result)));
        if (c.result == 100) {
            std::vector<std::string> names;
            for (auto& o : test->ObjectsInScene)
                names.push_back(o->name());
            // Objects are named by their creation index and kept oldest first. With room for
            // three, 0 to 2 have been removed by the time 5 is made.
            EXPECT_EQ(names, (std::vector<std::string>{"3", "4", "5"}));
            EXPECT_EQ(test->ObjectsInScene.back()->transform().position(), sky::Vector3(1, 2, 3));
            EXPECT_EQ(engine->FindObjectByName("0"), nullptr);
        }
        sky::Destroy(test->sceneObject());
    }
}

TEST_F(BenchmarkTest, TheMenuGateSendsOnlyAnUnmeasuredProfileToTheBenchmark) {
    // The unmeasured pass has to come first, since the flag set for the second pass stays in the
    // profile.
    for (bool detected : {false, true}) {
        SCOPED_TRACE(detected);
        if (detected) PerformanceDetectingManager::SetDetected();
        auto* menu = sky::SceneObject::Create("Menu");
        menu->SetActive(false);
        auto* panels = menu->AddComponent<MenuPanelManager>();
        panels->FirstOpen = sky::SceneObject::Create("MainPanel", menu);
        auto* gate = sky::SceneObject::Create("Gate", menu);
        auto* loader = gate->AddComponent<LoadSceneController>();
        loader->Delay = 1000.0f;
        gate->AddComponent<PerformanceDetectingManager>()->MenuPanelManager = panels;
        // Taken before activation, because the gate clears FirstOpen when it sends the player to
        // the benchmark, and the panel could not be reached through it any more.
        auto* mainPanel = panels->FirstOpen.Get();
        menu->SetActive(true);
        engine->Frame(0.02f);
        EXPECT_EQ(loader->IsInvoking("DelayLoad"), !detected);
        EXPECT_EQ(mainPanel->activeSelf(), detected);
        EXPECT_EQ(panels->FirstOpen.Get() == nullptr, !detected);
        sky::Destroy(menu);
        engine->Frame(0.02f);
    }
}

// Uses the plain fixture, as the loaded scene brings its own benchmark objects.
TEST_F(QualityTest, TheAuthoredBenchmarkPicksALevelOrPlaysOnFromItsPanel) {
    content::RegisterAll();
    for (const char* memory : {"4096", "512"}) {
        SCOPED_TRACE(memory);
        // Drops the level and the measured flag stored by the previous pass.
        sky::Prefs::DeleteAll();
        sky::Device::Override("memory", memory);
        engine->LoadScene("PerformanceDetecting");
        const bool weak = std::string(memory) == "512";
        // At most 10 s of frames; the loop ends early once the scene has changed. On the weak
        // device only the button press leads out of the panel.
        for (int i = 0; i < 300 && engine->activeScene().name == "PerformanceDetecting"; ++i) {
            engine->Frame(1.0f / 30.0f);
            if (auto* panel = engine->FindObjectByName("ResultPanel"); weak && panel && panel->activeSelf())
                engine->FindObjectByName("PlayAnywayButton")->GetComponent<sky::Button>()->Press();
        }
        EXPECT_EQ(engine->activeScene().name, "Menu");
        EXPECT_TRUE(PerformanceDetectingManager::IsDetected());
        const int level = QualityManager::QualityLevel();
        // With enough memory the level depends on the scores measured in this run, so the whole
        // range the benchmark can store is accepted.
        if (weak)
            EXPECT_EQ(level, 7);
        else
            EXPECT_TRUE(level >= 7 && level <= 9) << level;
    }
}
