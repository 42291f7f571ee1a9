#include "GameSceneFixture.h"

#include "character/CharacterSensor.h"
#include "character/PlayerInfoManager.h"
#include "content/quests/CityQuests.h"
#include "foundation/BackgroundMusic.h"
#include "foundation/GameplayUtils.h"
#include "frontend/UIGame.h"
#include "platform/core/Assets.h"
#include "platform/json/Json.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "quests/DialogManager.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"
#include "quests/QwestCompleteViewController.h"
#include "quests/QwestMaker.h"
#include "quests/QwestPoints.h"
#include "quests/QwestTimerManager.h"
#include "quests/ReachPointTask.h"

namespace {

Qwest* Named(const std::string& name) {
    for (Qwest* q : GameEventManager::Instance().AllQwests())
        if (q->Name == name) return q;
    return nullptr;
}

// Taps the dialog panel until no dialog shows.
void TapThroughDialogs() {
    auto* dialogs = Game::DialogSystem::DialogManager::Find();
    ASSERT_NE(dialogs, nullptr);
    for (int i = 0; i < 20 && dialogs->IsShowing(); ++i) {
        dialogs->Continue();
        sky::Engine::Get().Frame(1.0f / 30.0f);
    }
    EXPECT_FALSE(dialogs->IsShowing());
}

// The city's quests as the hero meets them: walking into a start point and then into each point.
TEST_F(GameSceneTest, TheCitysQuestsArePlacedAndWalkingThroughOnePaysAndPlacesItsFollowUp) {
    GameEventManager& quests = GameEventManager::Instance();
    ASSERT_EQ(quests.AllQwests().size(), 10u);
    Qwest* firstSteps = Named("FirstSteps");
    Qwest* tour = Named("CityTour");
    ASSERT_TRUE(firstSteps && tour);
    // The spontaneous branches are never placed; the follow-up waits for its parent.
    EXPECT_EQ(quests.AvailableQwests(),
              (std::vector<Qwest*>{firstSteps, Named("Courier"), Named("MorningRun"), Named("JoyRide"),
                                   Named("LostParcels"), Named("StreetFight"), Named("GearUp")}));
    EXPECT_EQ(Errors(), 0);

    // A walker with the hero's trigger, moved by its kinematic body as a body would be.
    auto* walker = sky::SceneObject::Create("Walker");
    auto* body = walker->AddComponent<sky::RigidBody>();
    body->SetKinematic(true);
    auto* trigger = walker->AddComponent<sky::SphereCollider>();
    trigger->SetRadius(0.25f);
    trigger->SetTrigger(true);
    walker->AddComponent<CharacterSensor>();
    auto walkTo = [&](const sky::Vector3& at) {
        body->MovePosition(at + sky::Vector3(0, 0.6f, 0));
        Seconds(0.2f);
    };

    walkTo(firstSteps->StartPosition);
    ASSERT_EQ(quests.ActiveQwests, (std::vector<Qwest*>{firstSteps}));
    TapThroughDialogs();
    const int money = PlayerInfoManager::Money();
    for (int i = 0; i < 2; ++i) {
        auto* task = dynamic_cast<ReachPointTask*>(firstSteps->GetCurrentTask());
        ASSERT_TRUE(task && task->Point());
        walkTo(task->PointPosition);
    }
    EXPECT_TRUE(quests.ActiveQwests.empty());
    EXPECT_EQ(PlayerInfoManager::Money(), money + 500);
    EXPECT_TRUE(std::find(quests.AvailableQwests().begin(), quests.AvailableQwests().end(), tour) !=
                quests.AvailableQwests().end());

    // The complete panel keeps the game paused until it is confirmed.
    auto* panel = Game::UI::UIGame::Instance()->questCompleteUI.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_ViewPanel->activeSelf());
    EXPECT_TRUE(GameplayUtils::OnPause());
    panel->Confirm();
    EXPECT_FALSE(panel->m_ViewPanel->activeSelf());
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameSceneTest, ATimedQuestRunsAloneWithItsMusicAndItsCountdown) {
    GameEventManager& quests = GameEventManager::Instance();
    Qwest* courier = Named("Courier");
    Qwest* firstSteps = Named("FirstSteps");
    ASSERT_TRUE(courier && firstSteps);
    auto* walker = sky::SceneObject::Create("Walker");
    auto* trigger = walker->AddComponent<sky::SphereCollider>();
    trigger->SetTrigger(true);
    walker->AddComponent<CharacterSensor>();
    auto startPointOf = [&](const Qwest* q) -> QwestStart* {
        for (QwestStart* s : quests.sceneObject()->GetComponentsInChildren<QwestStart>())
            if (s->Qwest == q) return s;
        return nullptr;
    };
    ASSERT_NE(startPointOf(courier), nullptr);
    startPointOf(courier)->OnTriggerEnter(trigger);
    EXPECT_EQ(quests.CurrentTimeQwest, courier);
    BackgroundMusic* music = BackgroundMusic::instance();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetAudioSource()->clip, music->TimeQuestClip);
    EXPECT_TRUE(music->GetAudioSource()->isPlaying());
    // The start dialog holds the game (and the countdown) until it is tapped through.
    Seconds(0.5f);
    EXPECT_EQ(QwestTimerManager::Instance().TimerText->text, "01:30");
    TapThroughDialogs();
    Seconds(0.5f);
    EXPECT_EQ(QwestTimerManager::Instance().TimerText->text, "01:29");
    EXPECT_TRUE(QwestTimerManager::Instance().TimerText->sceneObject()->activeSelf());

    // Nothing else starts while it runs.
    startPointOf(firstSteps)->OnTriggerEnter(trigger);
    EXPECT_EQ(quests.ActiveQwests, (std::vector<Qwest*>{courier}));

    // Cancelled as the quest panel cancels it: the countdown ends, the quest is placed again, the radio is
    // free.
    QwestTimerManager::Instance().EndCountdown();
    quests.QwestFailed(courier);
    EXPECT_EQ(quests.CurrentTimeQwest, nullptr);
    EXPECT_NE(startPointOf(courier), nullptr);
    EXPECT_FALSE(music->GetAudioSource()->isPlaying() &&
                 music->GetAudioSource()->clip == music->TimeQuestClip);
    EXPECT_EQ(Errors(), 0);
}

// The asset is exported from the authoring tree by questexport; the tree in the scene and the file agree.
TEST_F(GameSceneTest, TheQuestAssetIsTheExportOfTheAuthoringTreeInTheScene) {
    auto* maker = GameEventManager::Instance().sceneObject()->GetComponentInChildren<QwestMaker>();
    ASSERT_NE(maker, nullptr);
    auto graph = maker->Rebuild();
    ASSERT_TRUE(graph);
    const auto asset = sky::Assets::LoadText(content::CityQuestsAsset);
    ASSERT_TRUE(asset);
    EXPECT_EQ(sky::Json::Parse(*asset), sky::Json::Parse(GameEventManager::WriteQwests(graph->value)))
        << "run questexport content/data/Quests/FirstCity.json after changing the tree";
}

} // namespace
