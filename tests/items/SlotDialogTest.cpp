// The shop's slot dialogs: which slots a weapon or a super-power may go to, what each slot shows, placing
// the item from a tap, the locked slot's purchase offer, and the read-only outfit dialog.

#include "HeroShopFixture.h"

#include "combat/Weapon.h"
#include "combat/WeaponSlotButtons.h"
#include "foundation/GameplayUtils.h"
#include "foundation/TimeManager.h"
#include "frontend/UniversalYesNoPanel.h"
#include "items/GameItemAbility.h"
#include "items/PlayerAbilityManager.h"
#include "items/SlotDialogs.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace itemstest {
namespace {

namespace Slots = content::HeroSlots;

// Builds what the dialog tests share: an offer panel, a placeholder that holds the dialogs, and
// cleared loadout and ability slots. Tests fill in items and dialogs, call StartShop, and only
// then hand the dialogs to the shop through its links.
class SlotDialogTest : public HeroShopTest {
protected:
    void SetUp() override {
        // The ability slots are static and outlive a test, so they are emptied here to keep one
        // test's powers out of the next.
        PlayerAbilityManager::ActiveAbilities = {};
        PlayerAbilityManager::PasiveAbilities = {};
        HeroShopTest::SetUp();
        PlayerStoreProfile::CurrentLoadout = Loadout::New();
        auto* offerObject = sky::SceneObject::Create("Offer");
        // BuyWeaponSlot is never handed a panel, yet the tests read its message and yes button
        // here, so this one has to exist before an offer is made.
        offer = offerObject->AddComponent<Game::UI::UniversalYesNoPanel>();
        offer->HeaderText = content::Label("Header", offerObject, "");
        offer->MessageText = content::Label("Message", offerObject, "");
        offer->YesButton = sky::SceneObject::Create("Yes", offerObject)->AddComponent<sky::Button>();
        placeholder = sky::SceneObject::Create("DialogPlaceholder", root);
    }
    void TearDown() override {
        // Lifts a pause that a test may have left behind, before the base fixture takes the scene
        // down.
        GameplayUtils::ResumeGame();
        HeroShopTest::TearDown();
    }

    // A dialog with one button per listed slot, registered with the shop.
    template <class Dialog, class Button> Dialog* MakeDialog(ItemsTypes kind, std::vector<int> slots) {
        auto* dialog = sky::SceneObject::Create("Dialog", placeholder)->AddComponent<Dialog>();
        // The shop chooses a dialog by item type, so this list decides which items open it.
        dialog->DialogPanelTypes = {kind};
        for (int slot : slots) {
            sky::SceneObject* object =
                sky::SceneObject::Create("Slot" + std::to_string(slot), dialog->sceneObject());
            object->AddComponent<sky::Image>();
            // The tap is bound by method name on the object, which lets it reach the slot helper
            // that is added just below.
            object->AddComponent<sky::Button>()->onClick.Bind(object, "OnClick");
            auto* button = object->AddComponent<Button>();
            button->DialogPanel = dialog;
            button->SlotIndex = slot;
            button->AvailavleColor = sky::Color(0, 1, 0, 1);
            button->NotAvailavleColor = sky::Color(1, 0, 0, 1);
            button->ItemIcon = sky::SceneObject::Create("Icon", object)->AddComponent<sky::Image>();
            // Helpers keep the order of the slot list. Tests address them by that position, which
            // need not equal SlotIndex.
            dialog->DialogHelpers.push_back(button);
        }
        // Starts hidden, so a dialog seen active later was opened by the shop.
        dialog->sceneObject()->SetActive(false);
        return dialog;
    }
    static sky::Button* ButtonOf(ShopDialogPanel* dialog, size_t i) {
        return dialog->DialogHelpers[i]->GetComponent<sky::Button>();
    }
    // The picture of the slot's contents sits on a child object, apart from the button's own
    // image, which carries the availability colour.
    static sky::Image* IconOf(ShopDialogPanel* dialog, size_t i) {
        return dialog->DialogHelpers[i]->ItemIcon.Get();
    }

