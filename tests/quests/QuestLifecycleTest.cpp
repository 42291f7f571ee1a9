/*
 * Drives whole quest lives against the manager, from placement through start, task chain, payment
 * and storage to failure or restart, and then feeds it small broken assets to see what is reported
 * and what still works. A scene has to be started first, because Enter and ReachCurrent act on the
 * start points and quest points the manager has placed. From there control runs through the
 * trigger handlers or the manager's own calls, with frames stepped where something depends on
 * time. Results are read back from the manager's lists, the points, the message log, the captured
 * engine log and the static profile and money, which rest on the preference store the fixture
 * installs.
 */
#include "QuestFixture.h"

#include "frontend/UIGame.h"
#include "quests/Achievement.h"
#include "quests/CounterTask.h"

namespace queststest {
namespace {

// Counts its saves and still hands each one to the base class, so that the number of saves can be
// checked while the state really reaches the profile.
struct SavedAchievement : Achievement {
    int saves = 0;
    int32_t Target() const override { return 5; }
    void SaveAchiev() override {
        ++saves;
        Achievement::SaveAchiev();
    }
};

class QuestLifecycleTest : public QuestTest {
protected:
    // The base set-up has to run first, since it installs the preference store and creates the
    // PlayerInfoManager. Starting from zero lets Money() be compared directly with a reward: 100
    // for Walk, 10 for Laps.
    void SetUp() override {
        QuestTest::SetUp();
        PlayerInfoManager::SetMoney(0);
    }
    // These belong to the manager that Start created. Restart builds another one, so after it
    // quests must be looked up by name again.
    Qwest* walk = nullptr;
    Qwest* more = nullptr;
    Qwest* rush = nullptr;
    Qwest* laps = nullptr;
    // Kept out of SetUp because several tests need another asset, or have to author the scene
    // before the manager wakes. It returns void, as ASSERT_TRUE requires.
    void Start() {
        StartManager();
        walk = Find("Walk");
        more = Find("WalkMore");
        rush = Find("Rush");
        laps = Find("Laps");
        ASSERT_TRUE(walk && more && rush && laps);
    }
    // Matches a whole line, whether it is on show or still queued. A line that has left both lists
    // is no longer found, so check soon after the event.
    bool Logged(const std::string& line) const {
        const auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    sky::SceneObject* Mark(int i) const {
        return manager->MapMarksListTransform->transform().GetChild(i)->sceneObject();
    }
};

TEST_F(QuestLifecycleTest, StartUpPlacesEveryAvailableQuestWithAStartPointAndItsMark) {
    Start();
    // The order is that of the asset. WalkMore is listed there right after Walk, by reference, but
    // its parent quest is not completed yet.
    EXPECT_EQ(manager->AvailableQwests(), (std::vector<Qwest*>{walk, rush, laps})); // the follow-up waits
    EXPECT_EQ(Starts().size(), 3u);
    QwestStart* start = StartOf(walk);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->transform().position(), sky::Vector3(0, 0, 5));
    // Walk's AdditionalStartPointRadius of 1.0 shows up as a scale of 2.0; its first task's point
    // follows the same rule.
    EXPECT_EQ(start->transform().localScale(), sky::Vector3(2.0f));
    EXPECT_TRUE(Mark(0)->activeSelf());
    EXPECT_EQ(Mark(0)->transform().position(), sky::Vector3(0, 0, 5));
    // Walk has MMMarkId 0 and the other quests have -1, so no quest turns on the second mark.
    EXPECT_FALSE(Mark(1)->activeSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(QuestLifecycleTest, AQuestStartsRunsItsChainPaysIsStoredAndPlacesItsFollowUp) {
    Start();
    ASSERT_TRUE(Enter(walk));
    EXPECT_TRUE(Active(walk));
    EXPECT_FALSE(Available(walk));
    EXPECT_EQ(manager->MarkedQwest, walk);
    EXPECT_EQ(StartOf(walk), nullptr); // back in the pool
    EXPECT_FALSE(Mark(0)->activeSelf());
    EXPECT_TRUE(Logged("'Walk' starting."));
    auto* east = dynamic_cast<ReachPointTask*>(walk->GetCurrentTask());
    // `east` is kept beyond the end of its task, to check later that the finished task has given
    // up its point.
    ASSERT_TRUE(east && east->Point());
    EXPECT_EQ(east->Point()->transform().position(), sky::Vector3(10, 0, 0));
    EXPECT_EQ(east->Point()->transform().localScale(), sky::Vector3(2.0f));
    EXPECT_EQ(walk->GetQwestTarget(), east->Point()->sceneObject());
    EXPECT_EQ(walk->GetQwestStatus(), "Walk: Go east");
    Steps(1);
    EXPECT_TRUE(manager->MMMark->activeSelf());
    EXPECT_EQ(manager->MMMark->transform().position(), sky::Vector3(10, 0, 0)); // the map mark follows

    ReachCurrent(walk);
    // The second task is written inside the first's NextTask and listed again by reference. This
    // holds only if both resolve to one object.
    EXPECT_EQ(walk->GetCurrentTask(), walk->TasksList[1]);
    EXPECT_EQ(east->Point(), nullptr);
    Steps(1);
    EXPECT_EQ(manager->MMMark->transform().position(), sky::Vector3(10, 0, 10));
    // The second task has no NextTask, so reaching its point ends the quest. Payment, storage and
    // the follow-up are all settled inside this call: no frame runs before the checks.
    ReachCurrent(walk);

    EXPECT_FALSE(Active(walk));
    EXPECT_EQ(manager->MarkedQwest, nullptr);
    EXPECT_EQ(PlayerInfoManager::Money(), 100);
    EXPECT_TRUE(Logged("'Walk' complete!"));
    // The stored text is compared whole, which fixes the format as well as the content. A change
    // to the key, the entry order or the $type text would break reading of existing profiles.
    EXPECT_EQ(
        sky::Prefs::GetString("v1_3_QwestStatus"),
        R"({"Walk":true,"$type":"System.Collections.Generic.Dictionary`2[[System.String],[System.Boolean]]"})");
    // The follow-up is placed; the completed quest is not.
    EXPECT_TRUE(Available(more));
    ASSERT_NE(StartOf(more), nullptr);
    EXPECT_EQ(StartOf(more)->transform().position(), sky::Vector3(10, 0, 12));
    EXPECT_FALSE(Available(walk));
    EXPECT_EQ(Errors(), 0);

    // At the next start the completed quest stays locked and its follow-up is placed again.
    Restart();
    EXPECT_EQ(manager->AvailableQwests(),
              (std::vector<Qwest*>{Find("WalkMore"), Find("Rush"), Find("Laps")}));
}

TEST_F(QuestLifecycleTest, ATimedQuestRunsAloneAddsTaskTimeAndAtZeroFailsAndIsPlacedAgain) {
    Start();
    ASSERT_TRUE(Enter(rush));
    EXPECT_EQ(manager->CurrentTimeQwest, rush);
    EXPECT_TRUE(timer->countdown);
    EXPECT_EQ(timer->currentQwest, rush);
    // No frame has run since the start, so the value is still exactly Rush's TimerValue.
    EXPECT_EQ(timer->currentTimerValue, 60.0f);

    // No other quest starts meanwhile, and its start point stays.
    ASSERT_TRUE(Enter(walk));
    // Enter returned true because there was a start point to walk into; that does not mean the
    // quest started.
    EXPECT_FALSE(Active(walk));
    EXPECT_NE(StartOf(walk), nullptr);

    ReachCurrent(rush);
    // 60 + 20.5, the second task's AdditionalTimer, added as that task takes over. The log line
    // shows whole seconds, so 20.5 reads as 20.
    EXPECT_EQ(timer->currentTimerValue, 80.5f);
    EXPECT_TRUE(Logged("+20 seconds"));

    // 80.5 s at 0.02 s a frame takes about 4025 frames. The limit of 5000 leaves some room and
    // ends the loop even if the countdown never stops.
    for (int i = 0; i < 5000 && timer->countdown; ++i)
        engine->Frame(0.02f);
    EXPECT_FALSE(timer->countdown);
    EXPECT_FALSE(Active(rush));
    EXPECT_EQ(manager->CurrentTimeQwest, nullptr);
    EXPECT_TRUE(Available(rush));
    EXPECT_NE(StartOf(rush), nullptr);
    EXPECT_TRUE(Logged("'Rush' failed!"));
    // The quest keeps a current task after failing, but that task no longer holds a point in the
    // world.
    EXPECT_EQ(dynamic_cast<ReachPointTask*>(rush->GetCurrentTask())->Point(), nullptr);

    // Failed, it starts again from its first task.
    ASSERT_TRUE(Enter(rush));
    EXPECT_EQ(rush->GetCurrentTask(), rush->TasksList[0]);
    EXPECT_FALSE(Completed("Rush"));
}

// Laps has a point followed by a counter with TaskChecksCount 2. The first arrival brings the
// count to 1 and returns to the point; the second brings it to 2 and ends the quest.
TEST_F(QuestLifecycleTest, ARepeatableQuestIsPlacedAgainAndNeverStored) {
    Start();
    ASSERT_TRUE(Enter(laps));
    ReachCurrent(laps);
    // The counter sends the quest back once: a fresh point for the same task.
    EXPECT_EQ(laps->GetCurrentTask(), laps->TasksList[0]);
    EXPECT_EQ(static_cast<CounterTask*>(laps->TasksList[1])->CheckedCount(), 1);
    ReachCurrent(laps);
    EXPECT_FALSE(Active(laps));
    EXPECT_TRUE(Available(laps));
    EXPECT_NE(StartOf(laps), nullptr);
    // Completed is false both for a missing entry and for one stored as false.
    EXPECT_FALSE(Completed("Laps"));
    // Two laps were run but the quest ended once, so its MoneyReward of 10 is paid once.
    EXPECT_EQ(PlayerInfoManager::Money(), 10);

    ASSERT_TRUE(Enter(laps));
    // The next run uses the same task objects, so starting has to clear the count; a leftover one
    // would cut the second run short.
    EXPECT_EQ(static_cast<CounterTask*>(laps->TasksList[1])->CheckedCount(), 0);
}

TEST_F(QuestLifecycleTest, FailingTheMarkedQuestMarksTheFirstRemainingOne) {
    Start();
    ASSERT_TRUE(Enter(walk));
    ASSERT_TRUE(Enter(laps));
    // The quest started last takes the mark. When it fails, the mark passes to Walk, the one quest
    // still active.
    EXPECT_EQ(manager->MarkedQwest, laps);
    manager->QwestFailed(laps);
    EXPECT_EQ(manager->MarkedQwest, walk);
    EXPECT_TRUE(Available(laps));
    manager->QwestFailed(laps); // not active: ignored
    EXPECT_EQ(std::count(manager->AvailableQwests().begin(), manager->AvailableQwests().end(), laps), 1);
    manager->StartQwest(more); // not available: ignored
    EXPECT_FALSE(Active(more));
}

TEST_F(QuestLifecycleTest, AQuestEndingWhileAnotherCountdownRunsIsResolvedLikeAnyOther) {
    Start();
    ASSERT_TRUE(Enter(walk));
    // Rush has to start second: with its countdown running, Walk could not be started at all.
    ASSERT_TRUE(Enter(rush));
    // Walk's chain ends outside the bus, as a task listening to the kill channel would end it.
    walk->MoveToTask(nullptr);
    EXPECT_FALSE(Active(walk));
    EXPECT_TRUE(Completed("Walk"));
    EXPECT_TRUE(Available(more));
    EXPECT_EQ(PlayerInfoManager::Money(), 100);
    EXPECT_EQ(manager->CurrentTimeQwest, rush);
    EXPECT_TRUE(Active(rush));
    // Rush took the mark when it started, so the end of the unmarked Walk leaves it in place.
    EXPECT_EQ(manager->MarkedQwest, rush);
    // Resolving it again pays nothing twice and places nothing twice.
    manager->QwestResolved(walk);
    EXPECT_EQ(std::count(manager->AvailableQwests().begin(), manager->AvailableQwests().end(), more), 1);
}

TEST_F(QuestLifecycleTest, AnUnreadableAssetIsReportedWithItsReasonAndTheAchievementsStillLoad) {
    SavedAchievement* achievement = nullptr;
    // The callback runs while the parent is still inactive, so the achievement is already in the
    // scene when the manager wakes.
    StartManager(R"([{"Name":"A","TasksList":[{"$type":"Game.GlobalComponent.Qwest.FlyTask"}]}])",
                 [&](GameEventManager& m) {
                     achievement =
                         sky::SceneObject::Create("Kills", m.sceneObject())->AddComponent<SavedAchievement>();
                     achievement->achievementName = "Kills";
                 });
    // The path counts from zero: the first task of the first quest.
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error,
                              "GameEventManager: the quests can't be read: Test/Quests: at [0].TasksList[0]: "
                              "unknown type 'Game.GlobalComponent.Qwest.FlyTask'"));
    // One unknown task type costs the whole asset; quest A is not kept without it.
    EXPECT_TRUE(manager->AllQwests().empty());
    EXPECT_TRUE(Starts().empty());
    // The scene's own achievements come first, the one added last.
    ASSERT_FALSE(manager->allAchievements.empty());
    EXPECT_EQ(manager->allAchievements.back(), achievement);
    EXPECT_EQ(manager->activeAchievements, manager->allAchievements);
    EXPECT_EQ(achievement->achiveParams.achiveTarget, 5);
    EXPECT_TRUE(BaseProfile::HasKey("Kills")); // its fresh state stored as it loaded

    // An asset that is not there is reported too.
    log->Clear();
    sky::Assets::ClearTexts();
    auto* parent = sky::SceneObject::Create("Other");
    parent->SetActive(false);
    // The name is set before the parent is activated, because the manager reads its asset as it
    // wakes. StartManager would not do here, since it supplies a text for the name.
    content::AddQuests(parent)->SerializedQwests = "Test/Nothing";
    parent->SetActive(true);
    EXPECT_TRUE(
        log->Contains(sky::LogLevel::Error,
                      "GameEventManager: the quest asset Test/Nothing is missing; the scene has no quests"));
}

TEST_F(QuestLifecycleTest, AMalformedDialogIsReportedWhenTheAssetLoads) {
    // Dialogs are JSON held in strings of the JSON asset, hence the escaped quotes. The start
    // dialog parses but has a number where the array belongs, the task's DialogData is no JSON at
    // all, and its EndDialogData is well formed and adds no error.
    StartManager(R"([{"Name":"Talk","StartDialog":"{\"Replics\":5}","EndDialog":"{}",
        "TasksList":[{"$type":"Game.GlobalComponent.Qwest.ReachPointTask","DialogData":"hello there",
                      "EndDialogData":"{\"DialogName\":\"Bye\",\"Replics\":[{\"Actor\":\"Mara\",\"Replica\":\"Bye\"}]}"}]}])");
    EXPECT_TRUE(
        log->Contains(sky::LogLevel::Error,
                      "GameEventManager: Test/Quests: the dialog of the quest Talk (StartDialog) can't be "
                      "played: the dialog: at Replics: expected an array"));
    EXPECT_EQ(Errors(), 2); // the start dialog and the task's; "{}" is too short to be played
    const auto& entries = log->entries();
    // Searching from the back finds the newest error, which is the task's because the quest's own
    // dialog is reported before it.
    const auto lastError = std::find_if(entries.rbegin(), entries.rend(), [](const sky::LogEntry& e) {
        return e.level == sky::LogLevel::Error;
    });
    ASSERT_NE(lastError, entries.rend());
    EXPECT_NE(lastError->text.find("the quest Talk, task 0 (DialogData)"), std::string::npos);
    EXPECT_NE(StartOf(Find("Talk")), nullptr); // the quest is placed all the same
}

TEST_F(QuestLifecycleTest, EmptyTaskEntriesAreDroppedAndAQuestWithoutTasksIsNeverPlaced) {
    StartManager(R"([{"Name":"Hollow","TasksList":[]},
        {"Name":"Gappy","TasksList":[null,{"$type":"Game.GlobalComponent.Qwest.ReachPointTask"}]}])");
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error,
                              "GameEventManager: the quest Hollow has no tasks and is left out"));
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error,
                              "GameEventManager: the quest Gappy lists an empty task, which is left out"));
    EXPECT_EQ(manager->AvailableQwests(), (std::vector<Qwest*>{Find("Gappy")}));
    // The null is removed from the list, not kept as a gap, so the remaining task moves to index 0
    // and can start the quest.
    EXPECT_EQ(Find("Gappy")->TasksList.size(), 1u);
    ASSERT_TRUE(Enter(Find("Gappy")));
    ReachCurrent(Find("Gappy"));
    EXPECT_TRUE(Completed("Gappy"));
}

TEST_F(QuestLifecycleTest, OnlyDialogsOfMoreThanTwoCharactersArePlayed) {
    // Length alone decides, so "abc" counts although it is no dialog. Characters are counted, not
    // bytes: the last two texts use two-byte UTF-8 sequences, so the first of them is 4 bytes but
    // 2 characters and is not played.
    const std::pair<std::string, bool> cases[] = {{"", false},
                                                  {"{}", false},
                                                  {"ab", false},
                                                  {"abc", true},
                                                  {"\xC3\xA9\xC3\xA9", false},
                                                  {"\xC3\xA9\xC3\xA9\xC3\xA9", true}};
    for (const auto& [text, played] : cases)
        EXPECT_EQ(BaseTask::DialogPlayable(text), played) << text;
}

TEST_F(QuestLifecycleTest, AchievementsAreSavedOnThePausePanelTheExitTheSystemPauseAndTheQuit) {
    auto* ui = sky::SceneObject::Create("Interface")->AddComponent<Game::UI::UIGame>();
    SavedAchievement* achievement = nullptr;
    StartManager("[]", [&](GameEventManager& m) {
        achievement = sky::SceneObject::Create("Kills", m.sceneObject())->AddComponent<SavedAchievement>();
    });
    // Loading can itself store a fresh achievement, so saves are counted from here on.
    const int atStart = achievement->saves;
    ui->OnPausePanelOpen.Invoke();
    ui->OnExitInMenu.Invoke();
    sky::Application::SetPaused(true);
    sky::Application::SetPaused(false);
    sky::Application::Quit();
    // One save each for the panel, the exit, the pause and the quit. Resuming adds none, or this
    // would be 5.
    EXPECT_EQ(achievement->saves - atStart, 4);
}

} // namespace
} // namespace queststest
