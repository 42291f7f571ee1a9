/*
 * Exercises ammunition reserves from their starting amounts through refills and the on-screen
 * read-out to the stored profile. The fixture tests work on a scene built for them, while the last
 * two build their own engine and preferences store because they depend on what is in the profile
 * before a run begins. A reserve and the shop's amount for its ammunition item are the same stored
 * number, so the tests write on one side and read on the other.
 */
#include "CombatFixture.h"

#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "platform/ui/Graphic.h"

namespace combattest {

namespace {

// Searches below the ammunition manager's own object. The comparison yields 0 or 1, so a duplicate
// container would show up as a count of 2.
int ContainersNamed(const char* name) {
    int n = 0;
    for (JointAmmoContainer* c :
         AmmoManager::Instance()->sceneObject()->GetComponentsInChildren<JointAmmoContainer>())
        n += c->sceneObject()->name() == name;
    return n;
}

// The game's combat content on a canvas of its own: a new run of the game scene's ammunition side.
void BuildRun() {
    // The root stays inactive while combat content and shop are added, so both come alive together
    // once the canvas is complete.
    auto* ui = content::InactiveRoot("UI");
    sky::SceneObject* canvas = content::Canvas(ui);
    content::AddCombat(canvas);
    content::BuildShop(canvas);
    ui->SetActive(true);
}

} // namespace

TEST_F(CombatTest, EachAmmunitionKindHasOneContainerMadeOnce) {
    EXPECT_EQ(Container(AmmoTypes::mm9)->GetAmmoCount(), 34) << "nothing stored: one stack to start with";
    EXPECT_EQ(Container(AmmoTypes::cal12)->GetAmmoCount(), 12);
    EXPECT_EQ(Container(AmmoTypes::Rocket)->GetAmmoCount(), 4);
    EXPECT_EQ(Container(AmmoTypes::Grenade), nullptr);
    // The registry assembled again (the shop screen does) and a second request make no second container.
    ItemsManager::Instance()->AssembleGameitems();
    AmmoManager::Instance()->CreateContainer(
        dynamic_cast<GameItemAmmo*>(ItemsManager::Instance()->GetItem(content::ItemIds::Ammo9mm)));
    EXPECT_EQ(ContainersNamed("mm9"), 1);
    EXPECT_EQ(AmmoManager::Instance()->ammoContainers.size(), 5u);
}

TEST_F(ArmedHeroTest, MoreAmmunitionShowsOnTheReadOutAtOnce) {
    weapons->ChooseSlot(content::HeroSlots::Additional);
    const sky::Text* text = weapons->AmmoText.Get();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, "17 / 17");
    // The gun in hand uses mm9, so neither None nor another kind may change its read-out. One mm9
    // stack adds 34 to the reserve: 17 + 34 = 51, with the 17 loaded rounds untouched.
    AmmoManager::Instance()->AddAmmo(AmmoTypes::None);
    AmmoManager::Instance()->AddAmmo(AmmoTypes::cal12);
    EXPECT_EQ(text->text, "17 / 17");
    AmmoManager::Instance()->AddAmmo(AmmoTypes::mm9);
    EXPECT_EQ(text->text, "17 / 51");
    weapons->ChooseSlot(content::HeroSlots::Fists);
    EXPECT_FALSE(text->enabled());
}

TEST_F(ArmedHeroTest, TheHerosReserveIsStoredAsTheShopsAmountOfItsAmmunitionItem) {
    // The starting stack of 34 fills a cartridge of 17, which leaves 17 to be stored.
    weapons->ChooseSlot(content::HeroSlots::Additional);
    // Loading the cartridge stored what is left in the reserve.
    EXPECT_EQ(ShopManager::GetBIValue(content::ItemIds::Ammo9mm, false), 17);
    // Key and value are separate entries joined by their index: entry 0 holds item 201 under Keys
    // and its amount 17 under Values.
    EXPECT_EQ(Prefs::GetString("v1_3_BoughtItemsKeys0"), R"({"$content":201,"$type":"System.Int32"})");
    EXPECT_EQ(Prefs::GetString("v1_3_BoughtItemsValues0"), R"({"$content":17,"$type":"System.Int32"})");
}

TEST(AmmoRestartTest, AReserveComesBackFromTheProfileInTheNextRun) {
    content::RegisterAll();
    // The store is installed outside both blocks, so it outlives the first engine and is the link
    // between the two runs.
    Prefs::Use(std::make_unique<MemoryPrefsStore>());
    {
        Engine engine;
        BuildRun();
        JointAmmoContainer* reserve = AmmoManager::Instance()->GetContainer(AmmoTypes::mm762);
        ASSERT_NE(reserve, nullptr);
        // Writing the field directly stores nothing by itself, so SaveAmmo has to follow before
        // the engine goes away.
        reserve->ammoCount = 75;
        reserve->SaveAmmo();
        ShopManager::SetBIValue(content::ItemIds::Glock, 1); // another owned item stays beside it
    }
    {
        Engine engine;
        BuildRun();
        EXPECT_EQ(AmmoManager::Instance()->GetContainer(AmmoTypes::mm762)->GetAmmoCount(), 75);
        EXPECT_EQ(AmmoManager::Instance()->GetContainer(AmmoTypes::mm9)->GetAmmoCount(), 34)
            << "never stored";
        EXPECT_EQ(ShopManager::GetBIValue(content::ItemIds::Glock, false), 1);
        // The flag selects separate amounts for one id: the 1 written above is found under false,
        // and true still reads 0.
        EXPECT_EQ(ShopManager::GetBIValue(content::ItemIds::Glock, true), 0);
    }
}

TEST(ShopAmountsTest, AWriteBeforeTheShopStartsKeepsWhatWasStored) {
    Prefs::Use(std::make_unique<MemoryPrefsStore>());
    Engine engine;
    ShopManager::SetBIValue(7, 3);
    ShopManager::LoadBI();
    // This write must add to the loaded amounts, not replace them: item 7 has to keep its 3 beside
    // the new 4 of item 8.
    ShopManager::SetBIValue(8, 4);
    // A fresh read of the profile, as a shop that has not started yet makes it.
    EXPECT_EQ(ShopManager::GetBIValue(7, false), 3);
    EXPECT_EQ(ShopManager::GetBIValue(8, false), 4);
    // Removing the earlier entry must not disturb the one stored after it.
    ShopManager::DeleteFromBI(7, false);
    EXPECT_FALSE(ShopManager::HasBIValue(7, false));
    EXPECT_EQ(ShopManager::GetBIValue(8, false), 4);
}

} // namespace combattest
