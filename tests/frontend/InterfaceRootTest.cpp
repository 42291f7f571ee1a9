/*
 * Checks the interface root and its yes/no dialog: pausing, the result of a level, leaving for the
 * menu, the developer keys and the read-outs. The fixture builds one root per test and picks up
 * the dialog that comes with it. Buttons, keys and direct calls lead into the root, which switches
 * the current panel and stops or restarts time and sound; answers come back from the dialog
 * through callbacks. LevelResultTest adds a table of stored records to this, DialogTest counters
 * for the answers. Loading the menu destroys root and dialog, so after it only the engine and
 * static state are asked.
 */
#include "FrontendFixture.h"

#include "content/ui/GameInterface.h"
#include "foundation/BaseProfile.h"
#include "foundation/LevelsProfile.h"
#include "frontend/UIGame.h"
#include "frontend/UniversalYesNoPanel.h"
#include "frontend/WinnerStarsController.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <filesystem>
#include <optional>

using Game::UI::UIGame;
using Game::UI::UniversalYesNoPanel;
using sky::SceneObject;

namespace {

class InterfaceRootTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        ui = content::BuildGameInterface(canvasObject);
        dialog = UniversalYesNoPanel::Instance();
        Frames(2);
    }
    sky::Button* ButtonNamed(const std::string& name) const {
        return ui->sceneObject()->FindDeep(name)->GetComponent<sky::Button>();
    }
    // Goes through touch input at the button's centre, so a locked button can refuse it, while
    // Press() in other tests addresses the button itself.
    void Tap(sky::Button* button) {
        const sky::Rect r = button->GetComponent<sky::RectTransform>()->screenRect();
        sky::Input::InjectTouchDown(0, r.center());
        sky::Input::InjectTouchUp(0);
        Frames(2);
    }
    static bool Muted() { return SoundManager::instance().GameSoundMuted(); }

    UIGame* ui = nullptr;
    UniversalYesNoPanel* dialog = nullptr;
};

TEST_F(InterfaceRootTest, PauseRaisesItsEventWhileTimeStillRunsThenStopsTimeAndSound) {
    std::vector<float> scaleSeen;
    ui->OnPausePanelOpen.Add([&] { scaleSeen.push_back(sky::Time::timeScale()); });
    // Half speed rather than 1 makes a resume that restores the old scale differ from one that
    // simply sets 1.
    sky::Time::SetTimeScale(0.5f);
    ui->Pause();
    EXPECT_EQ(scaleSeen, std::vector<float>{0.5f});
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Muted());
    ui->Pause(); // a second pause keeps the scale to go back to
    ui->Resume();
    EXPECT_EQ(sky::Time::timeScale(), 0.5f);
    EXPECT_FALSE(Muted());
    // The event comes with the second pause too, although the time was already stopped.
    EXPECT_EQ(scaleSeen.size(), 2u);
}

TEST_F(InterfaceRootTest, PauseButtonAndBackKeyOpenAndCloseThePausePanel) {
    int pauses = 0;
    ui->OnPausePanelOpen.Add([&] { ++pauses; });
    ButtonNamed("PauseButton")->Press();
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), ui->PausePanel.Get());
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(GameplayUtils::OnPause());

    Frames(30); // the panel fades in on real time while the game is paused
    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), ui->PanelManager->FirstOpen.Get());
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(ui->PausePanel->activeSelf());

    PressKey(sky::KeyCode::Escape);
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), ui->PausePanel.Get());
    EXPECT_EQ(pauses, 2);
}

// An empty optional means the level has nothing stored before the result; the expected numbers are
// the stars read back for levels 3 and 4.
struct ResultCase {
    const char* name;
    bool won;
    std::optional<int> storedStars;     // level 3's record before
    std::optional<int> nextStoredStars; // level 4 already available with these stars
    int expectedStars;
    int expectedNextStars;
};

class LevelResultTest : public InterfaceRootTest, public ::testing::WithParamInterface<ResultCase> {};

std::string Key(int level, const char* param) {
    return LevelsProfile::GetLevelId(level, param);
}

void StoreAvailable(int level, int stars) {
    LevelInfo info;
    info.SetIsAvailable(true);
    info.SetStarsCount(stars);
    LevelsProfile::SetLevelInfo(level, info);
}

