/*
 * Drives the player's counters, level-ups, stats, kill rewards, alarms and upgrade screen through
 * the real managers and checks what ends up in memory and in the preference store. The counters
 * are reached through static calls on PlayerInfoManager, so the tests share global state, and the
 * fixture replaces the store and clears the entity registry before creating managers. Experience
 * added to LevelManager turns into levels, points and level events, which a watcher on the event
 * bus records. The registry tests put factions, a hero and NPCs on top of that. The durability
 * test leaves the fixture aside and runs a second process that is killed, because a test within
 * one process could not show what survives a kill.
 */
#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/StatsManager.h"
#include "city/BaseStatusNPC.h"
#include "city/FactionsManager.h"
#include "foundation/BaseProfile.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "quests/Achievement.h"
#include "quests/GameEventManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using PT = PlayerInfoType;

// Keeps the reported levels in order of arrival, so a test can tell one event per level from a
// single event for the final level.
struct LevelWatcher : Achievement {
    std::vector<int> levels;
    void GetLevelEvent(int level) override { levels.push_back(level); }
};

class ProgressionTest : public ::testing::Test {
protected:
    // The store is replaced before PlayerInfoManager is added, because that manager reads its
    // counters from the preferences when it starts; the other way round it would start from the
    // values of an earlier test. The watcher is hooked to the bus before LevelManager exists, so
    // no level event can be missed.
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        EntityManager::Instance().Clear();
        auto* root = sky::SceneObject::Create("managers");
        bus = root->AddComponent<GameEventManager>();
        bus->activeAchievements.push_back(&watcher);
        info = root->AddComponent<PlayerInfoManager>();
        levels = root->AddComponent<LevelManager>();
    }
    // Declared first, so the engine is constructed before SetUp creates scene objects and is
    // destroyed after the watcher.
    sky::Engine engine;
    LevelWatcher watcher;
    GameEventManager* bus = nullptr;
    PlayerInfoManager* info = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(ProgressionTest, CountersAreStoredUnderTheirNamesWithTheirTags) {
    PlayerInfoManager::SetGems(5);
    // The stored key is the counter's name behind a version prefix, while Key() gives the name
    // without it. The value is JSON with its type beside it, so changing either the prefix or the
    // tag would leave existing saves unreadable under this format.
    EXPECT_EQ(sky::Prefs::GetString("v1_3_GemsPlayerInfo"), R"({"$content":5,"$type":"System.Int32"})");
    EXPECT_EQ(PlayerInfoManager::Key(PT::LvL), "LvLPlayerInfo");
    EXPECT_EQ(PlayerInfoManager::Key(PT::VipLvL), "VipLvLPlayerInfo");
    EXPECT_TRUE(sky::Prefs::HasKey("v1_3_MoneyPlayerInfo")); // read back with its default at start
}

TEST_F(ProgressionTest, ChangesClampAndTheVipBonusIsSinglePrecisionTruncated) {
    struct Case {
        PT type;
        int vip, start, amount;
        bool bonus;
        int expected;
    };
    // Money at VIP level 3 gains 30 percent: 1000 becomes 1300. Experience at level 5 doubles, and
    // 7 gems stay 7 even with the bonus asked for. The last two rows test the limits: 2146999500 +
    // 1000 would be 2147000500 and stops at 2147000000, which is still below the int maximum, and
    // 500 - 800 stops at 0.
    for (auto c : {Case{PT::Money, 3, 0, 1000, true, 1300}, Case{PT::Experience, 5, 0, 100, true, 200},
                   Case{PT::Gems, 1, 0, 7, true, 7}, Case{PT::Money, 0, 2146999500, 1000, false, 2147000000},
                   Case{PT::Money, 0, 500, -800, false, 0}}) {
        PlayerInfoManager::SetVipLevel(c.vip);
        info->SetInfoValue(c.type, c.start);
        info->ChangeInfoValue(c.type, c.amount, c.bonus);
        EXPECT_EQ(info->GetInfoValue(c.type), c.expected);
    }
    // The change is remembered as requested: the last case took just 500 from the balance before
    // reaching 0, yet -800 is reported.
    EXPECT_EQ(info->InfoItems[PT::Money].GetLastValueChange(), -800);
    PlayerInfoManager::SetLevel(60);
    EXPECT_EQ(PlayerInfoManager::Level(), 50);
    PlayerInfoManager::SetVipLevel(-1);
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 0);
    PlayerInfoManager::SetVipLevel(3);
    // GetVipAmount returns the bonus alone, 300 for 1000 at level 3, not the raised total of 1300.
    EXPECT_EQ(info->GetVipAmount(PT::Money, 1000), 300);
}

