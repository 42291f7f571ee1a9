// The shop screen over a small catalogue with the hero: the lists generated from the registry and read back
// as the shop starts, selection and the buttons, the searches, the preview room and the tutorial marks.

#include "HeroShopFixture.h"

#include "camera/CameraManager.h"
#include "combat/AmmoManager.h"
#include "content/combat/Weapons.h"
#include "content/items/Outfits.h"
#include "content/items/ShopPanels.h"
#include "content/items/ShopRoom.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/TimeManager.h"
#include "frontend/BuyButtonView.h"
#include "items/GarageManager.h"
#include "items/PlayerAbilityManager.h"
#include "items/PreviewManager.h"
#include "items/ShopElements.h"
#include "items/ShopInfoPanels.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#include <gtest/gtest.h>

namespace itemstest {
namespace {

using Game::Shop::PreviewManager;
using SceneObject = sky::SceneObject;

// A tab's wares are numbered from ten times its own ID: tab 3 holds 30 to 33, tab 4 holds 40 and
// 41.
constexpr int WeaponsTab = 1, AmmoTab = 2, ClothesTab = 3, SuitsTab = 4, BonusTab = 5, GarageTab = 6;
constexpr int Glock = 10, Rounds = 20, Jacket = 30, Trousers = 31, Coat = 32, Cap = 33, Tux = 40, Gown = 41,
              VipPack = 50, Van = 60;

// Sets up a catalogue of six tabs and brings up the shop screen over it. A test first stores
// whatever the player is to own or find on sale, then calls StartScreen(), waits with Room() if it
// needs the preview, and calls Open(). Entry() and Item() look up the list entry and the ware for
// the same ID.
class ShopScreenTest : public HeroShopTest {
protected:
    void SetUp() override {
        // Assigned before the base set-up runs, so that the catalogue is in place for it.
        catalogue = [this] {
            SceneObject* weapons = Tab("Weapons", WeaponsTab, ItemsTypes::Weapon);
            auto* glock = Ware<GameItemWeapon>(weapons, "Glock", Glock, ItemsTypes::Weapon, 100);
            glock->Weapon = content::WeaponTemplates::Glock;
            glock->PreviewVariables.PreviewModel = content::PreviewModelOf("Glock", {0.1f, 0.2f, 0.6f}, true);
            SceneObject* ammo = Tab("Ammo", AmmoTab, ItemsTypes::PatronContainer);
            auto* rounds = Ware<GameItemAmmo>(ammo, "Rounds", Rounds, ItemsTypes::PatronContainer, 100);
            rounds->AmmoType = AmmoTypes::mm9;
            // The stack size that the ammo button shows as "+34" and that one purchase adds.
            rounds->ShopVariables.PerStackAmount = 34;
            rounds->ShopVariables.MaxAmount = 0;
            SceneObject* clothes = Tab("Clothes", ClothesTab, ItemsTypes::Clothes);
            // 99 is chosen for the rounding: 10 % off leaves 89.1, which the screen has to show as
            // 89.
            Piece(clothes, "Jacket", Jacket, {SkinSlot::Body}, 99);
            Piece(clothes, "Trousers", Trousers, {SkinSlot::Thighs}, 80);
            // Takes the slots of both the jacket and the trousers, so showing it on the dummy
            // replaces two worn pieces at once. It also overrides the camera position that Piece()
            // sets.
            Piece(clothes, "Coat", Coat, {SkinSlot::Body, SkinSlot::Thighs}, 300)
                ->PreviewVariables.CameraPosition = PreviewCameraPositions::Wardrobe;
            // An accessory under a clothes header, and free: it tests that the list follows the
            // tab rather than the ware's own type, and that selecting a ware without a price takes
            // it.
            auto* cap = Ware<GameItemAccessory>(clothes, "Cap", Cap, ItemsTypes::Accessory, 0);
            cap->OccupiedSlots = {SkinSlot::Hat};
            cap->ModelPrefab = content::AccessoryModels::Cap;
            // A second tab of the same kind, with wares that need a level.
            SceneObject* suits = Tab("Suits", SuitsTab, ItemsTypes::Clothes);
            // Levels 5 and 6 lie next to each other, so a search for level 5 that also took higher
            // levels would return the gown too.
            Piece(suits, "Tux", Tux, {SkinSlot::Body}, 1000)->ShopVariables.playerLvl = 5;
            Piece(suits, "Gown", Gown, {SkinSlot::Body}, 1000)->ShopVariables.playerLvl = 6;
            SceneObject* bonus = Tab("Bonus", BonusTab, ItemsTypes::Bonus);
            Ware<GameItemBonus>(bonus, "Vip", VipPack, ItemsTypes::Bonus, 10)->ShopVariables.VipLvl = 2;
            SceneObject* garage = Tab("Garage", GarageTab, ItemsTypes::Vehicle);
            Ware<GameItemVehicle>(garage, "Van", Van, ItemsTypes::Vehicle, 700)->VehiclePrefab = "VanPrefab";
        };
        HeroShopTest::SetUp();
    }

