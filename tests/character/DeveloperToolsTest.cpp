/*
 * Tries the aids for developers and testers in a scene with a hero: cheats, a kill key, a damage
 * meter, a transform copier, a damage helper and a prefab filler. Most tools are called directly
 * and judged by the counters, the hero or the captured log; the kill key goes through injected
 * input and a step. Tools with a panel decide as they wake whether to show it, by the device
 * profile. That profile is shared state, so TearDown resets it before the base fixture cleans up.
 */
#include "PlayerFixture.h"

#include "character/DPSMeter.h"
#include "foundation/GameManager.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PrefabsSetuper.h"
#include "foundation/TransformTweaker.h"
#include "frontend/CheatManager.h"
#include "frontend/TestsHelper.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "quests/Qwest.h"

namespace herotest {

namespace {

class DeveloperToolsTest : public PlayerTest {
protected:
    void TearDown() override {
        Device::Reset();
        PlayerTest::TearDown();
    }
    // Built inactive so the component wakes with its panel already set, as the scene authors it.
    template <class T> T* Tool(const std::string& name, Ref<SceneObject> T::*panel, SceneObject*& shown) {
        // The panel is passed as a pointer to member, so one helper serves tools whose panel
        // fields have different names; shown hands the created panel back to the test.
        SceneObject* object = SceneObject::Create(name);
        object->SetActive(false);
        shown = SceneObject::Create(name + "Panel");
        T* tool = object->AddComponent<T>();
        tool->*panel = shown;
        object->SetActive(true);
        return tool;
    }
};

TEST_F(DeveloperToolsTest, CheatAmountsReachTheCountersTheLevelsAndTheHero) {
    SceneObject* panel = nullptr;
    CheatManager* cheats = Tool<CheatManager>("Cheats", &CheatManager::cheatPanel, panel);
    EXPECT_FALSE(panel->activeSelf()); // not a development build
    Steps(1);
    int level = PlayerInfoManager::Level();
    cheats->AddExperience();
    EXPECT_GT(PlayerInfoManager::Level(), level);
    cheats->AddMoney();
    cheats->GetWeapon();
    EXPECT_EQ(PlayerInfoManager::Money(), 2000000);
    cheats->AddGems();
    EXPECT_EQ(PlayerInfoManager::Gems(), 10000);
    cheats->AddHealth();
    EXPECT_FLOAT_EQ(player->Health->Current, 1000000.0f);
    // The maximum has to rise with the value, since a stat caps its current value at its maximum.
    EXPECT_FLOAT_EQ(player->Health->Max, 1000000.0f);
    CharacterStat* stamina = Player::CurrentStamina();
    ASSERT_NE(stamina, nullptr);
    // Lowered to 3 under an unchanged maximum, so the reset has something to refill.
    stamina->Setup(3.0f, stamina->Max);
    cheats->ResetStamina();
    EXPECT_FLOAT_EQ(stamina->Current, stamina->Max);

    // A full wallet stays at its ceiling instead of overflowing.
    PlayerInfoManager::SetMoney(PlayerInfoManager::MoneyMaxValue);
    cheats->AddMoney();
    EXPECT_EQ(PlayerInfoManager::Money(), PlayerInfoManager::MoneyMaxValue);
}

TEST_F(DeveloperToolsTest, KillKeyKillsInAnyBuildAndTheButtonShowsOnlyInDevelopmentBuilds) {
    SceneObject* button = nullptr;
    Tool<PlayerKiller>("Killer", &PlayerKiller::KillButton, button);
    EXPECT_FALSE(button->activeSelf());
    Steps(1);
    EXPECT_FALSE(player->IsDead());
    Input::InjectKey(KeyCode::KeypadMinus, true);
    Steps(1);
    // Released after a single step, so the key does not stay down for the rest of the test.
    Input::InjectKey(KeyCode::KeypadMinus, false);
    EXPECT_TRUE(player->IsDead());

    // Set before the tools are created, because they choose on waking whether their panel shows.
    Device::profile().developmentBuild = true;
    SceneObject* devButton = nullptr;
    SceneObject* cheatPanel = nullptr;
    Tool<PlayerKiller>("DevKiller", &PlayerKiller::KillButton, devButton);
    Tool<CheatManager>("DevCheats", &CheatManager::cheatPanel, cheatPanel);
    EXPECT_TRUE(devButton->activeSelf());
    EXPECT_TRUE(cheatPanel->activeSelf());
}

TEST_F(DeveloperToolsTest, CompleteTaskAndTeleportWithNothingToActOnDoNothing) {
    SceneObject* panel = nullptr;
    CheatManager* cheats = Tool<CheatManager>("Cheats", &CheatManager::cheatPanel, panel);
    Steps(1);
    GameEventManager& quests = GameEventManager::Instance();
    ASSERT_EQ(quests.MarkedQwest, nullptr);
    // With nothing marked, the call writes one line when debugs are on and none when they are off;
    // counting the entries rules out any other message.
    for (bool debugs : {false, true}) {
        SCOPED_TRACE(debugs);
        GameManager::ShowDebugs = debugs;
        LogCapture log;
        cheats->CompleteTask();
        // The flag is static, so it is put back before the checks and does not leak into other
        // tests.
        GameManager::ShowDebugs = false;
        EXPECT_EQ(log.Contains(LogLevel::Info, "no marked qwest"), debugs);
        EXPECT_EQ(log.entries().size(), debugs ? 1u : 0u);
    }
    // A marked quest with no running task is neither moved on nor completed.
    Qwest idle;
    quests.MarkedQwest = &idle;
    cheats->CompleteTask();
    EXPECT_EQ(quests.MarkedQwest, &idle);
    EXPECT_EQ(idle.GetCurrentTask(), nullptr);
    // The quest is a local variable, so the manager must not keep pointing at it after the test.
    quests.MarkedQwest = nullptr;

    // No mini-map in this scene, so no way-point: the hero stays.
    const Vector3 at = player->transform().position();
    cheats->Teleport();
    // A few steps give a move time to show; the tolerance of 0.1 allows for small physics drift.
    Steps(5);
    EXPECT_LT(Vec3::Distance(player->transform().position(), at), 0.1f);
}

TEST_F(DeveloperToolsTest, DpsMeterTakesNoDamageAndLogsTotalAndRateAfterItsTime) {
    SceneObject* dummy = SceneObject::Create("Dummy");
    DPSMeter* meter = dummy->AddComponent<DPSMeter>();
    LogCapture log;
    Steps(10); // idle: the clock only starts with a hit
    // The first hit opens a window of 10 s. The two hits add up to 100 + 50 = 150, and 150 / 10
    // gives the logged rate of 15.
    meter->OnHit(DamageType::Instant, nullptr, 100, {}, {});
    meter->OnHit(DamageType::MeleeHit, nullptr, 50, {}, {});
    EXPECT_FLOAT_EQ(meter->Health->Current, 100.0f);
    // 9.9 s is still inside the window, and the next 0.1 s closes it.
    Seconds(9.9f);
    EXPECT_FALSE(log.Contains("Total damage: 150 DPS: 15"));
    Seconds(0.1f);
    EXPECT_TRUE(log.Contains("Total damage: 150 DPS: 15"));
    EXPECT_FLOAT_EQ(meter->Sum(), 0.0f); // starts over
    log.Clear();
    // Longer than a whole window: without a new hit the meter stays silent instead of logging
    // zeros.
    Seconds(11.0f);
    EXPECT_EQ(log.Count(LogLevel::Info), 0);
}

struct TweakCase {
    // The first three choose what is copied; local chooses whether local or world values are used
    // for it.
    const char* name;
    bool position, rotation, scale, local;
};

TEST_F(DeveloperToolsTest, TransformTweakerCopiesWhatIsSelected) {
    const TweakCase cases[] = {
        {"position", true, false, false, false},
        {"rotation", false, true, false, false},
        {"scale", false, false, true, false},
        {"local position and rotation", true, true, false, true},
    };
    for (const TweakCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset parent makes the two spaces differ: local (1, 2, 3) is (11, 2, 3) in the
        // world, so a mix-up shows in the position.
        SceneObject* targetParent = SceneObject::Create("TP");
        targetParent->transform().SetPosition({10, 0, 0});
        SceneObject* target = SceneObject::Create("T", targetParent);
        target->transform().SetLocalPosition({1, 2, 3});
        target->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
        target->transform().SetLocalScale({2, 2, 2});
        // Has no parent, so its local and world positions are the same and one check on position()
        // serves both kinds of copy.
        SceneObject* changeable = SceneObject::Create("C");
        auto* tweaker = SceneObject::Create("Tweaker")->AddComponent<TransformTweaker>();
        tweaker->TargetTransform = target;
        tweaker->ChangeableTransform = changeable;
        tweaker->copyPosition = c.position;
        tweaker->copyRotation = c.rotation;
        tweaker->copyScale = c.scale;
        tweaker->copyLocalValue = c.local;
        tweaker->Tweak();
        Transform& t = changeable->transform();
        Vector3 wantPosition =
            c.position ? (c.local ? Vector3{1, 2, 3} : Vector3{11, 2, 3}) : Vector3{0, 0, 0};
        EXPECT_NEAR(Vec3::Distance(t.position(), wantPosition), 0.0f, 1e-4f);
        // A part that was not selected must keep its default, 0 degrees here and a scale of 1
        // below.
        EXPECT_NEAR(t.eulerAngles().y, c.rotation ? 90.0f : 0.0f, 1e-3f);
        EXPECT_NEAR(t.localScale().x, c.scale ? 2.0f : 1.0f, 1e-6f);
    }
}

TEST_F(DeveloperToolsTest, TransformTweakerWalksMatchingChildrenUpToItsDepthAndWarns) {
    // target: A/B/C, changeable: A/B/C plus a child with no namesake.
    auto chain = [](const std::string& root, float x) {
        // Nests A in the root, B in A and C in B, each shifted by x along its parent's axis. The
        // target uses 1 and the changeable 0, so a copied node is one whose local x has become 1.
        SceneObject* r = SceneObject::Create(root);
        SceneObject* a = SceneObject::Create("A", r);
        SceneObject* b = SceneObject::Create("B", a);
        SceneObject* c = SceneObject::Create("C", b);
        for (SceneObject* o : {a, b, c})
            o->transform().SetLocalPosition({x, 0, 0});
        return r;
    };
    SceneObject* target = chain("Target", 1);
    SceneObject* changeable = chain("Changeable", 0);
    SceneObject* stray = SceneObject::Create("Stray", changeable);
    auto* tweaker = SceneObject::Create("Tweaker")->AddComponent<TransformTweaker>();
    LogCapture log;
    // Missing transforms are reported before an empty selection, so the two warnings are provoked
    // one after the other.
    tweaker->Tweak();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not set target transform or changable transform"));
    tweaker->TargetTransform = target;
    tweaker->ChangeableTransform = changeable;
    tweaker->Tweak();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "At least one option should be selected in 'what to copy'"));

