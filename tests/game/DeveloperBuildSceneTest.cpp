// The development build's tools as the game scene places them, and the developers' stress scene.

#include "GameSceneFixture.h"

#include "character/DPSMeter.h"
#include "character/Player.h"
#include "character/PlayerManager.h"
#include "foundation/Spawner.h"
#include "foundation/UpdateManager.h"
#include "frontend/InGameLogManager.h"
#include "frontend/MiniMap.h"
#include "frontend/TestUI.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "platform/core/Random.h"
#include "platform/ui/DebugGUI.h"
#include "platform/ui/Selectable.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"

#include <algorithm>

namespace {

// Presses the developers' own buttons in a running game scene and reads the result from the
// managers behind them. The base fixture carries the session to "Game", the override below turns
// the tools on for it, and Press finds a button by name in the panel that CheatPanel returns. The
// last two tests leave the fixture aside and build their own engine: one for the stress scene, one
// for the update container alone. Both of those advance time, if at all, by calling the engine
// directly.
class DevelopmentBuildTest : public GameSceneTest {
protected:
    // SetUp copies this into the device profile before the engine is created, so the flag already
    // holds when the first scene loads.
    bool DevelopmentBuild() const override { return true; }
    // A button of the developer panels, pressed as a finger would.
    void Press(const std::string& name) {
        // A failed ASSERT leaves Press and not the test that called it: a missing button is
        // reported by name and the test runs on.
        sky::SceneObject* cheats = CheatPanel();
        ASSERT_NE(cheats, nullptr);
        sky::SceneObject* button = cheats->FindDeep(name);
        ASSERT_NE(button, nullptr) << name;
        button->GetComponent<sky::Button>()->Press();
    }
    static sky::SceneObject* CheatPanel() {
        // The panel is found through a button known to be on it. Its parent is returned so that
        // Press can search the whole subtree, and null comes back when no such button exists.
        for (sky::Button* b : sky::FindObjectsOfType<sky::Button>(true))
            if (b->sceneObject()->name() == "AddMoney") return b->sceneObject()->parent();
        return nullptr;
    }
};

TEST_F(DevelopmentBuildTest, TheCheatPanelTeleportsToTheWayPointAndMovesTheMarkedQuestOn) {
    sky::SceneObject* panel = CheatPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_NE(sky::FindObjectOfType<DPSMeter>(), nullptr);
    Seconds(1.0f);
    Player* hero = PlayerManager::Find()->Hero();
    ASSERT_NE(hero, nullptr);
    MiniMap* map = MiniMap::Instance();
    ASSERT_TRUE(map && map->UserMark);

    // A way-point taken away (hidden) is no destination: the hero stays.
    const sky::Vector3 before = hero->transform().position();
    // The mark is moved first and hidden after. A teleport that ignored the hidden state would
    // carry him to z 60 and break the half-metre limit below.
    map->UserMark->transform().SetPosition({0.0f, 0.0f, 60.0f});
    map->UserMark->SetActive(false);
    Press("Teleport");
    Seconds(0.5f);
    EXPECT_LT(sky::Vec3::Distance(hero->transform().position(), before), 0.5f);

    // Set on the street north of the crossing, he lands on the ground under it.
    map->UserMark->SetActive(true);
    // The mark has not moved since the first press, so its active state alone accounts for the
    // different outcome.
    Press("Teleport");
    Seconds(0.5f);
    const sky::Vector3 at = hero->transform().position();
    EXPECT_NEAR(at.x, 0.0f, 0.5f);
    EXPECT_NEAR(at.z, 60.0f, 0.5f);
    EXPECT_NEAR(at.y, 0.0f, 0.5f);
    EXPECT_TRUE(hero->sceneObject()->activeSelf());

    // The marked quest steps through its chain to its end.
    GameEventManager& quests = GameEventManager::Instance();
    ASSERT_FALSE(quests.AvailableQwests().empty());
    Qwest* quest = quests.AvailableQwests().front();
    quests.StartQwest(quest);
    ASSERT_EQ(quests.MarkedQwest, quest);
    // With two tasks or more the first press has a next task to land on, instead of ending the
    // quest at once.
    ASSERT_GE(quest->TasksList.size(), 2u);
    // Taken before the press, because the press moves GetCurrentTask on and the old task is needed
    // to name its successor.
    BaseTask* first = quest->GetCurrentTask();
    ASSERT_NE(first, nullptr);
    Press("CompleteTask");
    EXPECT_EQ(quest->GetCurrentTask(), first->NextTask);
    // One press is already spent, so counting starts at 1: a chain of three tasks gets at most two
    // more. The check on MarkedQwest stops the presses once the quest is over, so that they do not
    // move another marked quest on.
    for (size_t i = 1; i < quest->TasksList.size() && quests.MarkedQwest == quest; ++i)
        Press("CompleteTask");
    EXPECT_FALSE(std::count(quests.ActiveQwests.begin(), quests.ActiveQwests.end(), quest));
    EXPECT_NE(quests.MarkedQwest, quest);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DevelopmentBuildTest, TheTestHelpersSwitchBodiesListAndClearTheItems) {
    Seconds(0.5f);
    PlayerManager* players = PlayerManager::Find();
    // The switch is tested from the default body; starting from another one, the check after
    // StartTest would prove nothing.
    ASSERT_TRUE(players->PlayerIsDefault());
    Press("StartTest");
    Seconds(0.2f);
    EXPECT_FALSE(players->PlayerIsDefault());
    Press("StopTest");
    Seconds(0.2f);
    EXPECT_TRUE(players->PlayerIsDefault());

    ItemsManager* registry = ItemsManager::Instance();
    ASSERT_NE(registry, nullptr);
    const ItemsManager::ItemTable items = registry->Items();
    ASSERT_FALSE(items.empty());
    // Emptied so that the exact count below covers this listing and not what the scene logged
    // while loading.
    log->Clear();
    Press("ShowAllItems");
    EXPECT_TRUE(log->Contains(std::to_string(items.size())));
    EXPECT_TRUE(log->Contains("name " + items.front().second->sceneObject()->name() + " ID " +
                              std::to_string(items.front().first)));
    // One line for each item and one more for the total: 40 items make 41 lines. No frame runs
    // between the press and the count, so other systems' messages do not mix in.
    EXPECT_EQ(log->Count(sky::LogLevel::Info), static_cast<int>(items.size()) + 1);
    log->Clear();
    Press("ClearAllItems");
    EXPECT_TRUE(registry->Items().empty());
    EXPECT_TRUE(log->Contains("0"));
}

// The stress scene: thousands of copies flipped a hundred at a time, units moved by the one manager, the
// log flooded once a second and a panel spun, the skins' four windows drawn.
TEST(DeveloperTestsSceneTest, EveryStressTestRunsInIt) {
    // Without the fixture this test has to install its own store and register the content before
    // an engine loads a scene.
    sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
    content::RegisterAll();
    // A fixed seed makes the random choices repeat from run to run, which keeps the flip count
    // below stable.
    sky::Random::InitState(3);
    {
        // The inner block ends the engine's life before the preferences store is taken away at the
        // bottom.
        sky::Engine engine;
        engine.LoadScene(content::DeveloperTestsScene);
        engine.Frame(kFrame);
        auto* spawner = sky::FindObjectOfType<Spawner>();
        ASSERT_NE(spawner, nullptr);
        const auto& copies = spawner->Copies();
        ASSERT_EQ(copies.size(), 10000u);
        // States are remembered by index, so the comparison relies on the spawner keeping its
        // copies in the same order across the frame.
        std::vector<bool> was;
        for (const auto& c : copies)
            was.push_back(c->activeSelf());
        engine.Frame(kFrame);
        int flipped = 0;
        for (size_t i = 0; i < copies.size(); ++i)
            flipped += copies[i]->activeSelf() != was[i];
        // A copy flipped twice in one frame ends as it began, so the count may fall a little short
        // of the hundred flips but cannot pass it. The lower bound leaves room for such repeats.
        EXPECT_GT(flipped, 80);
        EXPECT_LE(flipped, Spawner::FlipsPerFrame);

        auto* manager = sky::FindObjectOfType<UpdateManager>();
        ASSERT_TRUE(manager && manager->container);
        // Held by reference, so the size read after the destruction below is that of the live
        // container.
        const auto& units = manager->container->Units();
        ASSERT_EQ(units.size(), 1000u);
        // Both pointers are taken before a unit is switched off and destroyed; the list shrinks
        // then, and an index may no longer mean the same unit.
        SimpleUnit* moving = units[0].Get();
        SimpleUnit* stopped = units[1].Get();
        EXPECT_LE(sky::Vec3::Magnitude(moving->velocity), SimpleUnit::Speed);
        stopped->sceneObject()->SetActive(false);
        const sky::Vector3 from = moving->transform().position(), still = stopped->transform().position();
        engine.Frame(kFrame);
        // One frame moves a unit by its velocity times the frame time: at 3 units a second that is
        // 0.1. The velocity is read after the step, so the check also relies on the step leaving
        // it unchanged.
        EXPECT_NEAR(sky::Vec3::Distance(moving->transform().position(), from + moving->velocity * kFrame),
                    0.0f, 1e-4f);
        EXPECT_EQ(stopped->transform().position(), still);
        sky::Destroy(stopped->sceneObject());
        engine.Frame(kFrame);
        EXPECT_EQ(units.size(), 999u) << "a destroyed unit leaves the container";

        // Several frames have been drawn by now, so exactly four windows also means that the list
        // holds one frame's commands and does not pile up.
        EXPECT_EQ(std::count_if(sky::DebugGUI::drawList().begin(), sky::DebugGUI::drawList().end(),
                                [](const sky::DebugDrawCommand& c) {
                                    return c.kind == sky::DebugDrawCommand::Kind::Window;
                                }),
                  4);
        auto* ui = sky::FindObjectOfType<TestUI>();
        ASSERT_TRUE(ui && ui->UIObject);
        const float angle = ui->UIObject->transform().eulerAngles().z;
        engine.Frame(kFrame);
        // DeltaAngle takes the short way round the circle, so a turn from 359 to 1 degrees counts
        // as 2 and not as -358.
        EXPECT_NEAR(sky::Mathf::DeltaAngle(angle, ui->UIObject->transform().eulerAngles().z), TestUI::UIAngle,
                    1e-3f);
        // With the five frames already run this makes 45, or 1.5 seconds: past the first flooded
        // line and short of the second.
        for (int i = 0; i < 40; ++i)
            engine.Frame(kFrame);
        InGameLogManager* messages = InGameLogManager::Find();
        ASSERT_NE(messages, nullptr);
        int gems = 0;
        // A message may be on show or still waiting, so both lists are counted; empty slots are
        // skipped.
        for (const auto* lines : {&messages->showedMessage(), &messages->messageStack()})
            for (const auto& line : *lines)
                gems += line && line->text == "+geeeeems Gems";
        EXPECT_EQ(gems, 1) << "one line a second";
    }
    sky::Prefs::Use(nullptr);
}

// Walks one unit through a container that is first disabled, then enabled, then disabled again,
// calling the container's own callbacks by hand since no scene does it here.
TEST(UpdateContainerTest, HoldsEachUnitOnceAndOnlyWhileEnabled) {
    sky::Engine engine;
    sky::LogCapture log;
    auto container = std::make_shared<UpdateContainer>();
    auto* object = sky::SceneObject::Create("Unit");
    // Inactive while the component is added, so that the container is assigned before the unit
    // wakes and looks for it.
    object->SetActive(false);
    auto* unit = object->AddComponent<SimpleUnit>();
    unit->container = container;
    object->SetActive(true); // wakes while the asset is disabled: not held
    EXPECT_TRUE(container->Units().empty());
    container->OnEnable();
    // The same unit is handed over twice; a size of one shows that the second call adds nothing.
    container->Add(unit);
    container->Add(unit);
    EXPECT_EQ(container->Units().size(), 1u);
    // Disabling lets go of the held units as well as dropping the flag.
    container->OnDisable();
    EXPECT_FALSE(container->Enabled());
    EXPECT_TRUE(container->Units().empty());
    EXPECT_TRUE(log.Contains("ddd"));
}

} // namespace