    // Makes a header item and returns its scene object, under which the wares are then created.
    // Being a division is what marks it as a tab rather than a ware.
    SceneObject* Tab(const char* name, int id, ItemsTypes type) {
        GameItem* header = Add<GameItem>(name, id, type);
        header->ShopVariables.isDivision = true;
        header->ShopVariables.ItemIcon = std::string("Icons/") + name;
        return header->sceneObject();
    }
    // Creates the ware as a child of its tab. The order of these calls is the order in the
    // hierarchy, and the tests expect the entries in that order.
    template <class T> T* Ware(SceneObject* tab, const char* name, int id, ItemsTypes type, int price) {
        T* item = sky::SceneObject::Create(name, tab)->AddComponent<T>();
        item->ID = id;
        item->Type = type;
        item->ShopVariables.Name = name;
        item->ShopVariables.price = price;
        item->ShopVariables.ItemIcon = std::string("Icons/") + name;
        // The default spot for the camera; Piece() replaces it for clothes. The gun and the rounds
        // both keep it, which the camera test relies on.
        item->PreviewVariables.CameraPosition = PreviewCameraPositions::Weaponry;
        return item;
    }
    // A ware of the clothes kind with its slots, seen from the leg camera unless the caller
    // changes that, and with the dummy at the wardrobe.
    GameItemClothes* Piece(SceneObject* tab, const char* name, int id, std::vector<SkinSlot> slots,
                           int price) {
        auto* piece = Ware<GameItemClothes>(tab, name, id, ItemsTypes::Clothes, price);
        piece->OccupiedSlots = std::move(slots);
        piece->PreviewVariables.CameraPosition = PreviewCameraPositions::WardrobeLegs;
        piece->PreviewVariables.DummyPosition = PreviewDummyPositions::Wardrobe;
        return piece;
    }

    // The game's order: the lists' generator, then the shop, both under the root; the screen hidden.
    void StartScreen() {
        auto* sales = sky::SceneObject::Create("SalesManager", root)->AddComponent<SalesManager>();
        // No sales are drawn, so random discounts can't change the prices the tests expect. A test
        // that wants a sale stores it before starting the screen.
        sales->SalesCount = 0;
        sales->SalesText = {"-10%", "-20%", "-30%"};
        stuff = sky::SceneObject::Create("StuffManager", root)->AddComponent<StuffManager>();
        content::AddShopListsGenerator(root);
        shop = sky::SceneObject::Create("ShopManager", root)->AddComponent<ShopManager>();
        // Selected and unselected states get different colours and scales, so that a check can
        // tell which one was applied.
        shop->ShopIcons.ShopItemOn = sky::Color(1, 0, 0, 1);
        shop->ShopIcons.ShopItemOff = sky::Color(0, 0, 1, 1);
        shop->ShopIcons.ShopItemBackScaleOn = sky::Vector3(1.1f);
        shop->ShopIcons.ShopCategoryOn = sky::Color(0, 1, 0, 1);
        shop->ShopIcons.ShopCategoryOff = sky::Color(0, 0, 0, 1);
        shop->ShopIcons.Gems = "Gem";
        shop->ShopIcons.Money = "Coin";
        shop->ShopIcons.NotAvailablePriceColor = sky::Color(1, 0, 0, 1);
        screen = content::PlaceShopScreen(root, shop);
        // Done last, when the managers, colours and links are filled in, so that nothing starting
        // with the root finds them empty.
        root->SetActive(true);
    }
    // Until the preview room has loaded beside the scene.
    PreviewManager* Room() {
        // Gives up after ten steps, in which case the returned manager may be null. The tests that
        // use the result assert on it first.
        for (int i = 0; i < 10 && !engine->IsSceneLoaded(ShopManager::ShopRoomScene); ++i)
            Steps(1);
        return PreviewManager::Instance();
    }
    // The screen is shown before the shop is enabled; Close() undoes the two in reverse order.
    void Open() { screen->SetActive(true), shop->Enable(); }
    void Close() { shop->Disable(), screen->SetActive(false); }
    // Null when no entry shows the ID. The tab that the search also reports is dropped here.
    ShopItem* Entry(int id) const {
        ShopItem* item = nullptr;
        ShopCategory* category = nullptr;
        return shop->GetShopItem(id, item, category) ? item : nullptr;
    }
    GameItem* Item(int id) const { return registry->GetItem(id); }
    // Call before StartScreen(), since the sales are read as the manager starts. The table needs
    // the current day's date beside it: a table from another day would be replaced by a new draw.
    static void StoreSales(const SalesTable& table) {
        BaseProfile::StoreValue(table, SalesManager::currentSalesKey);
        BaseProfile::StoreValue(TimeManager::ToFileTime(sky::WallClock::FromLocal(2024, 3, 15, 0, 0, 0)),
                                SalesManager::lastSalesUpdateKey);
    }

