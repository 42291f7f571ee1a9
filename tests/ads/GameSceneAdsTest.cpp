// The ads layer, the rewarded help and the dialog panel as a session meets them in the "Game" scene.

#include "AdsFixture.h"

#include "character/PlayerInfoManager.h"
#include "content/Content.h"
#include "content/scenes/SceneNames.h"
#include "foundation/BaseProfile.h"
#include "foundation/QualityManager.h"
#include "frontend/FreeMoneyManager.h"
#include "frontend/HelpfullAdsManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/UIGame.h"
#include "frontend/UIMenu.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/core/Time.h"
#include "quests/DialogManager.h"

namespace {

// Plays the way a session begins, from the first scene through the menu to a new game, so each
// test starts in the loaded "Game" scene with its real objects.
class GameSceneAdsTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // Frames are shorter than in the other ads tests: Step(30) is one second here, not seven
        // and a half.
        Frame = 1.0f / 30.0f;
        sky::Ads::settings().watchTime = -1.0f;
        content::RegisterAll();
        // These values go into the fresh profile before the first scene loads, because RunUntil
        // only steps frames and answers no question on the way to the menu.
        sky::Prefs::SetInt("PrivacyPolicyAcceptedKey", 1);
        BaseProfile::StoreValue(true, "PerformanceDetected");
        BaseProfile::StoreValue(int32_t{QualityManager::HighQualityLevelIndex}, "QualityLevel");
        engine->LoadScene(content::FirstSceneName);
        // A fatal failure in SetUp makes the test body be skipped, so no test goes on in the wrong
        // scene.
        ASSERT_TRUE(RunUntil("Menu"));
        sky::FindObjectOfType<UIMenu>()->StartNewGame();
        Game::UI::UniversalYesNoPanel::Instance()->YesClick();
        ASSERT_TRUE(RunUntil("Game"));
    }
    // Looks at the scene before each frame, so being there already costs none. The limit of 300
    // frames, 10 s, turns a scene that never comes into a failure, not a hang.
    bool RunUntil(const std::string& scene, int limit = 300) {
        for (int i = 0; i < limit && engine->activeScene().name != scene; ++i)
            Step();
        return engine->activeScene().name == scene;
    }
};

TEST_F(GameSceneAdsTest, BannerStripTakesTheBottomOfTheInterface) {
    Step(30);
    auto* strip = AdsManager::CurrentInstance();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(UITemplate::AdsController::Instance(), nullptr);
    ASSERT_EQ(sky::Ads::liveBanners().size(), 1u);
    EXPECT_TRUE(sky::Ads::liveBanners()[0]->loaded());
    const float size = strip->BannerSize();
    // 60 is the fixed part of the strip's height, so anything above it shows that the banner's own
    // height was added.
    EXPECT_GT(size, 60.0f);
    EXPECT_EQ(strip->BannerPanel->sizeDelta().y, size);
    EXPECT_EQ(strip->MainPanel.Get(), Game::UI::UIGame::Instance()->GetComponent<sky::RectTransform>());
    EXPECT_EQ(strip->MainPanel->sizeDelta().y, -size);
}

TEST_F(GameSceneAdsTest, FreeMoneyButtonPaysAfterAWatchedVideoWithALogLine) {
    Step(330); // the first rewarded video may play 10 s after the controller started
    auto* freeMoney = sky::FindObjectOfType<Game::GlobalComponent::FreeMoneyManagerImproved>();
    ASSERT_NE(freeMoney, nullptr);
    ASSERT_TRUE(freeMoney->MoneyButton->activeInHierarchy());
    const int money = PlayerInfoManager::Money();

    freeMoney->MoneyButton->GetComponent<sky::Button>()->Press();
    auto* dialog = Game::UI::UniversalYesNoPanel::Instance();
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->MessageText->text, "Watch a short video for 300 free money?");
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    dialog->YesClick();
    ASSERT_TRUE(sky::Ads::CloseShown(true));
    Step(3);
    EXPECT_EQ(PlayerInfoManager::Money(), money + 300);
    bool logged = false;
    auto* log = InGameLogManager::Find();
    // The line may still be waiting or already be on show, so both lists are searched, passing
    // over empty entries.
    for (auto* lines : {&log->messageStack(), &log->showedMessage()})
        for (auto& line : *lines)
            logged |= line && line->text.find("300") != std::string::npos;
    EXPECT_TRUE(logged);
    // 40 frames are about 1.3 s, time for the button to notice that no further offer is possible.
    Step(40);
    EXPECT_FALSE(freeMoney->MoneyButton->activeSelf());
}

TEST_F(GameSceneAdsTest, QuestDialogTypesOverTheInterfaceAndHandsItBack) {
    auto& dialogs = Game::DialogSystem::DialogManager::Instance();
    auto* hud = Game::UI::UIGame::Instance()->PanelManager->FirstOpen.Get();
    Step();
    ASSERT_TRUE(hud->activeSelf());
    dialogs.StartDialog(
        std::string(R"({"DialogName":"Intro","Replics":[{"Actor":"Mara","Replica":"Go."}]})"));
    // Time and panels are checked before any frame, so StartDialog itself must have switched them.
    EXPECT_EQ(sky::Time::timeScale(), 0.0f);
    EXPECT_TRUE(dialogs.DialogPanel->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    // The three letters of "Go." are typed out within these three frames.
    Step(3);
    EXPECT_EQ(dialogs.DialogText->text, "Go.");
    auto* tap = dialogs.DialogPanel->GetComponentInChildren<sky::Button>();
    // The only replica is complete, so this press ends the dialog and gives back the interface and
    // the time scale.
    tap->Press();
    Step();
    EXPECT_FALSE(dialogs.IsShowing());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_EQ(sky::Time::timeScale(), 1.0f);
}

} // namespace