    Game::UI::UniversalYesNoPanel* offer = nullptr;
    sky::SceneObject* placeholder = nullptr;
};

// Follows one rifle from the main slot to the universal slot, which has to be bought first. A
// locked slot stays tappable, because the tap leads to the offer; once it is bought, the same
// button places the weapon.
TEST_F(SlotDialogTest, ARifleGoesOnlyToMainOrUniversalAndALockedSlotIsBoughtFirst) {
    GameItemWeapon* rifle = Add<GameItemWeapon>("Rifle", 21, ItemsTypes::Weapon);
    rifle->Weapon = content::WeaponTemplates::Ak74;
    GameItem* slotItem = Add<GameItem>("Weapon slot", 30, ItemsTypes::Bonus);
    slotItem->ShopVariables.price = 50;
    slotItem->ShopVariables.gemPrice = true;
    // The universal slot counts as locked for as long as this item isn't owned.
    controller->WeaponSet.Slots[Slots::Universal].BuyToUnlock = slotItem;
    // Positions 0 to 4 are melee, additional, main, heavy and universal, the order in which the
    // expectations below are listed.
    auto* dialog = MakeDialog<WeaponDialogPanel, DialogWeaponSlotHelper>(
        ItemsTypes::Weapon, {Slots::Melee, Slots::Additional, Slots::Main, Slots::Heavy, Slots::Universal});
    StartShop();
    shop->ShopIcons.LockedSlotSprite = "LockedSlot";
    shop->Links.DialogPanelPrefabs = {dialog};
    shop->Links.DialogPanelPlaceholder = placeholder;
    shop->Give(rifle, false); // into the main slot, the shop being closed
    Steps(1);

    shop->OpenDialogPanel(rifle);
    ASSERT_TRUE(dialog->sceneObject()->activeInHierarchy());
    // Main and universal accept the rifle, and the other three refuse it. The universal slot is
    // tappable even while locked.
    const bool tappable[] = {false, false, true, false, true};
    for (size_t i = 0; i < std::size(tappable); ++i)
        EXPECT_EQ(ButtonOf(dialog, i)->interactable(), tappable[i]) << "button " << i;
    EXPECT_EQ(dialog->DialogHelpers[0]->ButtonIcon->color, sky::Color(1, 0, 0, 1));
    EXPECT_EQ(dialog->DialogHelpers[2]->ButtonIcon->color, sky::Color(0, 1, 0, 1));
    EXPECT_EQ(IconOf(dialog, 2)->sprite, rifle->WeaponPrefab()->image);
    EXPECT_EQ(IconOf(dialog, 4)->sprite, "LockedSlot");
    EXPECT_FALSE(IconOf(dialog, 3)->enabled()); // empty: no picture

    // Too few gems: the offer opens with its yes button off.
    ButtonOf(dialog, 4)->Press();
    ASSERT_TRUE(offer->IsShown());
    EXPECT_EQ(offer->MessageText->text, "Do you realy want to buy Weapon slot for 50 gems?");
    EXPECT_FALSE(offer->YesButton->interactable());
    offer->HidePanel();
    // The offer decides about its yes button when it opens, so it is hidden and opened again after
    // the balance changes. 60 - 50 leaves the 10 gems checked below.
    PlayerInfoManager::SetGems(60);
    ButtonOf(dialog, 4)->Press();
    ASSERT_TRUE(offer->YesButton->interactable());
    offer->YesClick();
    EXPECT_TRUE(ShopManager::BoughtAlredy(slotItem));
    EXPECT_EQ(PlayerInfoManager::Gems(), 10);
    EXPECT_FALSE(dialog->DialogHelpers[4]->BuyFirst); // refreshed in place
    EXPECT_FALSE(IconOf(dialog, 4)->enabled());

    ButtonOf(dialog, 4)->Press(); // now it places the rifle
    EXPECT_EQ(controller->WeaponSet.Slots[Slots::Universal].WeaponPrefab, content::WeaponTemplates::Ak74);
    // Placing moves the weapon: the main slot it came from is emptied, so the rifle is never in
    // two slots.
    EXPECT_TRUE(controller->WeaponSet.Slots[Slots::Main].WeaponPrefab.empty());
    // A successful placement closes the dialog and its placeholder together.
    EXPECT_FALSE(dialog->sceneObject()->activeSelf());
    EXPECT_FALSE(placeholder->activeSelf());
}

// The amount in the message has to match what will really be taken. It is therefore the rounded
// charge of 50, not the 49 that cutting off 49.5 would give.
TEST_F(SlotDialogTest, TheSlotOfferNamesTheCurrencyAndTheAmountBuyCharges) {
    GameItem* slotItem = Add<GameItem>("Pocket", 30, ItemsTypes::Bonus);
    slotItem->ShopVariables.price = 55;
    // Today it is 10% off: 49.5, charged as 50.
    BaseProfile::StoreValue(SalesTable{{{30, 10}}}, SalesManager::currentSalesKey);
    BaseProfile::StoreValue(TimeManager::ToFileTime(sky::WallClock::FromLocal(2024, 3, 15, 0, 0, 0)),
                            SalesManager::lastSalesUpdateKey);
    StartShop();
    // Checks the sale first, so that a wrong amount in the message can't be blamed on the stored
    // table.
    ASSERT_EQ(ShopManager::Charge(slotItem), 50);
    // An empty callback is accepted. The balance doesn't cover the price, so the offer opens with
    // its yes button off.
    WeaponDialogPanel::BuyWeaponSlot(slotItem, {});
    EXPECT_EQ(offer->MessageText->text, "Do you realy want to buy Pocket for 50 money?");
    EXPECT_FALSE(offer->YesButton->interactable());

    offer->HidePanel();
    PlayerInfoManager::SetMoney(100);
    int after = 0;
    // The callback runs after the purchase goes through, exactly once, which is how a caller
    // learns that it may refresh its slots.
    WeaponDialogPanel::BuyWeaponSlot(slotItem, [&after] { ++after; });
    offer->YesClick();
    EXPECT_EQ(PlayerInfoManager::Money(), 50);
    EXPECT_EQ(after, 1);
}

// A power fits only slots of its own kind, active or passive, and a tap puts it at the helper's
// SlotIndex. The outfit dialog shows what is worn in each skin slot but accepts no taps.
TEST_F(SlotDialogTest, SuperPowersKeepToTheirKindOfSlotAndTheOutfitDialogOnlyShows) {
    auto* fly = Add<GameItemAbility>("Fly", 20, ItemsTypes::Ability);
    // Only Fly is marked active; Climb keeps the flag off and so counts as passive.
    fly->IsActive = true;
    fly->ShopVariables.ItemIcon = "fly.png";
    auto* climb = Add<GameItemAbility>("Climb", 21, ItemsTypes::Ability);
    climb->ShopVariables.ItemIcon = "climb.png";
    auto* jacket = Add<GameItemClothes>("Jacket", 11, ItemsTypes::Clothes);
    jacket->OccupiedSlots = {SkinSlot::Body};
    jacket->SkinMesh = std::make_shared<sky::Mesh>();
    jacket->ShopVariables.ItemIcon = "jacket.png";
    auto* powers =
        MakeDialog<SuperPowerDialogPanel, DialogSuperpowerSlotHelper>(ItemsTypes::Ability, {0, 1, 0});
    static_cast<DialogSuperpowerSlotHelper*>(powers->DialogHelpers[0].Get())->Active = true;
    static_cast<DialogSuperpowerSlotHelper*>(powers->DialogHelpers[1].Get())->Active = true;
    // Both buttons share index 0, because outfit slots are told apart by SlotType.
    auto* outfit = MakeDialog<SkinDialogPanel, Game::Shop::DialogSkinSlotHelper>(ItemsTypes::Clothes, {0, 0});
    static_cast<Game::Shop::DialogSkinSlotHelper*>(outfit->DialogHelpers[0].Get())->SlotType = SkinSlot::Body;
    static_cast<Game::Shop::DialogSkinSlotHelper*>(outfit->DialogHelpers[1].Get())->SlotType = SkinSlot::Hat;
    StartShop();
    shop->Links.DialogPanelPrefabs = {powers, outfit};
    shop->Links.DialogPanelPlaceholder = placeholder;
    Steps(1);

    shop->OpenDialogPanel(climb); // passive: the passive slot only
    EXPECT_FALSE(ButtonOf(powers, 0)->interactable());
    EXPECT_TRUE(ButtonOf(powers, 2)->interactable());
    // Opened for another item without closing first; the buttons must be judged afresh for Fly.
    shop->OpenDialogPanel(fly);
    EXPECT_TRUE(ButtonOf(powers, 1)->interactable());
    EXPECT_FALSE(ButtonOf(powers, 2)->interactable());
    ButtonOf(powers, 1)->Press();
    EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[1].Get(), fly);
    EXPECT_FALSE(powers->sceneObject()->activeSelf());
    // Refreshed for Climb, the dialog still shows Fly at position 1: icons follow what a slot
    // holds, not the item being placed.
    powers->UpdatePanel(climb);
    EXPECT_EQ(IconOf(powers, 1)->sprite, "fly.png");
    EXPECT_FALSE(IconOf(powers, 0)->enabled());

    stuff->EquipSkin(jacket, false);
    shop->OpenDialogPanel(jacket);
    // Both dialogs are registered, so this shows that the clothes type picked the outfit one.
    ASSERT_EQ(shop->currDialogPanel.Get(), outfit);
    // The jacket covers only the body slot, so the hat slot next to it stays without a picture.
    EXPECT_EQ(IconOf(outfit, 0)->sprite, "jacket.png");
    EXPECT_FALSE(IconOf(outfit, 1)->enabled());
    for (size_t i = 0; i < 2; ++i)
        EXPECT_FALSE(ButtonOf(outfit, i)->interactable());
}

} // namespace
} // namespace itemstest