TEST_P(LevelResultTest, RecordsTheBestStarsAndUnlocksTheNextLevel) {
    const ResultCase& c = GetParam();
    // The root was built with level 1 current, and setting 3 now is enough: the result is filed
    // under the level current when it comes.
    MApplication::SetCurrentLevel(3);
    if (c.storedStars) StoreAvailable(3, *c.storedStars);
    if (c.nextStoredStars) StoreAvailable(4, *c.nextStoredStars);

    c.won ? ui->Win() : ui->Loose();
    EXPECT_TRUE(UIGame::IsCompleted());
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), c.won ? ui->WinPanel.Get() : ui->LoosePanel.Get());
    EXPECT_EQ(Plays(c.won ? "UI_Win" : "UI_Loose"), 1);

    // GetLevelInfo answers 0 stars and not available for a level never stored, so only the missing
    // keys can show that a loss wrote nothing.
    if (!c.won && !c.storedStars && !c.nextStoredStars) {
        EXPECT_FALSE(BaseProfile::HasKey(Key(3, LevelsProfile::LevelInfo_StarsCount)));
        EXPECT_FALSE(BaseProfile::HasKey(Key(4, LevelsProfile::LevelInfo_isAvaiable)));
        return;
    }
    EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount(), c.expectedStars);
    // The optional counts by being present, not by its number: level 4 is open after a win or if
    // it was stored before.
    EXPECT_EQ(LevelsProfile::GetLevelInfo(4).IsAvailable(), c.won || c.nextStoredStars);
    EXPECT_EQ(LevelsProfile::GetLevelInfo(4).StarsCount(), c.expectedNextStars);
    if (c.won) {
        // The panel shows the 2 stars of this win, even where the record keeps an older 3.
        auto& stars = ui->WinPanel->GetComponent<WinnerStarsController>()->Stars;
        EXPECT_TRUE(stars[0]->activeSelf());
        EXPECT_TRUE(stars[1]->activeSelf());
        EXPECT_FALSE(stars[2]->activeSelf());
    }
}

// The win is worth 2 stars. Over a stored 1 the record becomes 2, over a stored 3 it stays 3, and
// the 2 stars already on level 4 survive its unlocking.
INSTANTIATE_TEST_SUITE_P(Results, LevelResultTest,
                         ::testing::Values(ResultCase{"FirstWin", true, {}, {}, 2, 0},
                                           ResultCase{"BetterThanBefore", true, 1, {}, 2, 0},
                                           ResultCase{"WorseThanBefore", true, 3, 2, 3, 2},
                                           ResultCase{"LossStoresNothing", false, {}, {}, 0, 0},
                                           ResultCase{"LossKeepsRecords", false, 1, {}, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterfaceRootTest, OnlyTheFirstResultOfAGameSceneCountsUntilANewRoot) {
    ui->Win();
    // Would be worth 3 stars if it counted; the record of level 1, current since SetUp, stays at
    // 2.
    ui->Complete(true, 3);
    ui->Loose();
    EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount(), 2);
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), ui->WinPanel.Get());

    // The next game scene's root starts with the game running and no result.
    auto* next = content::BuildGameInterface(canvasObject);
    // No scene was loaded in between: building is enough for the newer root to take over
    // Instance() and clear the result, the pause and the mute.
    EXPECT_EQ(UIGame::Instance(), next);
    EXPECT_FALSE(UIGame::IsCompleted());
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

TEST_F(InterfaceRootTest, ExitAsksFirstThenRaisesItsEventAndLoadsTheMenu) {
    BaseProfile::StoreValue(true, "PerformanceDetected"); // so the menu stays the menu
    int exits = 0;
    ui->OnExitInMenu.Add([&] { ++exits; });
    ui->ExitInMenu();
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->HeaderText->text, "EXIT GAME");
    EXPECT_EQ(dialog->MessageText->text, "Are you sure?");
    EXPECT_TRUE(GameplayUtils::OnPause());

    Tap(dialog->YesButton.Get());
    EXPECT_EQ(exits, 1);
    // The half second held before the menu loads is only counted, as the fixture turned real
    // waiting off.
    EXPECT_EQ(sky::Application::blockedMilliseconds(), 500);
    // A load asked for inside a frame is carried out later, so frames have to follow before the
    // scene is checked.
    Frames(2);
    EXPECT_EQ(engine->activeScene().name, "Menu");
    EXPECT_EQ(UIGame::Instance(), nullptr);
}

