// The scene's achievements: counting bus events, completing, storing their records and lists, and the badge
// counters.

#include "QuestFixture.h"

#include "foundation/GameplayUtils.h"
#include "quests/Achievement.h"
#include "quests/AchievementKinds.h"
#include "quests/CountScriptable.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

namespace queststest {
namespace {

// Raises events on the manager's bus and checks what the scene's achievements count, store and
// pay. SetUp zeroes the money before StartManager, so a reward can be compared with the whole
// balance. A test picks an achievement by type from allAchievements, sends events or calls it
// directly, then reads achiveParams on the live object and, through Stored, the record kept in the
// profile under achievementName. Live object and record are separate copies, which is why tests
// spoil one and then reload it from the other.
class AchievementTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        PlayerInfoManager::SetMoney(0);
        StartManager();
    }
    template <class Kind> Kind* Scene() const {
        // The first match in list order wins, and dynamic_cast also accepts types derived from
        // Kind. A kind the scene lacks gives nullptr.
        for (Achievement* a : manager->allAchievements)
            if (auto* k = dynamic_cast<Kind*>(a)) return k;
        return nullptr;
    }
    bool IsActive(const Achievement* a) const {
        const auto& list = manager->activeAchievements;
        return std::find(list.begin(), list.end(), a) != list.end();
    }
    Achievement::SaveLoadAchievmentStruct Stored(const Achievement* a) const {
        return BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>(a->achievementName);
    }
    // An unseated vehicle body whose model data is of `model`.
    DrivableVehicle* Vehicle(VehicleList model) {
        // The model is part of the name, so vehicles of different models do not overwrite each
        // other's template.
        const std::string name = "Test.Model." + sky::EnumName(model);
        sky::Engine::RegisterTemplate(
            name, [model](sky::SceneObject& o) { o.AddComponent<VehicleSpecific>()->Name = model; });
        auto* o = sky::SceneObject::Create("Vehicle");
        // Switched off before the component goes on, so that VehicleSpecificPrefab is in place
        // before any activation. The tests never switch the object on; they only hand it to bus
        // events.
        o->SetActive(false);
        auto* v = o->AddComponent<DrivableVehicle>();
        v->VehicleSpecificPrefab = name;
        return v;
    }
};

TEST_F(AchievementTest, CountsCompleteAsTheyReachTheirGoalAreStoredAtOnceAndPay) {
    auto* die = Scene<DieAchievment>();
    auto* level = Scene<GetLevellAchievement>();
    auto* store = Scene<GetStoreAchievement>();
    ASSERT_TRUE(die && level && store);
    IEvent& bus = manager->Event();
    for (int i = 0; i < 9; ++i)
        bus.PlayerDeadEvent(DethType::Falling);
    EXPECT_EQ(die->achiveParams.achiveCounter, 9);
    EXPECT_FALSE(die->achiveParams.isDone);
    // The tenth death has another type than the nine before it, so this achievement counts deaths
    // of different types alike.
    bus.PlayerDeadEvent(DethType::None);
    EXPECT_TRUE(die->achiveParams.isDone);
    EXPECT_EQ(die->achiveParams.achiveCounter, 10);
    // A finished achievement leaves activeAchievements but stays in allAchievements.
    EXPECT_FALSE(IsActive(die));
    EXPECT_TRUE(Stored(die).isDone);
    // Equality holds only because the balance began at 0 and nothing else has paid out by now.
    EXPECT_EQ(PlayerInfoManager::Money(), die->Rewards.MoneyReward);
    bus.PlayerDeadEvent(DethType::None); // done: counts no more
    EXPECT_EQ(die->achiveParams.achiveCounter, 10);

    bus.GetLevelEvent(19);
    EXPECT_FALSE(level->achiveParams.isDone);
    // The event carries the level reached, not a step: this one call puts the counter at 20, while
    // 19 was one short.
    bus.GetLevelEvent(20);
    EXPECT_TRUE(level->achiveParams.isDone);
    EXPECT_EQ(level->achiveParams.achiveCounter, 20);

    for (int i = 0; i < 9; ++i)
        bus.GetShopEvent();
    EXPECT_FALSE(store->achiveParams.isDone);
    bus.GetShopEvent();
    EXPECT_TRUE(store->achiveParams.isDone);
}