    tweaker->copyPosition = true;
    tweaker->copyLocalValue = true;
    tweaker->recursive = true;
    tweaker->howDeep = 2; // expands the root and A: A and B are copied, C is not
    tweaker->Tweak();
    Transform* a = changeable->transform().Find("A");
    EXPECT_FLOAT_EQ(a->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(a->Find("B")->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(a->Find("B/C")->localPosition().x, 0.0f);
    // The stray child has no namesake under the target, so it is passed over and its siblings are
    // still copied.
    EXPECT_FLOAT_EQ(stray->transform().localPosition().x, 0.0f);
    // One level more also expands B, which brings C within reach.
    tweaker->howDeep = 3;
    tweaker->Tweak();
    EXPECT_FLOAT_EQ(a->Find("B/C")->localPosition().x, 1.0f);
}

TEST_F(DeveloperToolsTest, TestsHelperHurtsTheHeroByDefaultAndReportsAMissingEntity) {
    auto* helper = SceneObject::Create("Helper")->AddComponent<TestsHelper>();
    // The helper was given no entity; after its first step it has taken the hero by itself.
    Steps(1);
    ASSERT_EQ(helper->CurrentHitEntity.Get(), player);
    float health = player->Health->Current;
    helper->SetDamage();
    EXPECT_LT(player->Health->Current, health);
    auto* dummy = SceneObject::Create("Dummy")->AddComponent<HitEntity>();
    helper->CurrentHitEntity = dummy;
    LogCapture log;
    // A plain HitEntity cannot be changed to a ragdoll, so the call ends in an error message.
    helper->ChangeOnRagdoll();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't change on ragdoll"));
    // With no entity, each call logs its own message and returns without touching anything.
    helper->CurrentHitEntity = nullptr;
    helper->SetDamage();
    helper->ChangeOnRagdoll();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Don't have hit entity for set damage"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Don't have hit entity for change on ragdoll"));
}

TEST_F(DeveloperToolsTest, PrefabsSetuperFillsHoldersFromTheirRespawnerOrItsTemplate) {
    Engine::RegisterTemplate("Test.Crate", [](SceneObject&) {});
    Engine::RegisterTemplate("Test.Barrel", [](SceneObject&) {});
    SceneObject* plain = SceneObject::Create("Plain");
    plain->transform().SetPosition({3, 0, 4});
    SceneObject* respawning = SceneObject::Create("Respawning");
    respawning->SetActive(false);
    // The template is named while the object is inactive, so the respawner wakes with it already
    // set.
    respawning->AddComponent<ObjectRespawner>()->ObjectPrefab = "Test.Barrel";
    respawning->SetActive(true);
    auto* setuper = SceneObject::Create("Setuper")->AddComponent<PrefabsSetuper>();
    setuper->Holders = {plain, respawning};
    setuper->Prefab = "Test.Crate";
    setuper->SetMeUp();
    ASSERT_EQ(setuper->LastCreated().size(), 2u);
    EXPECT_EQ(plain->transform().childCount(), 1);
    EXPECT_NEAR(Vec3::Distance(plain->transform().GetChild(0)->position(), {3, 0, 4}), 0.0f, 1e-5f);
    // The respawner's own template wins over Prefab. Searching back from position 0 matches only
    // at the start, so the instance may carry a suffix after the template name.
    EXPECT_EQ(respawning->transform().GetChild(0)->sceneObject()->name().rfind("Test.Barrel", 0), 0u);
    setuper->DeleteLastCreated();
    EXPECT_EQ(plain->transform().childCount(), 0);
    // Added by hand, not by the tool, yet DeleteAllCreatedPrefabs removes it as well: it empties
    // the holders, whereas DeleteLastCreated removes what the last SetMeUp made.
    SceneObject::Create("Authored", plain);
    setuper->DeleteAllCreatedPrefabs();
    EXPECT_EQ(plain->transform().childCount(), 0);
    // Works as a toggle: the first call switches the holders off and the second switches them on
    // again.
    setuper->ActivateHolder();
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_FALSE(respawning->activeSelf());
    setuper->ActivateHolder();
    EXPECT_TRUE(plain->activeSelf());
}

} // namespace

} // namespace herotest