TEST_F(InterfaceRootTest, ExitAnsweredFromOutsideAFrameLoadsTheMenuAtOnceAndResumes) {
    BaseProfile::StoreValue(true, "PerformanceDetected");
    ui->ExitInMenu();
    dialog->YesClick(); // the load happens inside this call and takes the dialog with it
    // ui and dialog pointed into the old scene and must not be used from here on.
    EXPECT_EQ(engine->activeScene().name, "Menu");
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

TEST_F(InterfaceRootTest, ExitAnsweredNoStaysAndResumes) {
    int exits = 0;
    ui->OnExitInMenu.Add([&] { ++exits; });
    ui->ExitInMenu();
    PressKey(sky::KeyCode::Escape); // the back key answers No
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_EQ(UIGame::Instance(), ui);
}

TEST_F(InterfaceRootTest, DeveloperKeysTakeAScreenshotAndAskForABreak) {
    const auto dir = std::filesystem::path(SKYLINE_TEST_TMP) / "frontend-screens";
    std::filesystem::remove_all(dir);
    sky::Device::Override("data-path", dir.string());
    sky::Screen::SetResolution(160, 90);
    auto* camera = SceneObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<sky::Camera>();
    // Doubles the 160 by 90 screen, which gives the 320 by 180 in the file name.
    ui->HDScreenshots = true;

    PressKey(ui->ScreenshotKey);
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        shots += entry.path().filename().string().starts_with("screen-320x180-");
    EXPECT_EQ(shots, 1);

    PressKey(ui->PauseKey);
    EXPECT_EQ(sky::Application::breakRequests(), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(InterfaceRootTest, ReadOutsAreWrittenWhenAssigned) {
    ui->SetScore(7); // nothing assigned yet: skipped
    ui->Timer = sky::RectTransform::Create("Timer", canvasObject)->sceneObject()->AddComponent<sky::Text>();
    ui->Score = sky::RectTransform::Create("Score", canvasObject)->sceneObject()->AddComponent<sky::Text>();
    // 62 minutes, 5 seconds and 3,700,000 ticks, which are 0.37 s at ten million a second. The
    // minutes start again at the hour, 62 becoming 02, and the tenths are cut, not rounded, to 3.
    ui->SetTime(DateTime{62 * TimeSpan::TicksPerMinute + 5 * TimeSpan::TicksPerSecond + 37'000'000 / 10});
    ui->SetScore(1250);
    EXPECT_EQ(ui->Timer->text, "02:05.3");
    EXPECT_EQ(ui->Score->text, "1250");
}

class DialogTest : public InterfaceRootTest {
protected:
    int yes = 0, no = 0;
    float scaleInAction = -1.0f;
    // Without a header the dialog hides that part; revert swaps the two button colours and
    // disableYes locks Yes.
    void Offer(const std::optional<std::string>& header = std::nullopt, bool revert = false,
               bool disableYes = false) {
        dialog->DisplayOffer(
            header, "Sure?",
            [this] {
                ++yes;
                scaleInAction = sky::Time::timeScale();
            },
            revert, [this] { ++no; }, disableYes);
    }
};

TEST_F(DialogTest, PausesOnlyARunningGameAndResumesOnlyWhatItPaused) {
    struct Case {
        bool pausedBefore;
        bool answerYes;
    };
    for (Case c : {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "paused " << c.pausedBefore << ", yes " << c.answerYes);
        if (c.pausedBefore) GameplayUtils::PauseGame();
        Offer();
        EXPECT_TRUE(GameplayUtils::OnPause());
        // True only when the dialog itself stopped the game; with a game already paused it stays
        // false, and the answer leaves the pause alone.
        EXPECT_EQ(dialog->TimeWasFrozen(), !c.pausedBefore);
        c.answerYes ? dialog->YesClick() : dialog->NoClick();
        EXPECT_EQ(GameplayUtils::OnPause(), c.pausedBefore);
        EXPECT_FALSE(dialog->Content->activeSelf());
        // Clears the pause the last two cases made, so each case starts from a known state.
        GameplayUtils::ResumeGame();
    }
    EXPECT_EQ(yes, 2);
    EXPECT_EQ(no, 2);
    EXPECT_EQ(scaleInAction, 0.0f) << "the answer runs before the game resumes";
}

TEST_F(DialogTest, ASecondOfferReplacesTheFirstAndClosingUndoesTheFirstPause) {
    Offer(std::string("First"));
    int secondYes = 0;
    dialog->DisplayOffer(std::nullopt, "Second?", [&] { ++secondYes; });
    EXPECT_EQ(dialog->MessageText->text, "Second?");
    EXPECT_FALSE(dialog->HeaderContent->activeSelf());
    // The second offer finds the game already paused, but by the first; the flag must survive the
    // replacement or closing would leave the game frozen.
    EXPECT_TRUE(dialog->TimeWasFrozen());
    dialog->YesClick();
    EXPECT_EQ(secondYes, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(GameplayUtils::OnPause());
    dialog->NoClick(); // answers were forgotten: nothing runs
    EXPECT_EQ(no, 0);
}

TEST_F(DialogTest, HeaderButtonColoursAndTheYesLock) {
    Offer(std::string("Buy it?"));
    EXPECT_TRUE(dialog->HeaderContent->activeSelf());
    EXPECT_EQ(dialog->HeaderText->text, "BUY IT?");
    EXPECT_EQ(dialog->m_MasterBackground->color, sky::Color(0, 1, 0, 1));
    EXPECT_EQ(dialog->m_SlaveBackground->color, sky::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(dialog->YesButton->interactable());
    dialog->HidePanel();

    Offer(std::nullopt, true, true);
    EXPECT_FALSE(dialog->HeaderContent->activeSelf());
    EXPECT_EQ(dialog->m_MasterBackground->color, sky::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(dialog->m_SlaveBackground->color, sky::Color(0, 1, 0, 1));
    EXPECT_FALSE(dialog->YesButton->interactable());
    // Tapped, not clicked through YesClick(), because the lock works on the button's input.
    Tap(dialog->YesButton.Get());
    EXPECT_EQ(yes, 0) << "a locked Yes takes no taps";
    EXPECT_TRUE(dialog->IsShown());
}

} // namespace
