// The city's quests whose tasks need the real hero, his car, his weapons and the shop.

#include "GameSceneFixture.h"

#include "character/EntityManager.h"
#include "character/HitEntity.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "city/FactionsManager.h"
#include "combat/ComboManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "content/items/ItemCatalogue.h"
#include "foundation/BaseProfile.h"
#include "foundation/PoolManager.h"
#include "frontend/MarkForMiniMap.h"
#include "frontend/UIGame.h"
#include "frontend/UIMarkManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/ShopElements.h"
#include "items/ShopManager.h"
#include "quests/AchievementKinds.h"
#include "quests/CollectionPickUpsManager.h"
#include "quests/FightTasks.h"
#include "quests/GameEventManager.h"
#include "quests/QuestForBuyItem.h"
#include "quests/Qwest.h"
#include "quests/QwestCompleteViewController.h"
#include "quests/QwestPoints.h"
#include "quests/QwestProfile.h"
#include "quests/ReachPointTask.h"
#include "quests/StartSpontaiousQuest.h"
#include "quests/VehicleTasks.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

namespace {

// Returns the first quest of that name, or null when there is none, so the tests assert the result
// before using it.
Qwest* Named(const std::string& name) {
    for (Qwest* q : GameEventManager::Instance().AllQwests())
        if (q->Name == name) return q;
    return nullptr;
}

// Reads the saved status table, not the live quest. An entry under the name is enough, whatever
// status it holds.
bool Done(const std::string& name) {
    const QwestProfile::StatusTable status = QwestProfile::QwestStatus();
    return status.Find(name) != nullptr;
}

// Compares pointers, so it asks about this very quest object and not about one of the same name.
bool IsActive(const Qwest* q) {
    const auto& active = GameEventManager::Instance().ActiveQwests;
    return std::find(active.begin(), active.end(), q) != active.end();
}

// Kills reported on the kill channel, as the hero's hits report them.
void Kill(int n, HitEntity* victim) {
    // Each Invoke reports one kill, so the same victim can be passed again and again and counts n
    // times.
    for (int i = 0; i < n; ++i)
        EntityManager::Instance().PlayerKillEvent.Invoke(victim);
}

// Walks the chain of steal, drive and leave twice: first leaving the car out of range, which steps
// the quest back, then within range, which completes it. Point events are sent by hand, so the car
// need not really be driven there.
TEST_F(GameSceneTest, AStolenCarIsDrivenToItsPointAndLeftThereAndLeavingItElsewhereStepsBack) {
    Seconds(1.0f);
    GameEventManager& quests = GameEventManager::Instance();
    auto* interactions = PlayerInteractionsManager::Find();
    Qwest* ride = Named("JoyRide");
    ASSERT_TRUE(ride && interactions);
    // Started directly, without walking into its start point. The first task is current as soon as
    // this returns.
    quests.StartQwest(ride);
    auto* steal = dynamic_cast<StealAVehicleTask*>(ride->GetCurrentTask());
    ASSERT_NE(steal, nullptr);
    ASSERT_NE(steal->SearchObject(), nullptr);
    EXPECT_EQ(steal->SearchObject()->name(), "SearchProcessing_StealAVehicleTask");
    std::vector<DrivableVehicle*> cars = sky::FindObjectsOfType<DrivableVehicle>();
    ASSERT_FALSE(cars.empty());
    DrivableVehicle* car = cars.front();

    // In the car: the steal is done and the drive places its point.
    interactions->InstantEnterVehicle(car, false);
    auto* drive = dynamic_cast<DriveToPointTask*>(ride->GetCurrentTask());
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(drive->Point(), nullptr);
    EXPECT_EQ(drive->Point()->transform().position(), drive->PointPosition);
    EXPECT_EQ(ride->GetQwestTarget(), drive->Point()->sceneObject());
    // Another quest's point is not this task's.
    BaseTask stranger;
    // The position and the car are right and only the task differs, so this shows that the drive
    // task checks whose point was reached.
    quests.Event().PointReachedByVehicleEvent(drive->PointPosition, &stranger, car);
    EXPECT_EQ(ride->GetCurrentTask(), drive);
    // The same event with the drive task itself moves the quest on within the call. The finished
    // task drops its point and the next one places its own.
    quests.Event().PointReachedByVehicleEvent(drive->PointPosition, drive, car);
    auto* leave = dynamic_cast<LeaveACarAtPointTask*>(ride->GetCurrentTask());
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(drive->Point(), nullptr);
    ASSERT_NE(leave->Point(), nullptr);

    // Out half a metre beyond the range: back to the drive, which on foot goes back to the steal.
    car->transform().SetPosition(leave->PointPosition + sky::Vector3(leave->Range + 0.5f, 0.5f, 0.0f));
    // Lets a few frames run with the car in its new place before the hero gets out. With a Range
    // of 5 the car stands 5.5 m away along x, and its half metre of height only adds to that.
    Seconds(0.1f);
    interactions->InstantExitVehicle(false);
    Seconds(3.0f); // the door shuts before the car counts as left
    // Both steps back have happened by now, and the task is the very object that was current at
    // the start. Stepping back reuses the quest's tasks, which is why pointers can be compared
    // here and in the second pass.
    EXPECT_EQ(ride->GetCurrentTask(), steal);
    EXPECT_EQ(leave->Point(), nullptr);

    // Again, and this time the car stands within the range: it is taken away once the hero is out.
    interactions->InstantEnterVehicle(car, false);
    ASSERT_EQ(ride->GetCurrentTask(), drive);
    quests.Event().PointReachedByVehicleEvent(drive->PointPosition, drive, car);
    ASSERT_EQ(ride->GetCurrentTask(), leave);
    // With a Range of 5 this is 4.5 m along x, or about 4.53 m with the height counted, so the car
    // is inside by either measure.
    car->transform().SetPosition(leave->PointPosition + sky::Vector3(leave->Range - 0.5f, 0.5f, 0.0f));
    Seconds(0.1f);
    // Read just before the hero gets out, so the difference below holds only what the quest's end
    // pays.
    const int money = PlayerInfoManager::Money();
    interactions->InstantExitVehicle(false);
    Seconds(3.0f);
    EXPECT_TRUE(Done("JoyRide"));
    EXPECT_EQ(PlayerInfoManager::Money(), money + 1500);
    EXPECT_FALSE(car->sceneObject()->activeInHierarchy()) << "the left car is taken away";
}

// The screen arrow and the map mark follow the marked quest's current target.
TEST_F(GameSceneTest, TheQuestArrowAndTheTargetMarkFollowTheMarkedQuestsPointUnlessTheArrowIsSwitchedOff) {
    Seconds(1.0f);
    GameEventManager& quests = GameEventManager::Instance();
    UIMarkManager* marks = UIMarkManager::Instance();
    ASSERT_TRUE(marks && marks->m_StaticMark && marks->m_StaticMark->mark);
    // The arrow is the object that carries the static mark's image; its active state is what the
    // checks below read as shown or hidden.
    sky::SceneObject* arrow = marks->m_StaticMark->mark->sceneObject();
    Qwest* run = Named("MorningRun");
    ASSERT_NE(run, nullptr);
    quests.StartQwest(run);
    auto* first = dynamic_cast<ReachPointTask*>(run->GetCurrentTask());
    ASSERT_TRUE(first && first->Point());
    // The target is set within StartQwest and is checked with no frame in between. The map mark is
    // checked only after 0.1 s of frames.
    EXPECT_EQ(marks->TargetStaticMark(), first->Point()->sceneObject());
    EXPECT_TRUE(arrow->activeSelf());
    Seconds(0.1f);
    auto* mapMark = quests.MMMark->GetComponent<MarkForMiniMap>();
    ASSERT_NE(mapMark, nullptr);
    EXPECT_TRUE(mapMark->drawing);
    EXPECT_EQ(quests.MMMark->transform().position(), first->PointPosition);

    // Switched off before the point is reached, so the next target is marked with the setting
    // already off. The target still moves to the second point and only the arrow stays hidden.
    QwestProfile::SetQwestArrow(false);
    quests.Event().PointReachedEvent(first->PointPosition, first);
    auto* second = dynamic_cast<ReachPointTask*>(run->GetCurrentTask());
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(marks->TargetStaticMark(), second->Point()->sceneObject());
    EXPECT_FALSE(arrow->activeSelf());
    Seconds(0.1f);
    EXPECT_EQ(quests.MMMark->transform().position(), second->PointPosition); // the map mark still follows
    // Switched on again before the quest ends, so that the hidden arrow below comes from having no
    // marked quest and not from this setting.
    QwestProfile::SetQwestArrow(true);

    // The quest's end leaves nothing marked: the arrow hides.
    quests.Event().PointReachedEvent(second->PointPosition, second);
    EXPECT_EQ(quests.MarkedQwest, nullptr);
    EXPECT_FALSE(arrow->activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(mapMark->drawing);
}

// A combo with the fists opens the massacre, which lends a rifle and locks the weapon set until
// the fifteenth kill. The test checks what the task takes over at its start and that it is all
// given back at its end.
TEST_F(GameSceneTest, AComboThenAMassacreWithALentRifleThatCalmsThePoliceAndGivesTheSlotBack) {
    Seconds(1.0f);
    GameEventManager& quests = GameEventManager::Instance();
    Qwest* fight = Named("StreetFight");
    ASSERT_NE(fight, nullptr);
    quests.StartQwest(fight);
    ASSERT_NE(dynamic_cast<ComboTask*>(fight->GetCurrentTask()), nullptr);
    ComboManager::ComboInfo combo;
    combo.WeaponNameInList = WeaponNameList::Fists;
    combo.ComboMultiplier = 3;
    // Handlers get a pointer to the local combo, which is alive for the whole call. The combo task
    // completes inside it, so the massacre is current on the next line.
    ComboManager::Instance()->OverallComboEvent.Invoke(&combo);

    auto* massacre = dynamic_cast<MassacreTask*>(fight->GetCurrentTask());
    ASSERT_NE(massacre, nullptr);
    WeaponController* weapons = PlayerManager::Find()->DefaultWeaponController();
    ASSERT_NE(weapons, nullptr);
    // While the massacre runs, the weapon set is locked, interactions are refused and the lent
    // rifle is in hand.
    EXPECT_TRUE(quests.MassacreTaskActive);
    EXPECT_TRUE(weapons->WeaponSet.Locked);
    EXPECT_FALSE(PlayerInteractionsManager::Find()->InteractionsAllowed());
    ASSERT_NE(weapons->CurrentWeapon(), nullptr);
    EXPECT_EQ(weapons->CurrentWeapon()->WeaponNameInList, WeaponNameList::Ak74);

    // The relation is lowered first, so that the 0 expected after the quest shows the massacre
    // restoring it.
    FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -3.0f);
    auto* victim = sky::SceneObject::Create("Victim")->AddComponent<HitEntity>();
    Kill(3, sky::FindObjectOfType<VehicleStatus>()); // wrecked cars are not victims
    // One short of the 15 needed. Had the three car kills above counted, the total would have
    // passed 15 here and the quest would already be over.
    Kill(14, victim);
    EXPECT_EQ(massacre->VictimsCount(), 14);
    EXPECT_EQ(massacre->TaskStatus(), "Clear the street\nKilled  14/15");
    Kill(1, victim);
    EXPECT_TRUE(Done("StreetFight"));
    EXPECT_FLOAT_EQ(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), 0.0f);
    EXPECT_FALSE(quests.MassacreTaskActive);
    EXPECT_FALSE(weapons->WeaponSet.Locked);
    // Finishing stops the counting and resets the count to 0. The extra kill that follows shows
    // that the finished task no longer listens to the kill channel.
    EXPECT_FALSE(massacre->Counting());
    EXPECT_EQ(massacre->VictimsCount(), 0);
    Kill(1, victim);
    EXPECT_EQ(massacre->VictimsCount(), 0);
    EXPECT_EQ(Errors(), 0);
}

