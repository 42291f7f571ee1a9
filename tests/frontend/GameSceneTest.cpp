#include "FrontendFixture.h"

#include "character/AnimationController.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "city/TrafficManager.h"
#include "foundation/BaseProfile.h"
#include "frontend/ChooseWeaponPanel.h"
#include "frontend/CurrentRelationsView.h"
#include "frontend/DangerIndicator.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MiniMap.h"
#include "frontend/MiniMapInput.h"
#include "frontend/UIDescriptor.h"
#include "frontend/UIGame.h"
#include "frontend/UIMarkManager.h"
#include "frontend/UniversalYesNoPanel.h"
#include "platform/graphics/Camera.h"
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

// The HUD in the running game: the map follows the hero, a tap on the small map puts the way-point on the
// city's nearest road or sidewalk point, a crime lights a wanted star, and flying too high shows the danger
// overlay.
TEST_F(GameInterfaceTest, TheHudPlaysInTheGameScene) {
    engine->LoadScene("Game");
    Frames(32, 1.0f / 3.0f); // past the traffic's deferred set-up
    MiniMap* map = MiniMap::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(UIMarkManager::Instance(), nullptr);
    EXPECT_NE(UIMarkManager::Instance()->m_Camera.Get(), nullptr)
        << "markers project through the game camera";
    EXPECT_NE(UIMarkManager::Instance()->m_DialogWindow.Get(), nullptr)
        << "markers hide behind the dialog panel";
    EXPECT_NE(sky::FindObjectOfType<ChooseWeaponPanel>(true), nullptr);
    ASSERT_TRUE(map->Target);
    EXPECT_EQ(map->transform().position().x, map->Target->transform().position().x);
    TrafficManager* traffic = TrafficManager::Find();
    ASSERT_TRUE(traffic && traffic->Awaked());

    auto* pad = Game::UI::UIGame::Instance()
                    ->sceneObject()
                    ->FindDeep("MiniMapView")
                    ->GetComponent<TouchPadForUserMark>();
    const sky::Vector2 tap = pad->MainRect->screenRect().center() + sky::Vector2(50.0f, 30.0f);
    const sky::Vector3 from = map->MiniMapCamera->transform().position() + pad->TapOffset(tap);
    sky::Input::InjectTouchDown(0, tap);
    sky::Input::InjectTouchUp(0);
    Frames(3);
    ASSERT_TRUE(map->UserMark->activeSelf());
    const sky::Vector3 road = traffic->FindClosestRoadPointFullSearch(from)->Point;
    const sky::Vector3 sidewalk = traffic->FindClosestPedestrianPointFullSearch(from)->Point;
    const sky::Vector3 nearest =
        sky::Vec3::SqrMagnitude(road - from) < sky::Vec3::SqrMagnitude(sidewalk - from) ? road : sidewalk;
    const sky::Vector3 waypoint = map->UserMark->transform().position();
    EXPECT_NEAR(waypoint.x, nearest.x, 1e-3f);
    EXPECT_NEAR(waypoint.z, nearest.z, 1e-3f);

    auto* stars = Game::UI::UIGame::Instance()
                      ->sceneObject()
                      ->FindDeep("WantedStars")
                      ->GetComponent<CurrentRelationsView>();
    auto lit = [&] {
        int n = 0;
        for (const auto& star : stars->m_RelationViews)
            n += star.image->color == star.color;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    FactionsManager::Instance().CommitedACrime();
    FactionsManager::Instance().CommitedACrime();
    EXPECT_EQ(FactionsManager::Instance().WantedStars(), 1);
    EXPECT_EQ(lit(), 1);

    // The hero flying above his ceiling switches the danger overlay on; back in range it goes off.
    Player* hero = PlayerManager::Find()->Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(map->Target.Get(), hero->sceneObject()) << "the map follows the hero";
    DangerIndicator* danger = DangerIndicator::Instance();
    ASSERT_NE(danger, nullptr);
    hero->defMoveState = Player::MoveState::Fly;
    hero->transform().SetPosition({0.0f, hero->AnimController()->MaxHigh + 20.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(danger->IsActive);
    EXPECT_TRUE(danger->Panel->activeSelf());
    hero->defMoveState = Player::MoveState::Default;
    Frames(2);
    EXPECT_FALSE(danger->IsActive);

    // Following something else, the map comes back to the hero as he resurrects.
    map->SetTarget(map->UserMark.Get());
    hero->Resurrect(true);
    EXPECT_EQ(map->Target.Get(), hero->sceneObject());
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