    sky::SceneObject* screen = nullptr;
};

TEST_F(ShopScreenTest, StartingReadsTheGeneratedListsAndLoadsThePreviewRoom) {
    // Ownership is kept in two parallel arrays, IDs and amounts: this is the jacket, owned once,
    // as an earlier session would have left it.
    BaseProfile::StoreArray(std::vector<int32_t>{Jacket}, ShopManager::BIKeysArrayName);
    BaseProfile::StoreArray(std::vector<int32_t>{1}, ShopManager::BIValuesArrayName);
    StartScreen();
    ASSERT_TRUE(shop->inited);
    EXPECT_TRUE(registry->inited);
    EXPECT_TRUE(SalesManager::Instance()->inited);
    EXPECT_TRUE(shop->Links.InfoPanelManager->inited);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Jacket));
    EXPECT_TRUE(log->Contains(sky::LogLevel::Info, "Shop UI is generated"));

    // Kinds in the order of the tabs; the two clothes tabs share one kind.
    std::vector<ItemsTypes> kinds;
    for (const auto& [kind, categories] : shop->ShopStuff)
        kinds.push_back(kind);
    // Six tabs give five kinds. The accessory adds no kind of its own, because the grouping goes
    // by the header's type.
    EXPECT_EQ(kinds, (std::vector<ItemsTypes>{ItemsTypes::Weapon, ItemsTypes::PatronContainer,
                                              ItemsTypes::Clothes, ItemsTypes::Bonus, ItemsTypes::Vehicle}));
    // Index 2 is the clothes kind in the order checked above; its two tabs are kept as two
    // categories.
    const auto& clothes = shop->ShopStuff[2].second;
    ASSERT_EQ(clothes.size(), 2u);
    std::vector<std::string> names;
    for (const auto& entry : clothes[0].items)
        names.push_back(entry->sceneObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Jacket", "Trousers", "Coat", "Cap"}));
    EXPECT_EQ(clothes[1].category->sceneObject()->name(), "Suits");
    EXPECT_EQ(Entry(Tux)->Icon->sprite, "Icons/Tux");
    EXPECT_EQ(shop->GetShopCategores().size(), 6u);
    EXPECT_FALSE(clothes[0].category->Container->activeSelf()); // hidden until its tab is chosen
    EXPECT_FALSE(ShopManager::IsOpen());

    PreviewManager* room = Room();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->ShopObject->activeSelf());
    EXPECT_EQ(room->background.Get(), shop->Links.Background.Get());
    // The jacket is owned but not worn, so the dummy's body slot is still 0.
    EXPECT_EQ(*room->PreviewLoadout->Skin.Find("BodyID"), 0);
    EXPECT_EQ(room->PreviewLoadout->Weapons.entries.size(), 6u);
    // Checked at the end, after the room has loaded, so that an error logged during the load
    // counts as well.
    EXPECT_EQ(log->Count(sky::LogLevel::Error), 0);
}

TEST_F(ShopScreenTest, TheSearchesWalkTheListsInOrder) {
    StartScreen();
    ShopCategory* category = nullptr;
    ShopItem* entry = nullptr;
    // The parameters are matched by the ware itself, here by its ammo type. The tab and the entry
    // come back through the last two arguments, which a caller may leave out.
    auto* rounds =
        shop->GetShopItemByType<GameItemAmmo>(ItemsTypes::PatronContainer, {AmmoTypes::mm9}, category, entry);
    ASSERT_NE(rounds, nullptr);
    EXPECT_EQ(rounds->ID, Rounds);
    EXPECT_EQ(entry, Entry(Rounds));
    EXPECT_EQ(category->GameItem->ID, AmmoTab);
    // A kind with no entries, a parameter no entry has, an entry of another item class: none, outputs empty.
    EXPECT_EQ(shop->GetShopItemByType<GameItemAmmo>(ItemsTypes::Ability, {AmmoTypes::mm9}, category, entry),
              nullptr);
    EXPECT_EQ(category, nullptr);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(shop->GetShopItemByType<GameItemAmmo>(ItemsTypes::PatronContainer, {AmmoTypes::mm762}),
              nullptr);
    // The same kind and parameter as the successful search; what differs is the class asked for.
    EXPECT_EQ(shop->GetShopItemByType<GameItemVehicle>(ItemsTypes::PatronContainer, {AmmoTypes::mm9}),
              nullptr);

    EXPECT_TRUE(shop->GetShopItem(Gown, entry, category));
    EXPECT_EQ(category->sceneObject()->name(), "Suits");
    EXPECT_FALSE(shop->GetShopItem(999, entry, category));
    EXPECT_EQ(entry, nullptr);

    // Starts with one entry, to show that the search adds to the list instead of replacing it. The
    // tux then lands at index 1.
    std::vector<ShopItem*> found{Entry(Glock)}; // appended to
    shop->GetShopItemsByLevel(found, 5);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1], Entry(Tux));
    found.clear();
    shop->GetShopItemsByVip(found, 2);
    EXPECT_EQ(found, std::vector<ShopItem*>{Entry(VipPack)});

    // The first tab skips a hidden one; the first entry of a tab likewise.
    EXPECT_EQ(shop->GetFirstCategory()->GameItem->ID, WeaponsTab);
    // Hiding the tab's object is enough to have it skipped; it stays in the shop's lists.
    shop->GetFirstCategory()->sceneObject()->SetActive(false);
    EXPECT_EQ(shop->GetFirstCategory()->GameItem->ID, AmmoTab);
    ShopCategory* clothes = nullptr;
    shop->GetShopItem(Jacket, entry, clothes);
    entry->sceneObject()->SetActive(false);
    EXPECT_EQ(ShopManager::GetFirstItemInCategory(clothes), Entry(Trousers));
}