// The errand runs twice: first without the shotgun, when its price is paid in advance and the shop
// is marked, then with it owned, when the buy task passes at once.
TEST_F(GameSceneTest, ABuyTaskPaysItsMoneyFirstOrCompletesAtOnceForAnOwnedItemThenTheHeroIsTeleported) {
    Seconds(1.0f);
    GameEventManager& quests = GameEventManager::Instance();
    Qwest* gear = Named("GearUp");
    ASSERT_NE(gear, nullptr);
    // The level is fixed before the money is read, so the sums do not depend on the level in the
    // profile.
    PlayerInfoManager::SetVipLevel(0);
    const int money = PlayerInfoManager::Money();
    quests.StartQwest(gear);
    ASSERT_NE(dynamic_cast<BuyGameItemTask*>(gear->GetCurrentTask()), nullptr);
    EXPECT_EQ(PlayerInfoManager::Money(), money + 2000);
    // The shop's buttons are lit and the shop narrowed to the shotgun's tab.
    UIHighlightsManager* marks = UIHighlightsManager::Instance();
    ASSERT_NE(marks, nullptr);
    ASSERT_FALSE(marks->m_ShopButtons.empty());
    EXPECT_TRUE(marks->m_ShopButtons[0]->activeSelf());
    EXPECT_NE(marks->m_TargetShopCategory.Get(), nullptr);

    // Buying the shotgun in the shop moves on; the teleport puts the hero at the range.
    GameItem* shotgun = ItemsManager::Instance()->GetItem(content::ItemIds::Shotgun);
    ASSERT_NE(shotgun, nullptr);
    // The purchase completes the task within the call: the shop marks go out, the exit button
    // lights up and the category filter is cleared before any frame runs.
    ASSERT_TRUE(ShopManager::Instance()->Buy(shotgun));
    EXPECT_FALSE(marks->m_ShopButtons[0]->activeSelf());
    EXPECT_TRUE(marks->m_ExitShopButton->activeSelf());
    EXPECT_EQ(marks->m_TargetShopCategory.Get(), nullptr);
    auto* walk = dynamic_cast<ReachPointTask*>(gear->GetCurrentTask());
    ASSERT_NE(walk, nullptr);
    // The teleport task has already been passed, but the hero is given a second to arrive and
    // settle before his position is read.
    Seconds(1.0f);
    const sky::Vector3 hero = PlayerManager::Find()->Player()->transform().position();
    // The expected place is taken from the quest's own teleport task, second in its list, so
    // moving that target in the content does not break the test. The 1.5 m below leaves room for
    // the hero to settle.
    const sky::Vector3 entrance =
        gear->TasksList[1] ? static_cast<TeleportPlayerToPositionTask*>(gear->TasksList[1])->targetPosition
                           : sky::Vector3(0.0f);
    EXPECT_LT(sky::Vec3::Distance(hero, entrance), 1.5f);

    // Once the shotgun is owned, the buy task of the repeated errand is done at its start, unpaid.
    quests.QwestFailed(gear);
    // Read after the quest is failed, so that only what the new start pays is compared.
    const int before = PlayerInfoManager::Money();
    quests.StartQwest(gear);
    EXPECT_EQ(PlayerInfoManager::Money(), before);
    // One StartQwest call runs through the buy task and the teleport and stops at the walk, the
    // first task that has to wait for the hero.
    EXPECT_NE(dynamic_cast<ReachPointTask*>(gear->GetCurrentTask()), nullptr);
    EXPECT_EQ(Errors(), 0);
}