TEST_F(ProgressionTest, RisesWaitForTheThresholdButCurrencyFallsAreStoredAtOnce) {
    PlayerInfoManager::SetMoney(999);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 0);
    // This step adds just 1 to 999, yet it brings the store from 0 to 1000. The size of a single
    // call is therefore not what decides; many small rises together still get written.
    PlayerInfoManager::SetMoney(1000);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 1000);
    PlayerInfoManager::SetMoney(400); // a purchase
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 400);
    PlayerInfoManager::SetGems(10);
    // Gems follow the same rule for falls: 3 must be in the store with no explicit save in
    // between.
    PlayerInfoManager::SetGems(3);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("GemsPlayerInfo", -1), 3);
    PlayerInfoManager::SetMoney(900); // a rise below the threshold waits...
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 400);
    sky::Application::SetPaused(true); // ...until the app goes to the background
    sky::Application::SetPaused(false);
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 900);
}

TEST_F(ProgressionTest, LifetimeTotalsFollowRisesAndSurviveAReset) {
    engine.sceneLoaded.Invoke(sky::Scene{99, "Game"}, sky::LoadSceneMode::Single);
    // The rises are 10 and then 15, which gives 25; the fall back to 10 takes nothing off the
    // total. Money works the same way below, where 500 stays the total after 300 is spent.
    PlayerInfoManager::SetGems(10);
    PlayerInfoManager::SetGems(25);
    PlayerInfoManager::SetGems(10);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 25);
    PlayerInfoManager::SetMoney(500);
    PlayerInfoManager::SetMoney(200);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 500);

    PlayerInfoManager::SetAllRecievedGems(40);
    PlayerInfoManager::SetGems(5);
    PlayerInfoManager::SetLevel(7);
    PlayerInfoManager::SetUpgradePoints(3);
    // Everything is written out first, so the reset has to deal with saved values as well as those
    // in memory.
    info->SaveAllInfoValues();
    // A reset gives the gems back at their lifetime total: the balance was 5 and becomes 40. Level
    // restarts at 1, its lowest value for a new player, while money and upgrade points go to 0 and
    // both lifetime totals stay.
    PlayerInfoManager::ClearPlayerInfo();
    EXPECT_EQ(PlayerInfoManager::Gems(), 40);
    EXPECT_EQ(PlayerInfoManager::Level(), 1);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 0);
    EXPECT_EQ(PlayerInfoManager::AllRecievedGems(), 40);
    EXPECT_EQ(PlayerInfoManager::TotalReceivedMoney(), 500);
}

TEST_F(ProgressionTest, SecondManagerDestroysItselfAndTheFirstKeepsItsCounters) {
    PlayerInfoManager::SetGems(12);
    auto* second = sky::SceneObject::Create("late");
    // The reference tests false once its object is destroyed, so it shows that the whole scene
    // object went and not just the component. One frame is run before the check to let the
    // destruction take place.
    sky::Ref<sky::SceneObject> ref = second;
    second->AddComponent<PlayerInfoManager>();
    engine.Frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(PlayerInfoManager::Instance(), info);
    EXPECT_EQ(PlayerInfoManager::Gems(), 12);
}