TEST_F(ShopScreenTest, OpeningPicksTheFirstTabAndKeepsTheSelectionAcrossAClose) {
    StartScreen();
    PreviewManager* room = Room();
    ASSERT_NE(room, nullptr);
    // The scene's own camera must exist, since opening the shop turns it off and closing turns it
    // on again.
    CameraManager* cameras = CameraManager::Instance();
    ASSERT_TRUE(cameras && cameras->ViewCamera);
    Open();
    EXPECT_TRUE(ShopManager::IsOpen());
    ShopCategory* weapons = shop->ActiveCategory.Get();
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->GameItem->ID, WeaponsTab);
    EXPECT_TRUE(weapons->Container->activeSelf());
    EXPECT_EQ(weapons->Back->color, shop->ShopIcons.ShopCategoryOn);
    EXPECT_EQ(shop->CurrentSelectedItem.Get(), nullptr); // a tab change selects nothing
    EXPECT_TRUE(room->ShopObject->activeSelf());
    // The preview camera's depth goes to 2 while the shop is open and to -2 once it is closed,
    // checked further down.
    EXPECT_EQ(room->PreviewCamera->depth, 2.0f);
    EXPECT_FALSE(cameras->ViewCamera->sceneObject()->activeSelf());

    ShopCategory* clothes = nullptr;
    ShopItem* jacket = nullptr;
    shop->GetShopItem(Jacket, jacket, clothes);
    // Moves away from the first tab, so that reopening can show which parts of the state are kept.
    clothes->OnClick();
    EXPECT_FALSE(weapons->Container->activeSelf());
    EXPECT_EQ(weapons->Back->color, shop->ShopIcons.ShopCategoryOff);
    jacket->OnClick();
    Close();
    EXPECT_FALSE(room->ShopObject->activeSelf());
    EXPECT_EQ(room->PreviewCamera->depth, -2.0f);
    EXPECT_TRUE(cameras->ViewCamera->sceneObject()->activeSelf());
    Open();
    // The tab falls back to the first one while the selected ware stays the jacket, so the
    // selection can belong to a tab that isn't the open one.
    EXPECT_EQ(shop->ActiveCategory.Get(), weapons);
    EXPECT_EQ(shop->CurrentSelectedItem.Get(), jacket);
    EXPECT_EQ(jacket->Back->color, shop->ShopIcons.ShopItemOn);
}

