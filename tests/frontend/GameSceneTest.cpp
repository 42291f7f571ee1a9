#include "FrontendFixture.h"

#include "character/PlayerInfoManager.h"
#include "foundation/BaseProfile.h"
#include "frontend/InGameLogManager.h"
#include "frontend/UIDescriptor.h"
#include "frontend/UIGame.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"

namespace {

class GameInterfaceTest : public FrontendTest {};

// The game scene's interface: the root with its panels, the dialog and the log, and the counters written
// back as the pause panel opens.
TEST_F(GameInterfaceTest, PausingThroughTheInterfaceWritesTheCountersBack) {
    engine->LoadScene("Game");
    Frames(5);
    auto* counters = PlayerInfoManager::Instance();
    ASSERT_NE(counters, nullptr);
    auto* ui = Game::UI::UIGame::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(Game::UI::UniversalYesNoPanel::Instance(), nullptr);
    ASSERT_NE(InGameLogManager::Find(), nullptr);
    ASSERT_TRUE(ui->PanelManager && ui->PausePanel && ui->WinPanel && ui->LoosePanel);
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), ui->PanelManager->FirstOpen.Get());

    counters->ChangeInfoValue(PlayerInfoType::Money, 120, false);
    InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, "120");
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("MoneyPlayerInfo"), 0) << "a small rise waits for a full save";
    Frames(60);
    ASSERT_FALSE(InGameLogManager::Instance().showedMessage().empty());

    ui->sceneObject()->FindDeep("PauseButton")->GetComponent<sky::Button>()->Press();
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("MoneyPlayerInfo"), 120);
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(ui->PanelManager->GetCurrentPanel(), ui->PausePanel.Get());
}

// The scene's one tooltip describes a HUD element while the game is paused, and the log steps aside while
// the confirmation dialog asks something.
TEST_F(GameInterfaceTest, TheTooltipShowsWhilePausedAndTheLogGivesWayToTheDialog) {
    engine->LoadScene("Game");
    Frames(5);
    UIDescriptor* tooltip = UIDescriptor::Instance();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->Container->sceneObject()->activeSelf());
    auto* ui = Game::UI::UIGame::Instance();
    auto* pauseButton = ui->sceneObject()->FindDeep("PauseButton")->GetComponent<sky::RectTransform>();

    GameplayUtils::PauseGame();
    tooltip->ShowInfo(pauseButton, "Pause", 3.0f);
    Frames(2);
    EXPECT_TRUE(tooltip->Container->sceneObject()->activeInHierarchy());
    Frames(180);
    EXPECT_FALSE(tooltip->Container->sceneObject()->activeInHierarchy());

    auto* dialog = Game::UI::UniversalYesNoPanel::Instance();
    auto* log = InGameLogManager::Instance().InGameLogPanel->GetComponent<sky::CanvasGroup>();
    ASSERT_NE(log, nullptr);
    dialog->Content->SetActive(true);
    Frames(30);
    EXPECT_EQ(log->alpha(), 0.0f);
    dialog->Content->SetActive(false);
    Frames(60);
    EXPECT_EQ(log->alpha(), 1.0f);
}

} // namespace