TEST_F(ProgressionTest, ThresholdsGrowTenPercentALevelInSinglePrecision) {
    struct Case {
        int level, exp;
    };
    // Each level multiplies the previous threshold by 1.1 and drops the fraction before the next
    // step. From 1464 at level 4 this gives 1610, 1771, 1948, 2142, 2356 and then 2591 at level
    // 10. Raising 1.1 to the tenth power in one go would give 2593, so a closed formula cannot
    // replace the loop.
    for (auto c : {Case{0, 1000}, Case{1, 1100}, Case{2, 1210}, Case{3, 1331}, Case{4, 1464}, Case{5, 1610},
                   Case{10, 2591}, Case{20, 6715}, Case{30, 17409}, Case{40, 45145}, Case{49, 106443},
                   Case{50, 117087}})
        EXPECT_EQ(levels->CalculateExpForLvl(c.level, 1000), c.exp) << c.level;
    // A threshold never reaches 0, so the level-up loop always ends.
    levels->PercenOfExpForNextLevel = -1.0f;
    EXPECT_EQ(levels->CalculateExpForLvl(3, 1000), 1);
    // The floor of 1 holds for the base too: level 0 has no growth step, and a base of 0 still
    // comes out as 1.
    EXPECT_EQ(levels->CalculateExpForLvl(0, 0), 1);
}

TEST_F(ProgressionTest, ExperienceCascadesOverSeveralLevelsWithOnePointEach) {
    EXPECT_EQ(levels->ExpForNextLevel, 1100);
    // Starting at level 1, 5000 - 1100 leaves 3900, less 1210 leaves 2690, less 1331 leaves 1359.
    // That is under the 1464 needed at level 4, so the loop stops there with the rest kept as
    // experience.
    levels->AddExperience(5000, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 4);
    EXPECT_EQ(PlayerInfoManager::Experience(), 1359);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 3);
    EXPECT_EQ(watcher.levels, (std::vector<int>{2, 3, 4}));

    PlayerInfoManager::SetLevel(50);
    PlayerInfoManager::SetExperience(0);
    // The threshold is a separate field, so the test sets it to match the level it has just
    // forced.
    levels->ExpForNextLevel = levels->CalculateExpForLvl(50, 1000);
    // Experience equal to the threshold is enough to pass it. At the top level the threshold is
    // still deducted and a point is still granted, 3 becoming 4, but the level remains 50.
    levels->AddExperience(117087, false);
    EXPECT_EQ(PlayerInfoManager::Level(), 50);
    EXPECT_EQ(PlayerInfoManager::Experience(), 0);
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 4);
}

TEST_F(ProgressionTest, PlayerStatsAddOutfitBonusesAndOutOfTableCountsReadTheNearestEntry) {
    StatsManager stats;
    StatsMas mas;
    mas.stat = StatsList::Stamina;
    mas.values = {100, 120, 140, 160, 180, 200};
    stats.upgradeValues->Add(mas);
    StatsMas health;
    health.stat = StatsList::Health;
    health.values = {10, 12, 14, 16, 18, 20};
    stats.upgradeValues->Add(health);
    // Saved before Init, so the stat already has a count when the tables are first read. Count 2
    // picks the third value, 14, and the outfit bonus of 3 makes 17. A stat with no table entry
    // reads as 0.
    StatsManager::SaveStat(StatsList::Health, 2);
    stats.Init();
    stats.upgradeValues->GetStatMas(StatsList::Health)->bonusvalue = 3;
    EXPECT_EQ(stats.GetPlayerStat(StatsList::Health), 17);
    EXPECT_EQ(stats.GetPlayerStat(StatsList::ScatterBullets), 0);

    // Saving this stat after Init reaches the running stamina without a second Init: maximum and
    // current value both become 120, the entry for count 1.
    StatsManager::SaveStat(StatsList::Stamina, 1);
    EXPECT_EQ(stats.stamina.Max, 120);
    EXPECT_EQ(stats.stamina.Current, 120);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond(), 2.0f);

    StatsManager::SaveStat(StatsList::Health, 9); // the table was shortened since
    // Count 9 is past the six values, so the last one, 20, is used and the bonus of 3 is added as
    // usual.
    EXPECT_EQ(stats.GetPlayerStat(StatsList::Health), 23);
    StatsMas empty;
    empty.values.clear();
    EXPECT_EQ(empty.ActualValue(), 0);
}