TEST_F(ShopScreenTest, SelectingAWareSetsTheButtons) {
    // Stored before the screen starts, because the sales manager reads the table then.
    StoreSales(SalesTable{{{Glock, 30}, {Jacket, 10}}});
    StartScreen();
    Room();
    Open();
    // Enough for both purchases: 450 - 70 for the gun leaves 380, and 100 for the rounds leaves
    // 280.
    PlayerInfoManager::SetMoney(450);
    BuyButtonView* buy = shop->Links.BuySelectedItemButton.Get();
    BuyButtonView* ammo = shop->Links.BuySelectedItemAmmoButton.Get();

    // 100 at 30 % off shows 70, affordable; the ammo waits until the gun is owned.
    ShopItem* glock = Entry(Glock);
    EXPECT_TRUE(glock->SaleImage->activeSelf());
    EXPECT_EQ(glock->SaleLabel->text, "-30%");
    glock->OnClick();
    // Selecting the gun also finds the entry for its ammo, which the second buy button works on.
    EXPECT_EQ(shop->CurrentSelectedAmmoItem.Get(), Entry(Rounds));
    EXPECT_TRUE(buy->sceneObject()->activeSelf());
    EXPECT_EQ(buy->m_PriceLabel->text, "70");
    EXPECT_EQ(buy->m_Icon->sprite, "Icons/Glock");
    EXPECT_EQ(buy->m_CurrencyIcon->sprite, "Coin");
    EXPECT_EQ(buy->m_PriceLabel->color, shop->ShopIcons.AvailablePriceColor);
    EXPECT_FALSE(buy->m_StackLabel->sceneObject()->activeSelf());
    EXPECT_FALSE(ammo->sceneObject()->activeSelf());
    EXPECT_FALSE(shop->Links.EquipButton->activeSelf());
    // The cast checks which kind of info panel was chosen: it gives null if the gun brought up any
    // other one.
    auto* info =
        dynamic_cast<Game::Shop::ShopInfoPanelWeapons*>(shop->Links.InfoPanelManager->currInfoPanel.Get());
    ASSERT_NE(info, nullptr);
    // The panel shows the ware's name "Glock" in capitals.
    EXPECT_EQ(info->ItemName->text, "GLOCK");

    shop->BuySelectedItem();
    EXPECT_EQ(PlayerInfoManager::Money(), 450 - 70);
    EXPECT_TRUE(ShopManager::BoughtAlredy(Glock));
    EXPECT_FALSE(buy->sceneObject()->activeSelf()); // one-time and owned
    ASSERT_TRUE(ammo->sceneObject()->activeSelf());
    EXPECT_EQ(ammo->m_StackLabel->text, "+34");
    EXPECT_TRUE(ammo->m_StackLabel->sceneObject()->activeSelf());
    // Read after the gun is bought instead of being taken as zero, so the check holds even if the
    // gun came with rounds.
    const int rounds = ShopManager::GetBIValue(Rounds, false);
    shop->BuyWeaponAmmoItem();
    EXPECT_EQ(ShopManager::GetBIValue(Rounds, false), rounds + 34);
    EXPECT_EQ(PlayerInfoManager::Money(), 450 - 70 - 100);
    // Less than the 89 that the jacket will cost, to get the other price colour.
    PlayerInfoManager::SetMoney(50);

    // 99 at 10 % off shows 89 (89.1 cut), in the colour of a price that can't be paid. The badges are set
    // as the entries first show.
    ShopCategory* clothes = nullptr;
    ShopItem* jacket = nullptr;
    shop->GetShopItem(Jacket, jacket, clothes);
    clothes->OnClick();
    EXPECT_EQ(jacket->SaleLabel->text, "-10%");
    EXPECT_TRUE(jacket->SaleImage->activeSelf());
    EXPECT_FALSE(Entry(Trousers)->SaleImage->activeSelf());
    jacket->OnClick();
    EXPECT_EQ(buy->m_PriceLabel->text, "89");
    EXPECT_EQ(buy->m_PriceLabel->color, shop->ShopIcons.NotAvailablePriceColor);
    // The gun's entry lost its highlight although its tab was no longer open when the jacket was
    // selected.
    EXPECT_EQ(Entry(Glock)->Back->color, shop->ShopIcons.ShopItemOff);
    EXPECT_EQ(Entry(Glock)->Back->transform().localScale(), shop->ShopIcons.ShopItemBackScaleOff);
    EXPECT_EQ(Entry(Jacket)->Back->transform().localScale(), shop->ShopIcons.ShopItemBackScaleOn);
    // Clothes have no ammo, so the gun's ammo selection must not survive the change of ware.
    EXPECT_EQ(shop->CurrentSelectedAmmoItem.Get(), nullptr);
    EXPECT_FALSE(ammo->sceneObject()->activeSelf());

    // An owned piece: the equip button, then its label once worn.
    shop->Give(Item(Trousers), false);
    // Giving or selecting the piece may already have put it on, so the label is compared with the
    // actual state and Equip() is called just when it is still off. Calling it regardless could
    // take the piece off again.
    Entry(Trousers)->OnClick();
    ASSERT_TRUE(shop->Links.EquipButton->activeSelf());
    EXPECT_EQ(shop->Links.EquipButtonLabel->text,
              StuffManager::AlredyEquiped(Item(Trousers)) ? "UNEQUIP" : "EQUIP");
    if (!StuffManager::AlredyEquiped(Item(Trousers))) shop->Equip();
    EXPECT_TRUE(StuffManager::AlredyEquiped(Item(Trousers)));
    EXPECT_EQ(shop->Links.EquipButtonLabel->text, "UNEQUIP");

    // A free ware is taken by selecting it.
    Entry(Cap)->OnClick();
    EXPECT_TRUE(ShopManager::BoughtAlredy(Cap));
    EXPECT_EQ(log->Count(sky::LogLevel::Error), 0);
}