TEST_F(AchievementTest, KillsByOthersAndWreckedVehiclesCountNothing) {
    auto* kills = Scene<KillAchievement>();
    ASSERT_NE(kills, nullptr);
    auto* someone = sky::SceneObject::Create("Someone")->AddComponent<HitEntity>();
    auto* wreck = sky::SceneObject::Create("Wreck")->AddComponent<VehicleStatus>();
    // The last two arguments are the same entity here, and a VehicleStatus with a null in the next
    // call. Neither pair may move the counter.
    manager->Event().NpcKilledEvent({}, Faction::Civilian, someone, someone);
    manager->Event().NpcKilledEvent({}, Faction::Civilian, wreck, nullptr);
    EXPECT_EQ(kills->achiveParams.achiveCounter, 0);
    EXPECT_EQ(kills->achiveParams.achiveTarget, 100);
}

TEST_F(AchievementTest, TaxiTimeCountsOnlyWhileDrivingATaxiUnpausedAndSurvivesASaveAndLoad) {
    auto* taxi = Scene<TaxiDriverAchievement>();
    ASSERT_NE(taxi, nullptr);
    IEvent& bus = manager->Event();
    bus.GetIntoVehicleEvent(Vehicle(VehicleList::Pregunta));
    Steps(10);
    EXPECT_FLOAT_EQ(taxi->timeLeft, 600.0f);

    DrivableVehicle* cab = Vehicle(VehicleList::Taxi);
    bus.GetIntoVehicleEvent(cab);
    // 3000 frames of 0.1 s are 300 s, which leaves 300 of the 600. The tolerance below absorbs the
    // rounding of so many float steps.
    for (int i = 0; i < 3000; ++i)
        engine->Frame(0.1f); // five minutes
    bus.GetOutVehicleEvent(cab);
    Steps(10);
    EXPECT_NEAR(taxi->timeLeft, 300.0f, 0.5f);
    taxi->SaveAchiev();
    // The record has no field of its own for time here: SaveAchiev puts the seconds left into
    // achiveCounter, so the stored number falls as the goal comes nearer.
    EXPECT_NEAR(Stored(taxi).achiveCounter, 300, 1);

    // Spoils the live value, so that only the stored record can bring back 300.
    taxi->timeLeft = 1.0f;
    taxi->LoadAchiev();
    EXPECT_NEAR(taxi->timeLeft, 300.0f, 1.0f);

    bus.GetIntoVehicleEvent(cab);
    // The pause begins with the hero already in the cab, so it is the pause alone that must hold
    // the time still.
    GameplayUtils::PauseGame();
    Steps(50);
    GameplayUtils::ResumeGame();
    EXPECT_NEAR(taxi->timeLeft, 300.0f, 1.0f);
    // About 300 s need about 3000 frames. The 20 spare ones cover the second that saving and
    // loading may have rounded away.
    for (int i = 0; i < 3020 && !taxi->achiveParams.isDone; ++i)
        engine->Frame(0.1f);
    EXPECT_TRUE(taxi->achiveParams.isDone);
    EXPECT_FALSE(taxi->isTimerOn);
}