// Follows the spontaneous deal from its forced start through the walk, the massacre with the
// offered weapon and the walk back, to buying that weapon from the complete panel.
TEST_F(GameSceneTest, TheGunDealLendsTheOfferedWeaponAndEndsWithItsDiscountedOffer) {
    Seconds(1.0f);
    GameEventManager& quests = GameEventManager::Instance();
    StartSpontaiousQuest& spontaneous = StartSpontaiousQuest::Instance();
    ASSERT_EQ(spontaneous.spontaneousQuestBranches.size(), 2u);
    ASSERT_FALSE(spontaneous.bunchOfWeaponRewards.empty());
    Qwest* deal = Named("GunDeal");
    ASSERT_NE(deal, nullptr);
    EXPECT_TRUE(std::find(quests.AvailableQwests().begin(), quests.AvailableQwests().end(), deal) ==
                quests.AvailableQwests().end());
    // The branch is set by hand so that the start below takes the gun deal and not the other
    // branch.
    spontaneous.spontaneousQuestBranche = spontaneous.spontaneousQuestBranches[1];
    ASSERT_EQ(spontaneous.spontaneousQuestBranche->name(), "GunDeal");
    ASSERT_TRUE(quests.StartSpontaiousQuestMethod());
    ASSERT_TRUE(IsActive(deal));
    // The offer is known once the quest has started. It must be a weapon the hero does not own
    // yet, and the massacre later lends this same item.
    GameItem* offered = spontaneous.rewardItemWeapon.Get();
    ASSERT_NE(offered, nullptr);
    EXPECT_FALSE(ShopManager::BoughtAlredy(offered));

    auto* walk = dynamic_cast<ReachPointTask*>(deal->GetCurrentTask());
    ASSERT_TRUE(walk && walk->Point());
    quests.Event().PointReachedEvent(walk->PointPosition, walk);
    auto* massacre = dynamic_cast<MassacreTaskBuyItem*>(deal->GetCurrentTask());
    ASSERT_NE(massacre, nullptr);
    EXPECT_EQ(massacre->WeaponItemID, offered->ID);

    auto* victim = sky::SceneObject::Create("Victim")->AddComponent<HitEntity>();
    // Ten kills finish this massacre and bring up the walk back. It is another ReachPointTask, so
    // it is told from the first walk by its pointer.
    Kill(10, victim);
    // The lent gun goes back; the walk back to the dealer ends the quest with the offer.
    auto* back = dynamic_cast<ReachPointTask*>(deal->GetCurrentTask());
    ASSERT_TRUE(back && back != walk);
    quests.Event().PointReachedEvent(back->PointPosition, back);
    EXPECT_TRUE(Done("GunDeal"));
    auto* panel = Game::UI::UIGame::Instance()->questCompleteUI.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->m_ViewPanel->activeSelf());
    EXPECT_EQ(panel->m_Header->text, "We are offering you the following goods:");
    auto* quest = dynamic_cast<QuestForBuyItem*>(deal);
    ASSERT_NE(quest, nullptr);
    // The offer costs 30 percent of the shop price, rounded before a gem price is turned into
    // money at 2000 each. A price of 1250 in money gives 375; 12 gems give 3.6, rounded to 4, so
    // 8000 and not 7200.
    const int expected =
        static_cast<int>(std::nearbyint(0.3f * static_cast<float>(offered->ShopVariables.price))) *
        (offered->ShopVariables.gemPrice ? 2000 : 1);
    EXPECT_EQ(quest->buyItemReward.price, expected);

    // The hero gets exactly the price, so a balance of 0 after the purchase proves that the full
    // sum was taken, no more and no less.
    PlayerInfoManager::SetMoney(expected);
    // The handler is called by its name instead of through a click on the button.
    panel->CallHandler("BuyItem");
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_TRUE(ShopManager::BoughtAlredy(offered));
    panel->Confirm();
}