TEST_F(ShopScreenTest, AnEquippedVehicleOffersOnlyTheResetWhileTheGarageIsEmpty) {
    auto* garage = sky::SceneObject::Create("Garage")->AddComponent<GarageManager>();
    // Held back, so that it spawns nothing.
    sky::SceneObject* spawn = sky::SceneObject::Create("MainRespawner");
    spawn->SetActive(false);
    // Added while its object is inactive, so the garage has its respawner set without that
    // respawner starting.
    garage->MainRespawner = spawn->AddComponent<ControlableObjectRespawner>();
    StartScreen();
    Open();
    shop->Give(Item(Van), false);
    Entry(Van)->OnClick();
    // The van may already be equipped at this point. If not, the test goes through the button
    // first; both ways meet at the assertion below.
    const bool equipped = StuffManager::AlredyEquiped(Item(Van));
    if (!equipped) {
        EXPECT_TRUE(shop->Links.EquipButton->activeSelf());
        EXPECT_EQ(shop->Links.EquipButtonLabel->text, "EQUIP");
        shop->Equip();
    }
    ASSERT_TRUE(StuffManager::AlredyEquiped(Item(Van)));
    // Trousers that are worn still show the button, as UNEQUIP. An equipped vehicle doesn't: the
    // reset button takes its place.
    EXPECT_FALSE(shop->Links.EquipButton->activeSelf());
    EXPECT_TRUE(shop->Links.ResetVehicleButton->activeSelf());
}

TEST_F(ShopScreenTest, TapsOnAnOutfitPieceSwitchTheDummyBetweenThePieceAndTheOutfit) {
    StartScreen();
    PreviewManager* room = Room();
    ASSERT_NE(room, nullptr);
    // Owned and worn beforehand, so that going back to the outfit shows two known IDs and not
    // empty slots.
    shop->Give(Item(Jacket), false);
    shop->Give(Item(Trousers), false);
    stuff->EquipSkin(static_cast<GameItemSkin*>(Item(Jacket)), false);
    stuff->EquipSkin(static_cast<GameItemSkin*>(Item(Trousers)), false);
    ASSERT_EQ(Worn("BodyID"), Jacket);
    Open();
    // Reads a slot of the dummy's own loadout, which is separate from the player's. The key must
    // exist there, as the result is dereferenced unchecked.
    auto dummy = [&](const char* key) { return *room->PreviewLoadout->Skin.Find(key); };

    // The coat covers both worn pieces' slots; the player's own loadout stays as it was.
    Entry(Coat)->OnClick();
    EXPECT_EQ(dummy("BodyID"), Coat);
    EXPECT_EQ(dummy("UpperLegsID"), Coat);
    EXPECT_EQ(Worn("BodyID"), Jacket);
    EXPECT_EQ(Worn("UpperLegsID"), Trousers);
    EXPECT_EQ(room->PreviewDummy->parent(), room->GetTransform(PreviewDummyPositions::Wardrobe));
    // A repeated tap on the same entry toggles: the second shows the worn outfit again, the third
    // the coat.
    Entry(Coat)->OnClick();
    EXPECT_EQ(dummy("BodyID"), Jacket);
    EXPECT_EQ(dummy("UpperLegsID"), Trousers);
    Entry(Coat)->OnClick();
    EXPECT_EQ(dummy("BodyID"), Coat);
    // Another entry always shows its own piece.
    Entry(Coat)->OnClick();
    // The tap before this left the dummy in the worn outfit. The tux must show all the same, so
    // the toggle can't carry over from one entry to the next.
    Entry(Tux)->OnClick();
    EXPECT_EQ(dummy("BodyID"), Tux);

    // A weapon goes into the dummy's hand in its pose; the next selection takes the model away.
    Entry(Glock)->OnClick();
    sky::SceneObject* model = room->currentPreviewObject.Get();
    ASSERT_NE(model, nullptr);
    // The gun hangs from the dummy's weapon placeholder, so it follows the hand.
    EXPECT_EQ(model->parent(), room->previewHelper->PreviewWeaponPlaceholder.Get());
    EXPECT_EQ(room->currentPreviewAnim, PreviewAnimType::Idle);
    auto* hand = room->PreviewDummy->GetComponent<Game::Shop::PreviewIKHandler>();
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->DoIKAnimation); // the left hand holds the grip
    // The hand target is moved to the grip during a step, not at the moment of selection.
    Steps(1);
    EXPECT_EQ(hand->leftIKHandTarget->transform().position(),
              model->FindChild("Grip")->transform().position());
    Entry(Jacket)->OnClick();
    // Give the removal a step before checking that the model is gone and the left hand is free.
    Steps(1);
    EXPECT_EQ(room->currentPreviewObject.Get(), nullptr);
    EXPECT_FALSE(hand->DoIKAnimation);
    EXPECT_EQ(log->Count(sky::LogLevel::Error), 0);
}