TEST_F(AchievementTest, ListsNeedOneEventPerEntryAndAreStoredWithTheRecord) {
    auto* thief = Scene<CarThiefAchievement>();
    auto* ways = Scene<SuicideAchievment>();
    ASSERT_TRUE(thief && ways);
    thief->carsYouNeed = {VehicleList::Alpine, VehicleList::Alpine, VehicleList::ZBird};
    // Init takes the goal from the length of the list, duplicates included, so it has to follow
    // the assignment: two Alpines and a ZBird make 3.
    thief->Init();
    EXPECT_EQ(thief->achiveParams.achiveTarget, 3);
    IEvent& bus = manager->Event();
    DrivableVehicle* alpine = Vehicle(VehicleList::Alpine);
    bus.GetIntoVehicleEvent(alpine);
    bus.GetIntoVehicleEvent(Vehicle(VehicleList::Pregunta));
    // One ride strikes out one Alpine, not both, and the Pregunta is not on the list at all.
    EXPECT_EQ(thief->carsYouNeed, (std::vector<VehicleList>{VehicleList::Alpine, VehicleList::ZBird}));
    thief->SaveAchiev();
    // A foreign entry, so the check below also shows that loading replaces the list instead of
    // adding to it.
    thief->carsYouNeed = {VehicleList::F80Guard};
    thief->LoadAchiev();
    EXPECT_EQ(thief->carsYouNeed, (std::vector<VehicleList>{VehicleList::Alpine, VehicleList::ZBird}));
    EXPECT_EQ(thief->achiveParams.achiveCounter, 1);
    bus.GetIntoVehicleEvent(alpine);
    bus.GetIntoVehicleEvent(Vehicle(VehicleList::ZBird));
    EXPECT_TRUE(thief->achiveParams.isDone);

    const size_t ways0 = ways->deathYouNeed.size();
    ASSERT_EQ(ways0, 4u);
    bus.PlayerDeadEvent(DethType::Drowing);
    // The first drowning has already struck out its entry, so the second finds nothing: the list
    // stays at 3 and the counter at 1.
    bus.PlayerDeadEvent(DethType::Drowing);
    EXPECT_EQ(ways->deathYouNeed.size(), 3u);
    EXPECT_EQ(ways->achiveParams.achiveCounter, 1);
    ways->SaveAchiev();
    ways->deathYouNeed.clear();
    ways->LoadAchiev();
    EXPECT_EQ(ways->deathYouNeed,
              (std::vector<DethType>{DethType::Falling, DethType::Explosion, DethType::Shooting}));
    for (DethType t : {DethType::Falling, DethType::Explosion, DethType::Shooting})
        bus.PlayerDeadEvent(t);
    EXPECT_TRUE(ways->achiveParams.isDone);

    // An empty list is a goal of 0 that nothing completes.
    SuicideAchievment empty;
    // This object is not one of the manager's, so the event is called on it directly instead of
    // through the bus.
    empty.Init();
    empty.PlayerDeadEvent(DethType::Falling);
    EXPECT_EQ(empty.achiveParams.achiveTarget, 0);
    EXPECT_FALSE(empty.achiveParams.isDone);
}

TEST_F(AchievementTest, AnUnreadableRecordStartsAfreshAndIsStoredAgain) {
    auto* taxi = Scene<TaxiDriverAchievement>();
    auto* store = Scene<GetStoreAchievement>();
    ASSERT_TRUE(taxi && store);
    // The JSON breaks off after the key, so parsing it must fail for both achievements.
    for (Achievement* a : std::initializer_list<Achievement*>{taxi, store})
        sky::Prefs::SetString(BaseProfile::Prefixed(a->achievementName), "{\"isDone\":");
    // Neither this 7 nor the 10 seconds below is a starting value, so a reset shows up.
    store->achiveParams.achiveCounter = 7;
    taxi->timeLeft = 10.0f;
    log->Clear();
    store->LoadAchiev();
    taxi->LoadAchiev();
    EXPECT_EQ(store->achiveParams.achiveCounter, 0);
    // Stored parses the record again, so reading a target of 10 proves that the broken text was
    // replaced.
    EXPECT_EQ(Stored(store).achiveTarget, 10);
    EXPECT_FLOAT_EQ(taxi->timeLeft, 600.0f);
    // A fresh record holds 0 although timeLeft is 600, since the remaining time gets into it only
    // through SaveAchiev.
    EXPECT_EQ(Stored(taxi).achiveCounter, 0);
    EXPECT_TRUE(log->Contains("Oops achiveParams"));
}

TEST_F(AchievementTest, TheBadgesCountUnfinishedAchievementsAndQuestsUnderWay) {
    AchievmentCount achievements;
    QuestCount quests;
    // Taken from the manager instead of written as a number, so the test still holds when
    // achievements are added.
    const int all = static_cast<int>(manager->allAchievements.size());
    EXPECT_EQ(achievements.GetValue(), std::to_string(all));
    EXPECT_TRUE(achievements.NeedShow());
    EXPECT_EQ(quests.GetValue(), "0");
    EXPECT_FALSE(quests.NeedShow());
    // Completed by a direct call: the badge depends on the finished state, not on the event that
    // led to it.
    Scene<DrownTankAchievement>()->AchievComplite();
    EXPECT_EQ(achievements.GetValue(), std::to_string(all - 1));
    ASSERT_TRUE(Enter(Find("Walk")));
    EXPECT_EQ(quests.GetValue(), "1");
    EXPECT_TRUE(quests.NeedShow());
}

} // namespace
} // namespace queststest
