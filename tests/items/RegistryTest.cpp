// The item registry: what it holds and in which order, duplicate IDs, the class-wide statistics and the
// kind-specific matching.

#include "ItemsFixture.h"

#include "items/GameItemAbility.h"
#include "vehicles/DrivableVehicle.h"

#include <any>

namespace itemstest {
namespace {

using RegistryTest = ItemsTest;

// Gives the keys in the order the registry stores them, so a comparison checks the order as well
// as which items are in.
std::vector<int> Ids(const ItemsManager& registry) {
    std::vector<int> out;
    for (auto& [id, item] : registry.Items())
        out.push_back(id);
    return out;
}

// The inactive item sits between two active ones, so a registry that took it in would show 12 in
// the middle of the list.
TEST_F(RegistryTest, ActiveItemsInHierarchyOrderAndEveryInitRunsOnEachAssembly) {
    auto* header = Add("Weapons", 10);
    auto* inner = Add("Pistol", 11, 100, header->sceneObject());
    auto* hidden = Add("Hidden", 12);
    hidden->sceneObject()->SetActive(false);
    auto* last = Add("Rifle", 13);
    StartRegistry();
    registry->Init(); // once only

    // The child 11 comes right after its header 10 and before 13, although 12 and 13 are roots of
    // their own: the walk goes down into a header before moving on.
    EXPECT_EQ(Ids(*registry), (std::vector<int>{10, 11, 13}));
    EXPECT_EQ(registry->GetItem(11), inner);
    EXPECT_EQ(registry->GetItem(12), nullptr);
    EXPECT_EQ(hidden->inits, 0);
    EXPECT_EQ(ItemsManager::Instance(), registry);

    registry->AssembleGameitems();
    EXPECT_EQ(Ids(*registry), (std::vector<int>{10, 11, 13}));
    // One init from StartRegistry and one from the assembly just above. The repeated Init() added
    // none, or this would be 3.
    EXPECT_EQ(header->inits, 2);
    EXPECT_EQ(last->inits, 2);

    last->sceneObject()->SetActive(false); // gone from the next assembly
    registry->AssembleGameitems();
    EXPECT_EQ(registry->GetItem(13), nullptr);
}

TEST_F(RegistryTest, DuplicateIsReKeyedTheSameInEveryRunAndWhatWasBoughtUnderItComesBack) {
    // Both runs build the very same scene, so the second run can be compared with the first by ID.
    auto build = [this] {
        Add("Jacket", 7);
        Add("Jacket", 7); // an authoring slip: same name, same ID
        StartShop();
    };
    build();
    GameItem* first = registry->GetItem(7);
    ASSERT_NE(first, nullptr);
    // The first in the hierarchy keeps the authored ID, and the later twin is the one that moves.
    EXPECT_EQ(first->sceneObject(), registry->sceneObject()->children()[0]);
    // Fetched by position, because the new ID of the second jacket isn't known in advance.
    GameItem* second = registry->Items()[1].second.Get();
    const int rekeyed = second->ID;
    // A re-keyed item gets a negative ID, which keeps it apart from the positive ones authored
    // here.
    EXPECT_LT(rekeyed, 0);
    EXPECT_TRUE(log->Contains(sky::LogLevel::Warning,
                              "Jacket - предмет с таким ID уже сеществует. Пытаюсь переполучить ID."));
    PlayerInfoManager::SetMoney(1000);
    ASSERT_TRUE(shop->Buy(second));

    Restart();
    build();
    // Purchases are stored by ID, so the new ID has to be the same after a restart. With another
    // number the bought jacket would count as not owned.
    EXPECT_EQ(registry->Items()[1].second->ID, rekeyed);
    EXPECT_TRUE(ShopManager::BoughtAlredy(rekeyed));
    EXPECT_FALSE(ShopManager::BoughtAlredy(7)); // the authored ID still means the first item
}

// B collides twice: first with A on ID 1, then with C on the ID it is given instead. C is added
// before B so that it already holds that ID when B's turn comes.
TEST_F(RegistryTest, ItemStillCollidingAfterReKeyingIsLeftOutButInitialised) {
    auto* a = Add("A", 1);
    auto* c = Add("C", 0);
    auto* b = Add("B", 1);
    // C holds what B would be re-keyed to (the fresh ID depends on B's names only).
    c->ID = registry->GenerateID(b);
    const int taken = c->ID;
    // Puts B back on A's ID, whatever generating the ID did to it; without the first collision B
    // would not be re-keyed at all.
    b->ID = 1;
    StartRegistry();

    EXPECT_EQ(registry->GetItem(1), a);
    EXPECT_EQ(registry->GetItem(taken), c);
    EXPECT_EQ(registry->Items().size(), 2u);
    // B's init ran even though the registry holds just A and C.
    EXPECT_EQ(b->inits, 1);
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error, "B не добавлен. Предмет с таким ID уже сеществует."));
}

TEST_F(RegistryTest, WeaponStatisticsKeepTheCappedMaximumAndTheShortestRealDelay) {
    // The statistics last for the process: the delays here are shorter than any authored weapon's, which
    // other tests may have registered already.
    GameItemWeapon::AddToStatistics(500.0f, 0.005f);
    // 500 is cut to the cap of 300 as it is registered.
    EXPECT_EQ(GameItemWeapon::maxDamage(), 300.0f);
    GameItemWeapon::AddToStatistics(200.0f, 0.002f);
    // A longer delay than the 0.002 already held, so the minimum must stay where it is.
    GameItemWeapon::AddToStatistics(50.0f, 0.008f);
    GameItemWeapon::AddToStatistics(10.0f, 0.0f); // no delay: never the divisor of a speed bar
    EXPECT_EQ(GameItemWeapon::maxDamage(), 300.0f);
    EXPECT_FLOAT_EQ(GameItemWeapon::minAttackDelay(), 0.002f);
}