TEST_F(ShopScreenTest, ThePreviewCameraTravelsAndTheBackdropFadesWhileTheGameIsPaused) {
    StartScreen();
    PreviewManager* room = Room();
    ASSERT_NE(room, nullptr);
    Open();
    // Time stops after opening, so whatever moves from here on can't depend on scaled time.
    engine->mutableTime().timeScale = 0.0f;
    Entry(Glock)->OnClick(); // the weapon rack
    ASSERT_TRUE(room->needToMove);
    sky::Transform& camera = room->PreviewCamera->transform();
    const sky::Transform& spot = room->GetTransform(PreviewCameraPositions::Weaponry)->transform();
    const float start = sky::Vec3::Magnitude(camera.position() - spot.position());
    // A camera already at its spot would make the travel checks below pass without any movement.
    ASSERT_GT(start, 1.0f);
    Steps(1);
    // Each step closes the fraction t of the remaining gap, so start * (1 - t) is left after one
    // step: a gap of 4 with t at 0.1 would shrink to 3.6. The fixed step is used because it
    // doesn't stop with the pause.
    const float t = std::clamp(sky::Time::fixedDeltaTime() * room->CameraLerpMult, 0.0f, 1.0f);
    EXPECT_NEAR(sky::Vec3::Magnitude(camera.position() - spot.position()), start * (1.0f - t), 1e-3f);
    // The backdrop covers the jump, then uncovers once the camera has arrived.
    float peak = 0.0f;
    int frames = 0;
    // Runs until both the travel and the fade are over. The limit of 600 steps turns an endless
    // one into a failed check instead of a hang.
    for (; frames < 600 && (room->needToMove || room->faded); ++frames) {
        Steps(1);
        peak = std::max(peak, room->background->color.a);
    }
    EXPECT_LT(frames, 600);
    // The highest opacity seen shows that the backdrop really covered the view; its end value
    // alone would look the same without a fade.
    EXPECT_GE(peak, 0.95f);
    EXPECT_LT(room->background->color.a, 0.05f);
    EXPECT_LT(sky::Vec3::Magnitude(camera.position() - spot.position()), 0.011f);

    // The same spot and distance again: no new travel, no new fade.
    Entry(Rounds)->OnClick();
    EXPECT_FALSE(room->needToMove);
    EXPECT_FALSE(room->faded);
}

TEST_F(ShopScreenTest, DraggingSpinsTheDummyAndLettingGoEasesBackToTheIdleSpin) {
    StartScreen();
    PreviewManager* room = Room();
    ASSERT_NE(room, nullptr);
    Game::Shop::PreviewRotator* spin = room->rotator.Get();
    ASSERT_NE(spin, nullptr);
    // The first of the turned objects stands for the rest when the reset is checked at the end.
    sky::SceneObject* turned = spin->RotatableTransforms.front().Get();
    sky::VirtualInput::SetAxis("Horizontal", 0.5f);
    Steps(1);
    // Half an axis to the right gives -150: the spin runs against the sign of the input.
    EXPECT_FLOAT_EQ(spin->rotationSpeed, -150.0f);
    sky::VirtualInput::SetAxis("Horizontal", 0.0f);
    Steps(50);
    // After 50 steps the speed is halfway from -150 to the idle 0.1: -150 + 150.1 * 0.5 = -74.95.
    EXPECT_NEAR(spin->rotationSpeed, -150.0f + (0.1f + 150.0f) * 0.5f, 0.05f);
    // 110 steps in all since letting go, by which time the idle speed must be reached.
    Steps(60);
    EXPECT_NEAR(spin->rotationSpeed, spin->normalRotationSpeed, 1e-4f);
    Open(); // opening puts every stand back
    EXPECT_LT(sky::Quat::Angle(turned->transform().localRotation(), spin->defaultRotations.front()), 0.01f);
    EXPECT_EQ(spin->rotationSpeed, spin->normalRotationSpeed);
}