// Counts calls rather than setting a flag, because one disturbance can alarm the same NPC by two
// routes and the tests tell these apart.
struct AlarmedNpc : BaseStatusNPC {
    int alarms = 0;
    void OnStatusAlarm(HitEntity*) override { ++alarms; }
};

class RegistryTest : public ProgressionTest {
protected:
    // The base SetUp comes first because the faction and interaction objects build on its fresh
    // store and cleared registry. The default relations are assigned before they are loaded, and
    // the hero is given to both the interactions manager and the entity registry once his faction
    // is set.
    void SetUp() override {
        ProgressionTest::SetUp();
        auto* root = sky::SceneObject::Create("scene");
        factions = root->AddComponent<FactionsManager>();
        factions->m_RelationManager->m_DefaultNPCRelations = {
            {Faction::Civilian, Faction::Police, Relations::Friendly}};
        factions->m_RelationManager->LoadDefaultNPCRelationValues();
        interactions = root->AddComponent<PlayerInteractionsManager>();
        hero = sky::SceneObject::Create("hero")->AddComponent<HitEntity>();
        hero->Faction = Faction::Player;
        interactions->SetPlayer(hero);
        EntityManager::Instance().RegisterPlayer(hero);
    }
    // Position, links, action type and faction are all in place before Initialization runs, so
    // nothing is initialised with defaults that change afterwards.
    AlarmedNpc* Npc(Faction f, sky::Vector3 pos, ActionType type = ActionType::Neutral) {
        auto* o = sky::SceneObject::Create("npc");
        o->transform().SetPosition(pos);
        auto* links = o->AddComponent<SpecificNPCLinks>();
        links->SmartActionType = type;
        auto* npc = o->AddComponent<AlarmedNpc>();
        npc->Faction = f;
        npc->Initialization(true, true);
        return npc;
    }
    FactionsManager* factions = nullptr;
    PlayerInteractionsManager* interactions = nullptr;
    HitEntity* hero = nullptr;
};

TEST_F(RegistryTest, KillExperienceOnlyForVictimsNotFriendlyAndTheChannelFiresOncePerHeroKill) {
    int channel = 0;
    EntityManager::Instance().PlayerKillEvent.Add([&](HitEntity*) { ++channel; });
    auto* gangster = Npc(Faction::Gang, {0, 0, 0});
    gangster->ExperienceForAKill = 150.9f;
    // The reward is cut to whole points: 150.9 gives 150.
    gangster->Die(hero);
    EXPECT_EQ(PlayerInfoManager::Experience(), 150);
    EXPECT_EQ(channel, 1);

    factions->ChangePlayerRelations(Faction::Civilian, Relations::Friendly);
    // Friendship with the player withholds the experience but not the event, so the channel goes
    // to 2 while experience stays at 150.
    Npc(Faction::Civilian, {1, 0, 0})->Die(hero);
    EXPECT_EQ(PlayerInfoManager::Experience(), 150);
    EXPECT_EQ(channel, 2);

    auto* other = Npc(Faction::Gang, {2, 0, 0});
    // Neither a kill by another NPC nor a death without a killer counts as the hero's, so both
    // numbers stay as they were.
    Npc(Faction::Gang, {3, 0, 0})->Die(other);
    Npc(Faction::Gang, {4, 0, 0})->Die(); // anonymous
    EXPECT_EQ(PlayerInfoManager::Experience(), 150);
    EXPECT_EQ(channel, 2);
}

} // namespace