// The scene's achievements: the collections know their totals, the hero's kills count, and saving them saves
// the collectibles' finds too.
TEST_F(GameSceneTest, TheScenesAchievementsCountTheHerosKillsKnowTheCollectionsAndSaveTheFinds) {
    Seconds(0.5f);
    GameEventManager& quests = GameEventManager::Instance();
    CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
    ASSERT_NE(collections, nullptr);
    // Counts the collections compared, since the loop would also pass if no achievement were a
    // CollectionAchievement.
    int checked = 0;
    for (Achievement* a : quests.allAchievements)
        if (auto* set = dynamic_cast<CollectionAchievement*>(a)) {
            EXPECT_EQ(set->achiveParams.achiveTarget, collections->Total(set->collectionType));
            EXPECT_GT(set->achiveParams.achiveTarget, 0);
            ++checked;
        }
    EXPECT_EQ(checked, 3);

    KillAchievement* kills = nullptr;
    for (Achievement* a : quests.allAchievements)
        if (auto* k = dynamic_cast<KillAchievement*>(a)) kills = k;
    ASSERT_NE(kills, nullptr);
    // Set to 99 so that one reported kill brings the count to 100 and completes the achievement.
    kills->achiveParams.achiveCounter = 99;
    auto* victim = sky::SceneObject::Create("Victim")->AddComponent<HitEntity>();
    // Achievements are fed by this event, which names the killer, and not by the kill channel that
    // the massacre tasks listen to. The hero is passed as the killer so that the kill counts as
    // his.
    quests.Event().NpcKilledEvent({}, Faction::Civilian, victim, PlayerManager::Find()->Player());
    EXPECT_TRUE(kills->achiveParams.isDone);

    // The stored finds are cleared first, so an array found afterwards can only come from
    // SaveAchievements.
    BaseProfile::ClearArray(CollectionPickUpsManager::CollectionsKey);
    quests.SaveAchievements();
    EXPECT_TRUE(BaseProfile::ResolveArray<bool>(CollectionPickUpsManager::CollectionsKey).has_value());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
