// Pick-ups and collectibles as the game scene holds them: what each kind pays, the limit of placed drops,
// the taking by a car of the player's faction, the return outside the active sectors, and the stored finds.

#include "GameSceneFixture.h"

#include "character/CharacterStat.h"
#include "character/Player.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "character/SurfaceSensor.h"
#include "combat/AmmoManager.h"
#include "combat/JointAmmoContainer.h"
#include "combat/Weapon.h"
#include "content/city/CityBuilder.h"
#include "content/items/ItemCatalogue.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PoolManager.h"
#include "frontend/InGameLogManager.h"
#include "items/CollectionPickup.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PickUpManager.h"
#include "items/ShopManager.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/ui/Graphic.h"
#include "quests/Achievement.h"
#include "quests/CollectionPickUpsManager.h"
#include "quests/GameEventManager.h"
#include "vehicles/VehicleStatus.h"

#include <gtest/gtest.h>

#include "KilledChild.h"

namespace {

using Kinds = CollectionPickUpsManager::CollectionTypes;

// Checks what pick-ups pay, when they are refused or withdrawn, and how collectible finds are
// stored. Most tests place a drop through PickUpManager, fetch it with Placed and call its trigger
// handler with the hero's sensor, so the payment comes within that call and no physics is needed.
// The collection tests go through the spots' respawners to CollectionPickUpsManager, whose flags
// live in the profile and outlast a reload of the scene. The last test builds a small world in a
// child process and reads back what that process had stored when it was killed.
class PickUpSceneTest : public GameSceneTest {
protected:
    Player* Hero() { return PlayerManager::Find()->Hero(); }
    // This collider stands for the hero when a test calls a trigger handler itself.
    sky::Collider* HeroSensor() { return Hero()->surfaceSensor->GetComponent<sky::Collider>(); }
    // The pick-up the last Generate call placed.
    template <class Kind> Kind* Placed() {
        // New drops go to the end of the list, so this must be called before anything else is
        // placed. The result is null when the list is empty or its last entry is of another kind.
        const auto& dropped = PickUpManager::Instance().Dropped();
        return dropped.empty() ? nullptr : dynamic_cast<Kind*>(dropped.back().Get());
    }
    bool Logged(const std::string& line) {
        // A line may still wait in the queue or already be on screen, so both lists are searched.
        // The whole text has to match.
        InGameLogManager& log = InGameLogManager::Instance();
        for (const auto* list : {&log.messageStack(), &log.showedMessage()})
            for (const auto& t : *list)
                if (t && t->text == line) return true;
        return false;
    }
    sky::Vector3 Near() { return Hero()->transform().position() + sky::Vector3(3, 0, 3); }
};

TEST_F(PickUpSceneTest, EachKindPaysWhatItSaysAndLogsIt) {
    PickUpManager& pickups = PickUpManager::Instance();
    // Money: the drawn amount is logged, the VIP share is added on top.
    PlayerInfoManager::SetVipLevel(2);
    // The worked sum is 1000 plus the drawn 100 plus a VIP share of 20, which makes 1120. Setting
    // both limits to 100 takes the chance out of the draw.
    PlayerInfoManager::SetMoney(1000);
    PickUpManager::MinMoney = PickUpManager::MaxMoney = 100;
    pickups.GenerateMoneyOnPoint(Near());
    Placed<MoneyPickup>()->OnTriggerEnter(HeroSensor());
    // The limits are static and would carry over into later tests, so the range of 80 to 120 is
    // put back at once.
    PickUpManager::MinMoney = 80;
    PickUpManager::MaxMoney = 120;
    EXPECT_EQ(PlayerInfoManager::Money(), 1120);
    // The log shows the 100 that was drawn, not the 120 that was paid.
    EXPECT_TRUE(Logged("100 money"));
    PlayerInfoManager::SetVipLevel(0);

    // Health: a share of the maximum, clamped; at full health the pack stays.
    Player* hero = Hero();
    // A flat 40 would take 150 to 190. A share of 40 percent of 200 is 80, which gives 230 and is
    // cut to the maximum of 200 that the check expects.
    hero->Health->Setup(150.0f, 200.0f);
    pickups.GenerateHealthPackOnPoint(Near(), HealthPackType::Medium);
    HealthPickup* medium = Placed<HealthPickup>();
    ASSERT_EQ(medium->HealthPackType, HealthPackType::Medium);
    medium->OnTriggerEnter(HeroSensor());
    EXPECT_FLOAT_EQ(hero->Health->Current, 200.0f);
    EXPECT_TRUE(Logged("+40HP"));
    pickups.GenerateHealthPackOnPoint(Near(), HealthPackType::Large);
    HealthPickup* large = Placed<HealthPickup>();
    // Counted with the large pack already placed, so the same number afterwards means that it is
    // still on the list.
    const size_t placed = pickups.DroppedCount();
    large->OnTriggerEnter(HeroSensor());
    EXPECT_TRUE(large->sceneObject()->activeInHierarchy()) << "full health leaves the pack";
    EXPECT_EQ(pickups.DroppedCount(), placed);

    // Ammunition: one purchase's worth of the kind.
    JointAmmoContainer* rounds = AmmoManager::Instance()->GetContainer(AmmoTypes::mm9);
    ASSERT_NE(rounds, nullptr);
    // The reserve may already hold rounds, so the test measures the gain. The size of the gain
    // comes from the container's own shop item.
    const int before = rounds->ammoCount;
    pickups.GenerateBulletsOnPoint(Near(), AmmoTypes::mm9);
    Placed<BulletsPickup>()->OnTriggerEnter(HeroSensor());
    EXPECT_EQ(rounds->ammoCount, before + rounds->GameItemAmmo->ShopVariables.PerStackAmount);
    EXPECT_TRUE(Logged("mm9 ammo"));

    // Energy: stamina up to its maximum.
    CharacterStat* stamina = Player::CurrentStamina();
    stamina->Set(90.0f);
    pickups.GenerateEnergyOnPoint(Near());
    Placed<EnergyPickup>()->OnTriggerEnter(HeroSensor());
    // Compares with the stat's own maximum, so the pack must fill the stamina without passing it.
    EXPECT_FLOAT_EQ(stamina->Current, stamina->Max);
    EXPECT_TRUE(Logged("+35 enegry"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PickUpSceneTest, AWeaponIsGivenOnceAndThenPaysItsAmmunition) {
    auto* item = dynamic_cast<GameItemWeapon*>(ItemsManager::Instance()->GetItem(content::ItemIds::Ak74));
    ASSERT_NE(item, nullptr);
    // If the weapon were already owned, the first take would pay ammunition and the test would
    // prove nothing about giving it.
    ASSERT_FALSE(ShopManager::BoughtAlredy(item));
    const AmmoTypes type = item->WeaponPrefab()->AmmoType;
    PoolManager& pool = PoolManager::Instance();
    auto take = [&] {
        // Takes the pick-up straight from the pool, not through PickUpManager. The first template
        // has to be the one for this item, since the checks below look for this weapon.
        auto* weapon = pool.GetFromPool<WeaponPickup>(content::CityTemplates::WeaponPickup[0], Near(),
                                                      sky::Quat::Identity());
        ASSERT_NE(weapon, nullptr);
        weapon->OnTriggerEnter(HeroSensor());
    };
    take();
    EXPECT_TRUE(ShopManager::BoughtAlredy(item));
    EXPECT_TRUE(Logged(item->ShopVariables.Name));
    JointAmmoContainer* reserve = AmmoManager::Instance()->GetContainer(type);
    ASSERT_NE(reserve, nullptr);
    // Read after the first take, so any rounds that came with the weapon are not mistaken for the
    // payment of the second.
    const int before = reserve->ammoCount;
    const auto owned = ShopManager::BoughtItemsCoins();
    take();
    EXPECT_EQ(reserve->ammoCount, before + reserve->GameItemAmmo->ShopVariables.PerStackAmount);
    EXPECT_EQ(ShopManager::BoughtItemsCoins(), owned) << "not given a second time";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PickUpSceneTest, TheTwentyFirstDropReturnsTheOldestAsTaken) {
    PickUpManager& pickups = PickUpManager::Instance();
    // The references are kept here because Placed reaches just the newest drop, while the test
    // needs the oldest as well.
    std::vector<sky::Ref<MoneyPickup>> drops;
    // One drop more than the limit: with 20 allowed, the 21st pushes out the first.
    for (int i = 0; i < PickUpManager::MaxPlacedPickups + 1; ++i) {
        pickups.GenerateMoneyOnPoint(Near() + sky::Vector3(static_cast<float>(i), 0, 10));
        drops.emplace_back(Placed<MoneyPickup>());
    }
    EXPECT_EQ(pickups.DroppedCount(), 20u);
    // The oldest drop still exists but is inactive, so it was put away and not destroyed.
    ASSERT_TRUE(drops.front());
    EXPECT_FALSE(drops.front()->sceneObject()->activeInHierarchy());
    // A drop pushed out by the limit is reported as taken although nobody touched it. The newest
    // one is not.
    EXPECT_TRUE(pickups.PickupWasTaked(drops.front().Get()));
    EXPECT_FALSE(pickups.PickupWasTaked(drops.back().Get()));
}

TEST_F(PickUpSceneTest, OnlyTheHeroOrACarOfHisFactionTakesAPickUp) {
    PickUpManager& pickups = PickUpManager::Instance();
    sky::SceneObject* car = sky::SceneObject::Create("Car");
    // The vehicle's status carries the faction, which is what decides whether the car's collider
    // may take the drop.
    auto* status = car->AddComponent<VehicleStatus>();
    auto* body = car->AddComponent<sky::BoxCollider>();
    sky::SceneObject* stranger = sky::SceneObject::Create("Stranger");
    auto* other = stranger->AddComponent<sky::SphereCollider>();
    // The stranger is a trigger with neither a player nor a vehicle status behind it, so touching
    // the drop must have no effect.
    other->SetTrigger(true);
    // Starting from zero makes any payment visible, even the smallest.
    PlayerInfoManager::SetMoney(0);
    pickups.GenerateMoneyOnPoint(Near());
    MoneyPickup* money = Placed<MoneyPickup>();
    money->OnTriggerEnter(other);
    status->Faction = Faction::Civilian;
    money->OnTriggerEnter(body);
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_TRUE(money->sceneObject()->activeInHierarchy());
    status->Faction = Faction::Player;
    // The same drop is touched a third time, which also shows that the two refusals did not use it
    // up.
    money->OnTriggerEnter(body);
    // The amount is drawn at random, so the test can rely on no more than the lower limit.
    EXPECT_GE(PlayerInfoManager::Money(), PickUpManager::MinMoney);
    EXPECT_TRUE(pickups.PickupWasTaked(money));
}

TEST_F(PickUpSceneTest, ADropFarFromTheCameraGoesBackUntaken) {
    PickUpManager& pickups = PickUpManager::Instance();
    pickups.GenerateMoneyOnPoint({480.0f, 0.5f, 480.0f});
    // Fetched before the next drop is placed, because Placed would then return that one.
    sky::Ref<MoneyPickup> far = Placed<MoneyPickup>();
    pickups.GenerateMoneyOnPoint(Near());
    sky::Ref<MoneyPickup> near = Placed<MoneyPickup>();
    // The return happens while the game runs, so 2.5 s are played before looking.
    Seconds(2.5f);
    ASSERT_TRUE(far && near);
    EXPECT_FALSE(far->sceneObject()->activeInHierarchy());
    // Unlike a drop pushed out by the limit, one returned for distance does not count as taken.
    EXPECT_FALSE(pickups.PickupWasTaked(far.Get()));
    EXPECT_TRUE(near->sceneObject()->activeInHierarchy());
    EXPECT_EQ(pickups.DroppedCount(), 1u);
}

// Stands in for an achievement and notes the name of each collection reported as complete. The
// tests register it by plain pointer, so it must be erased from the active list before it goes out
// of scope.
struct CollectionWatch : Achievement {
    std::vector<std::string> completed;
    void PickUpCollectionEvent(const std::string& name) override { completed.push_back(name); }
};

// Adds access to the collectible spots by number and to the stored flags. A spot is asleep until
// it is activated, and activating it makes its respawner place the collectible, unless that one
// has been found.
class CollectionSceneTest : public PickUpSceneTest {
protected:
    CollectionPickUpsManager* Collections() { return CollectionPickUpsManager::Instance(); }
    ObjectRespawner* Spot(int i) {
        // Looks the manager up again on each call, so after a reload the spot comes from the new
        // scene. Null means that there is no spot with this number.
        sky::SceneObject* o =
            sky::FindObjectOfType<CollectionPickUpsManager>()->collectionsContainer->FindDeep(
                "CollectibleSpot_" + std::to_string(i));
        return o ? o->GetComponent<ObjectRespawner>() : nullptr;
    }
    // Wakes the spot as the stash would and touches what it places; false when it places nothing.
    bool Find(int i) {
        ObjectRespawner* spot = Spot(i);
        if (!spot) return false;
        spot->sceneObject()->SetActive(true);
        // Null after waking the spot is how an already found collectible shows itself, and Find
        // then returns false.
        sky::SceneObject* placed = spot->ControlledObject();
        if (!placed) return false;
        placed->GetComponent<CollectionPickup>()->OnTriggerEnter(HeroSensor());
        return true;
    }
    std::vector<bool> Stored() {
        // A missing array reads as empty, which differs from nine false flags, so the tests can
        // tell unstored from not yet found.
        return BaseProfile::ResolveArray<bool>("Collections").value_or(std::vector<bool>{});
    }
    void ReloadGame() {
        // Going through the menu discards the game scene, so the new manager has to rebuild its
        // counts from the profile. Pointers into the old scene must not be used afterwards.
        engine->LoadScene("Menu");
        ASSERT_TRUE(RunUntil("Menu"));
        engine->LoadScene("Game");
        ASSERT_TRUE(RunUntil("Game"));
        engine->Frame(kFrame);
    }
};

TEST_F(CollectionSceneTest, TheCityHoldsThreeOfEachKindAndTheFlagsAreStoredAtOnce) {
    CollectionPickUpsManager* collections = Collections();
    ASSERT_NE(collections, nullptr);
    ASSERT_TRUE(collections->initialized());
    EXPECT_EQ(collections->SlotCount(), 9u);
    // Nine flags, three for each of three kinds, are stored before anything is found.
    EXPECT_EQ(Stored(), std::vector<bool>(9, false));
    for (Kinds kind : {Kinds::Velmora, Kinds::Tendrel, Kinds::Quorlet}) {
        EXPECT_EQ(collections->Total(kind), 3);
        EXPECT_EQ(collections->Collected(kind), 0);
    }
    CollectionWatch watch;
    GameEventManager::Instance().activeAchievements.push_back(&watch);
    PlayerInfoManager::SetMoney(0);
    ASSERT_TRUE(Find(0));
    EXPECT_EQ(PlayerInfoManager::Money(), 2000);
    // The money is read from the profile as well as from memory, since a find has to store both
    // its flag and its payment.
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 2000);
    EXPECT_TRUE(Stored()[0]);
    EXPECT_TRUE(Logged("+You have collected 1 / 3 of Velmora"));
    ASSERT_TRUE(Find(1));
    // Two of three finds must not report the collection. The third does so, once.
    EXPECT_TRUE(watch.completed.empty());
    ASSERT_TRUE(Find(2));
    EXPECT_TRUE(Logged("+You have collected 3 / 3 of Velmora"));
    EXPECT_EQ(watch.completed, std::vector<std::string>{"Velmora"});
    ASSERT_TRUE(Find(3)); // the first Tendrel completes nothing
    EXPECT_EQ(watch.completed.size(), 1u);
    // The watch is taken off the list before the reload below, so the new scene does not call an
    // object of the old round.
    std::erase(GameEventManager::Instance().activeAchievements, &watch);
    EXPECT_EQ(Errors(), 0);

    // Found ones stay found in the next game: not placed again, the counts resume.
    ReloadGame();
    collections = Collections();
    EXPECT_EQ(collections->Collected(Kinds::Velmora), 3);
    EXPECT_EQ(collections->Collected(Kinds::Tendrel), 1);
    EXPECT_FALSE(Find(0));
    // The spot itself knows that its collectible is gone, which is why waking it placed nothing.
    EXPECT_TRUE(Spot(0)->IsTaken());
    CollectionWatch again;
    GameEventManager::Instance().activeAchievements.push_back(&again);
    // Spot 3 was found before the reload, so these two bring the kind to 1 + 2 = 3. The new watch
    // hears of this one alone, so the finished Velmora is not reported again.
    ASSERT_TRUE(Find(4));
    ASSERT_TRUE(Find(5));
    EXPECT_EQ(again.completed, std::vector<std::string>{"Tendrel"});
    std::erase(GameEventManager::Instance().activeAchievements, &again);
}

TEST_F(CollectionSceneTest, AChangedNumberOfCollectiblesDropsEveryFind) {
    // Eight flags for nine spots: a stored array of another length cannot be matched to the spots,
    // so all of its finds are dropped.
    BaseProfile::StoreArray(std::vector<bool>(8, true), "Collections");
    ReloadGame();
    EXPECT_EQ(Stored(), std::vector<bool>(9, false));
    EXPECT_EQ(Collections()->Collected(Kinds::Velmora), 0);
    EXPECT_TRUE(Find(0));
}

TEST(CollectionDurabilityTest, AFindSurvivesTheProcessKilledRightAfter) {
    constexpr const char* kChild = "SKYLINE_COLLECT_CHILD_DB";
    // The same test runs in two processes. The child gets a database path here and plays the find,
    // while the parent gets null and goes on to start the child.
    if (const char* childPath = killed_child::ChildDb(kChild)) {
        sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(childPath));
        content::RegisterAll();
        sky::Engine engine;
        // The scene is not loaded here, so the managers that the find relies on are created by
        // hand before the spot is woken.
        sky::SceneObject::Create("PoolManager")->AddComponent<PoolManager>();
        sky::SceneObject::Create("info")->AddComponent<PlayerInfoManager>();
        PlayerInfoManager::SetMoney(500);
        sky::SceneObject* container = sky::SceneObject::Create("Collections");
        sky::SceneObject* spot = sky::SceneObject::Create("Spot", container);
        // The spot stays asleep until the collection manager exists, because waking it makes the
        // respawner place its collectible.
        spot->SetActive(false);
        auto* respawner = spot->AddComponent<ObjectRespawner>();
        respawner->ObjectPrefab = content::CityTemplates::Collectible[1];
        // Added after the spot is in the container, so the manager finds one slot, which gives the
        // single flag expected below.
        content::AddCollectionManager(nullptr, container);
        spot->SetActive(true);
        respawner->ControlledObject()->GetComponent<CollectionPickup>()->TakePickUp();
        // The child stops here until it is killed, so no orderly shutdown can write what the find
        // itself did not store.
        killed_child::ReadyAndWait(kChild);
    }
    const std::string path = killed_child::FreshDb("pickups", "collect.db");
    ASSERT_TRUE(killed_child::RunAndKill(kChild, "CollectionDurabilityTest.*", path));
    // Opens the same database in the parent, so the values come from the file and not from the
    // child's memory.
    sky::Prefs::Use(std::make_unique<sky::SqlitePrefsStore>(path));
    EXPECT_EQ(BaseProfile::ResolveArray<bool>("Collections"), std::optional(std::vector<bool>{true}));
    // The 500 the child began with plus the 2000 for the find.
    EXPECT_EQ(BaseProfile::ResolveValue<int>("MoneyPlayerInfo", -1), 2500);
    // Goes back to a store in memory, so later tests do not write to this database.
    sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
}

} // namespace