namespace {

TEST_F(RegistryTest, AlarmsAreThrottledPerDisturberAndReachCowardsPoliceAndFriendsOfTheVictim) {
    sky::SceneObject::Create("players")->AddComponent<PlayerManager>()->SetPlayer(hero);
    auto* coward = Npc(Faction::Civilian, {5, 0, 0}, ActionType::Coward);
    auto* cop = Npc(Faction::Police, {6, 0, 0});
    auto* gangster = Npc(Faction::Gang, {7, 0, 0});
    auto* victim = Npc(Faction::Civilian, {8, 0, 0});
    auto* far = Npc(Faction::Police, {100, 0, 0});
    auto& registry = EntityManager::Instance();

    // The disturbance is at x = 8 with a radius of 20, which covers the NPCs at 5 to 8 and leaves
    // out the one at 100. The gangster is in range but is no coward, no policeman and no friend of
    // the victim.
    registry.OverallAlarm(hero, victim, {8, 0, 0}, 20);
    EXPECT_EQ(coward->alarms, 2); // coward, and a friend of the victim
    EXPECT_EQ(cop->alarms, 2);    // police, and friendly with civilians
    EXPECT_EQ(gangster->alarms, 0);
    EXPECT_EQ(victim->alarms, 0); // never alarmed for being its own friend
    EXPECT_EQ(far->alarms, 0);

    engine.Run(1.5f, 0.05f);
    registry.OverallAlarm(hero, nullptr, {8, 0, 0}, 20);
    EXPECT_EQ(cop->alarms, 2);
    // The refused call at 1.5 s must not restart the clock: just 0.5 s more, 2 s after the first
    // alarm, is enough for the next one. With no victim given, each NPC is alarmed by one route
    // and gains 1 instead of 2.
    engine.Run(0.5f, 0.05f);
    registry.OverallAlarm(hero, nullptr, {8, 0, 0}, 20);
    EXPECT_EQ(cop->alarms, 3);
    EXPECT_EQ(coward->alarms, 3);
    // Another disturber has its own clock.
    registry.OverallAlarm(gangster, nullptr, {8, 0, 0}, 20);
    EXPECT_EQ(cop->alarms, 4);
}

// The child runs in a fresh process image (fork alone would inherit other tests' threads and locks).
TEST(ProfileDurabilityTest, AFallInMoneyIsInTheStoreWhenTheProcessIsKilledRightAfter) {
    // This test body runs in two processes. The parent starts the same binary again with this
    // variable set, and the child takes this branch and does not return from it.
    if (const char* childPath = std::getenv("SKYLINE_MONEY_CHILD_DB")) {
        // The number still refers to the pipe after the exec, because descriptors from pipe() stay
        // open across it by default.
        int fd = std::atoi(std::getenv("SKYLINE_MONEY_CHILD_FD"));
        sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(childPath));
        sky::Engine engine;
        sky::SceneObject::Create("info")->AddComponent<PlayerInfoManager>();
        PlayerInfoManager::SetMoney(5000);
        // The rise to 5000 is large enough to be written, so if the fall were held back the parent
        // would find 5000 instead of 3200.
        PlayerInfoManager::SetMoney(3200); // pays for something
        char c = 1;
        // The byte tells the parent that both changes have been made. The child then waits without
        // returning, so no destructor or shutdown code can save the value for it.
        if (write(fd, &c, 1) != 1) _exit(2);
        for (;;)
            pause();
    }
    std::string dir = std::string(SKYLINE_TEST_TMP) + "/progression";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/money.db";
    // SQLite may keep committed data in the -wal file beside the database, so all three names are
    // removed; leftovers from an earlier run could otherwise affect the result. Removing a file
    // that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        // Set after the fork, so the variables exist in the child alone and the parent keeps to
        // its own branch.
        setenv("SKYLINE_MONEY_CHILD_DB", path.c_str(), 1);
        setenv("SKYLINE_MONEY_CHILD_FD", std::to_string(ready[1]).c_str(), 1);
        // Without the filter the new process would run the other tests too before or after this
        // one.
        const char* filter = "--gtest_filter=ProfileDurabilityTest.*";
        execl("/proc/self/exe", "child", filter, static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers inherited from the parent.
        _exit(3);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 and the assertion fail, instead of blocking for good.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the killed process is really gone before its database is opened here.
    waitpid(pid, &status, 0);
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 3200);
    // Returns to a memory store so that later tests do not write to this file.
    sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
}

} // namespace