TEST_F(RegistryTest, VehicleItemsReadTheirTemplateAndTheMaximaSurviveReassembly) {
    // The builder copies speed and acceleration, since it can run after this lambda has returned.
    auto vehicle = [](const char* name, float speed, float acceleration) {
        sky::Engine::RegisterTemplate(name, [=](sky::SceneObject& o) {
            auto* v = o.AddComponent<DrivableVehicle>();
            v->MaxSpeed = speed;
            v->Acceleration = acceleration;
        });
    };
    // Far above any authored vehicle, so the class-wide maxima are these whatever ran before.
    vehicle("StatsTestFast", 9000.0f, 40.0f);
    vehicle("StatsTestStrong", 5000.0f, 900.0f);
    auto* fast = Add<GameItemVehicle>("Fast", 1);
    fast->VehiclePrefab = "StatsTestFast";
    auto* strong = Add<GameItemVehicle>("Strong", 2);
    strong->VehiclePrefab = "StatsTestStrong";
    Add<GameItemVehicle>("Missing", 3)->VehiclePrefab = "NoSuchTemplate";
    StartRegistry();
    // A second assembly reads the templates again; the maxima must come out the same as after the
    // first.
    registry->AssembleGameitems();

    EXPECT_EQ(fast->Speed(), 9000.0f);
    EXPECT_EQ(fast->Accelation(), 40.0f);
    EXPECT_EQ(strong->Speed(), 5000.0f);
    // The two maxima come from different items: the speed from Fast, the acceleration from Strong.
    EXPECT_EQ(GameItemVehicle::maxSpeed(), 9000.0f);
    EXPECT_EQ(GameItemVehicle::maxAcceleration(), 900.0f);
    EXPECT_TRUE(log->Contains(sky::LogLevel::Warning,
                              "Missing: no drivable vehicle in the template \"NoSuchTemplate\""));
}

TEST_F(RegistryTest, MoneyBonusIsOfferedWhileItFitsUnderTheCounterMaximum) {
    auto* bonus = Add<GameItemBonus>("Cash", 1);
    bonus->BonusType = BonusTypes::Money;
    bonus->BonusValue = 1000;
    const int max = counters->GetMaxValue(PlayerInfoType::Money);
    // Exactly at the edge: max - 1000 plus the bonus of 1000 gives max and still fits. One coin
    // more would end at max + 1, so the bonus is refused.
    PlayerInfoManager::SetMoney(max - 1000);
    EXPECT_TRUE(bonus->CanBeBought());
    PlayerInfoManager::SetMoney(max - 999);
    EXPECT_FALSE(bonus->CanBeBought());

    bonus->BonusType = BonusTypes::VIP;
    bonus->BonusValue = 2;
    // A VIP bonus is worth offering below its own level: level 2 is offered to a player at 1 and
    // refused at 2.
    PlayerInfoManager::SetVipLevel(1);
    EXPECT_TRUE(bonus->CanBeBought());
    PlayerInfoManager::SetVipLevel(2);
    EXPECT_FALSE(bonus->CanBeBought());
    bonus->BonusType = BonusTypes::WeaponSlot;
    EXPECT_TRUE(bonus->CanBeBought());
}

TEST_F(RegistryTest, KindSpecificMatching) {
    auto* bonus = Add<GameItemBonus>("Vip", 1);
    bonus->BonusType = BonusTypes::VIP;
    bonus->BonusValue = 3;
    auto* accessory = Add<GameItemAccessory>("Cap", 2);
    accessory->ModelPrefab = "CapModel";
    auto* weapon = Add<GameItemWeapon>("Pistol", 3);
    weapon->Weapon = "PistolTemplate";
    auto* pack = Add<GameItemPack>("Pack", 4);
    // Both packs hold the same bonus, so their lists are equal in content and differ only in
    // address, which is what a pack is matched by.
    pack->PackedItems = {bonus};
    auto* other = Add<GameItemPack>("Other", 5);
    other->PackedItems = {bonus};
    auto* rope = Add<GameItemRope>("Rope", 6);
    auto* plain = Add<GameItem>("Plain", 7);

    struct Case {
        const GameItem* item;
        ItemParametrs parametrs;
        bool same;
    };
    // For a bonus the type alone matches whatever its value, a second parameter must equal the
    // value, and no parameters or a third one fail. A parameter of the wrong type, such as 7 for a
    // weapon, is a mismatch and not an error.
    const Case cases[] = {
        {bonus, {BonusTypes::VIP}, true},
        {bonus, {BonusTypes::VIP, 3}, true},
        {bonus, {BonusTypes::VIP, 2}, false},
        {bonus, {BonusTypes::Money}, false},
        {bonus, {BonusTypes::VIP, 3, 3}, false},
        {bonus, {}, false},
        {accessory, {std::string("CapModel")}, true},
        {accessory, {std::string("Other")}, false},
        {weapon, {std::string("PistolTemplate")}, true},
        {weapon, {7}, false},
        {pack, {&pack->PackedItems}, true},
        {pack, {&other->PackedItems}, false}, // equal contents, another list
        {rope, {}, true},
        {plain, {std::string("anything")}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].item->SameParametrWithOther(cases[i].parametrs), cases[i].same) << "case " << i;
}

} // namespace
} // namespace itemstest