TEST_F(ShopScreenTest, AQuestTargetLeavesItsTabAndLeadsTheMarkToTheBuyButton) {
    StartScreen();
    auto* marks = sky::SceneObject::Create("Highlights")->AddComponent<UIHighlightsManager>();
    marks->m_DinamicHighLights = sky::SceneObject::Create("Pointer");
    marks->m_BuyShopButton = sky::SceneObject::Create("BuyMark");
    ASSERT_TRUE(UIHighlightsManager::InstanceExist());
    // Set before the shop is opened, so the tabs are already reduced when the first one is picked.
    marks->SetTargetItem(Item(Tux));
    std::vector<std::string> shown;
    for (ShopCategory* tab : shop->GetShopCategores())
        if (tab->sceneObject()->activeSelf()) shown.push_back(tab->sceneObject()->name());
    // The other clothes tab is hidden although it has the same kind, so the target's own tab is
    // what counts. The bonus tab stays in view beside it.
    EXPECT_EQ(shown, (std::vector<std::string>{"Suits", "Bonus"}));

    Open();
    ShopCategory* suits = marks->m_TargetShopCategory.Get();
    ASSERT_NE(suits, nullptr);
    EXPECT_EQ(shop->ActiveCategory.Get(), suits); // the first tab left
    // Selects a neighbour of the target in the same tab, so that the mark still has somewhere to
    // lead.
    Entry(Gown)->OnClick();
    // Index 4 is the bonus tab, counting from weapons at 0. The list keeps the hidden tabs, so the
    // index doesn't shift.
    shop->ChangeCategory(shop->GetShopCategores()[4]); // away to the bonus tab
    // The marks are updated in a step, so each change of tab or selection here is followed by one
    // before the check.
    Steps(1);
    EXPECT_TRUE(marks->m_DinamicHighLights->activeSelf());
    // While another tab is open, the pointer sits on the tab that holds the target.
    EXPECT_EQ(marks->m_DinamicHighLights->transform().position(), suits->transform().position());
    suits->OnClick();
    Steps(1);
    // Once that tab is open the pointer moves on to the target's entry, placed at the entry's
    // first child.
    EXPECT_EQ(marks->m_DinamicHighLights->transform().position(),
              Entry(Tux)->sceneObject()->children().front()->transform().position());
    EXPECT_FALSE(marks->m_BuyShopButton->activeSelf());
    Entry(Tux)->OnClick();
    Steps(1);
    // With the target selected the pointer has done its work, and the mark on the buy button takes
    // over.
    EXPECT_FALSE(marks->m_DinamicHighLights->activeSelf());
    EXPECT_TRUE(marks->m_BuyShopButton->activeSelf());

    // Clearing the target brings back the tabs it had hidden.
    marks->SetTargetItem(nullptr);
    for (ShopCategory* tab : shop->GetShopCategores())
        EXPECT_TRUE(tab->sceneObject()->activeSelf());
    EXPECT_EQ(marks->m_TargetShopItem.Get(), nullptr);
}

// Creates a rectangle anchored from the parent's lower left corner, with an image on it. With
// anchorMax at {0, 1} it stretches over the parent's height, so a size of 0 in y means the full
// height and not an empty rectangle.
sky::RectTransform* Rect(const std::string& name, SceneObject* parent, sky::Vector2 anchorMax,
                         sky::Vector2 pivot, sky::Vector2 position, sky::Vector2 size) {
    auto* rt = sky::RectTransform::Create(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    rt->sceneObject()->AddComponent<sky::Image>();
    return rt;
}

TEST_F(ShopScreenTest, ThePagedListsButtonsTurnItAndEachTurnSelectsThePagesEntry) {
    StartScreen();
    Open();
    // Three 300-unit pages of entries in a 300 x 200 window, and a button per page.
    sky::RectTransform* window = Rect("Window", canvas, {0, 0}, {0, 0}, {100, 100}, {300, 200});
    window->sceneObject()->AddComponent<sky::RectMask>();
    // 900 is three pages of 300; the window's mask lets one of them show at a time.
    sky::RectTransform* pages = Rect("Pages", window->sceneObject(), {0, 1}, {0, 0.5f}, {0, 0}, {900, 0});
    // Wares from three different tabs, while the first tab is the open one, so the selection has
    // to work across tabs.
    const int ids[] = {Glock, Jacket, Tux};
    for (int i = 0; i < 3; ++i)
        Rect("Page" + std::to_string(i), pages->sceneObject(), {0, 1}, {0, 0.5f}, {i * 300.0f, 0}, {300, 0})
            ->sceneObject()
            ->AddComponent<ShopItem>()
            ->GameItem = Item(ids[i]);
    auto* snap = window->sceneObject()->AddComponent<sky::ScrollSnap>();
    snap->content = pages;
    SceneObject* buttons = SceneObject::Create("PageButtons", canvas);
    for (int i = 0; i < 3; ++i)
        SceneObject::Create("Button" + std::to_string(i), buttons)->AddComponent<sky::Button>();
    SceneObject* listObject = SceneObject::Create("List");
    // Inactive while its two links are set, so that the list doesn't start without its buttons and
    // its scroll area.
    listObject->SetActive(false);
    auto* list = listObject->AddComponent<ScrollSnapShopItems>();
    list->m_ContentHolder = buttons;
    list->m_ScrollSnap = snap;
    listObject->SetActive(true);
    // The handler is bound by its name as text, so renaming the method would break this link
    // without a compile error.
    snap->onPageChanged.Bind(listObject, "SelectionPageChangedHandle");

    // The button at index 2 leads to the page at index 2, which begins at 600 units.
    buttons->children()[2]->GetComponent<sky::Button>()->onClick.Invoke();
    // Time for the scroll to reach the page, as the selection follows from the page change and not
    // from the click itself.
    Steps(60);
    EXPECT_EQ(snap->currentPage(), 2);
    ASSERT_NE(shop->CurrentSelectedItem.Get(), nullptr);
    EXPECT_EQ(shop->CurrentSelectedItem->GameItem->ID, Tux);
    // The selected entry is the one on the page itself, not the entry for the same ware in the
    // shop's generated list.
    EXPECT_EQ(shop->CurrentSelectedItem.Get(), snap->GetPage(2)->GetComponent<ShopItem>());
}

} // namespace
} // namespace itemstest