#include "character/UpgradeManager.h"
#include "platform/ui/Selectable.h"

namespace {

TEST_F(ProgressionTest, UpgradeScreenRaisesWhileTablesAndPointsAllow) {
    // The row is built in code under the name the screen is given below, with the slider on the
    // row itself and the plus sign and button as children.
    sky::Engine::RegisterTemplate("TestStatRow", [](sky::SceneObject& root) {
        auto* view = root.AddComponent<StatItemView>();
        view->m_ProgressBar = root.AddComponent<sky::Slider>();
        view->m_PlusBackground = sky::SceneObject::Create("Plus", &root);
        view->m_RaiseButton = sky::SceneObject::Create("Raise", &root)->AddComponent<sky::Button>();
    });
    StatsManager stats;
    StatsMas stamina;
    stamina.stat = StatsList::Stamina;
    stamina.values = {100, 120, 140, 160, 180, 200};
    stats.upgradeValues->Add(stamina);
    stats.Init();

    sky::SceneObject::Create("interactions")->AddComponent<PlayerInteractionsManager>();
    auto* screenObject = sky::SceneObject::Create("screen");
    // The object stays inactive while its fields are filled, so the screen first becomes active
    // with its list, groups, row template and holder already set.
    screenObject->SetActive(false);
    auto* screen = screenObject->AddComponent<UpgradeManager>();
    screen->m_StatList = stats.upgradeValues;
    auto group = std::make_shared<UpgradeGroup>();
    group->Add(StatsList::Stamina);
    screen->m_StatGroups = {group};
    screen->m_StatItemViewObject = "TestStatRow";
    screen->m_ContentHolder = sky::SceneObject::Create("content");
    screenObject->SetActive(true);

    ASSERT_EQ(screen->Records().size(), 1u);
    StatItemView* row = screen->Records()[0].view.Get();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->m_PlusBackground->activeSelf()); // no points yet
    EXPECT_FALSE(row->m_RaiseButton->interactable());

    PlayerInfoManager::SetUpgradePoints(6);
    row->m_RaiseButton->onClick.Invoke();
    EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 1);
    EXPECT_EQ(stats.stamina.Max, 120);
    EXPECT_EQ(stats.stamina.Current, 120);
    EXPECT_FLOAT_EQ(stats.stamina.RegenPerSecond(), 2.0f);
    // Six more attempts follow the click, but the count is at 1 and the table ends at 5, so four
    // succeed and two are refused. The refused ones cost nothing: 6 points less five raises leaves
    // 1.
    for (int i = 0; i < 6; ++i)
        screen->RaiseStat(*screen->Records()[0].stat);
    EXPECT_EQ(StatsManager::GetStat(StatsList::Stamina), 5); // six values allow five raises
    EXPECT_EQ(PlayerInfoManager::UpgradePoints(), 1);
    // A point is still left here, so it is the end of the table that forbids the raise.
    EXPECT_FALSE(screen->CanRaiseStat(*screen->Records()[0].stat));
    EXPECT_EQ(row->m_ProgressBar->value(), 5);
}

} // namespace
