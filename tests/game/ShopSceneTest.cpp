// The catalogue and the shop's economy as the game scene holds them: a purchase reaches the stored amounts
// and a new game started from the menu forgets them.

#include "GameSceneFixture.h"

#include "camera/CameraManager.h"
#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "content/items/ItemCatalogue.h"
#include "frontend/BuyButtonView.h"
#include "frontend/UIGame.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"
#include "items/ItemsManager.h"
#include "items/PowerUpTimeStatusPanel.h"
#include "items/PreviewManager.h"
#include "items/SalesManager.h"
#include "items/ShopElements.h"
#include "items/ShopInfoPanels.h"
#include "items/ShopManager.h"
#include "items/SlotDialogs.h"
#include "items/StuffHelper.h"
#include "items/StuffManager.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Everything happens in one run of the engine: the purchase is made in the first game, and the
// last checks read the shop after a trip to the menu and a second start. No step clears the
// purchases by hand, so it has to be the new game that drops them.
TEST_F(GameSceneTest, APurchaseIsStoredAndANewGameForgetsIt) {
    ItemsManager* registry = ItemsManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(shop, nullptr);
    // Both managers must report their setup done before the catalogue is read or anything is
    // bought.
    ASSERT_TRUE(shop->inited);
    ASSERT_TRUE(SalesManager::Instance()->inited);
    ASSERT_FALSE(registry->Items().empty());
    EXPECT_TRUE(registry->Items().front().second->ShopVariables.isDivision); // never on sale

    // The powers with a button have the controls' own.
    auto* rope = dynamic_cast<GameItemRope*>(registry->GetItem(content::ItemIds::Rope));
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->ShotRopeButton->name(), "ShootRope");
    EXPECT_EQ(dynamic_cast<GameItemFly*>(registry->GetItem(content::ItemIds::SuperFly))->FlyButton->name(),
              "Fly");
    EXPECT_EQ(
        dynamic_cast<GameItemSuperKick*>(registry->GetItem(content::ItemIds::SuperKick))->KickButton->name(),
        "SuperKick");

    // A known balance makes the remainder exact: were the charge 2500, 7500 would have to be left.
    // The charge is asked of the shop, so the check follows a changed price.
    PlayerInfoManager::SetMoney(10000);
    ASSERT_TRUE(shop->Buy(rope));
    EXPECT_EQ(PlayerInfoManager::Money(), 10000 - ShopManager::Charge(rope));
    // Looks past the shop's own memory into the preference store. Only the presence of the key is
    // tested, not what is stored under it.
    EXPECT_TRUE(sky::Prefs::HasKey("v1_3_BoughtItemsKeys0"));
    EXPECT_EQ(Errors(), 0);

    engine->LoadScene("Menu");
    ASSERT_TRUE(RunUntil("Menu"));
    NewGame();
    engine->Frame(kFrame);
    // The lookup by id and the list are separate calls, so both are checked for leftovers.
    EXPECT_FALSE(ShopManager::BoughtAlredy(content::ItemIds::Rope));
    EXPECT_TRUE(ShopManager::BoughtItemsCoins().empty());
}

} // namespace

namespace {

// Climbs from the UIGame object to the root of its hierarchy and searches down from there, so the
// path may lie anywhere under that root. False means hidden, hidden through a parent, or not
// found. A UIGame must exist, because the result of the search for it is used directly.
bool Shown(const char* path) {
    sky::SceneObject* ui = sky::FindObjectOfType<Game::UI::UIGame>()->sceneObject()->root();
    sky::SceneObject* o = ui->FindDeep(path);
    return o && o->activeInHierarchy();
}

// The steps build on one another with the same hero: the jacket is worn, then the rope takes a
// slot, then the suit swaps the body and gives it back.
TEST_F(GameSceneTest, TheHeroWearsWhatHeBuysAndTheSuperSuitLendsItsBodyWithATimer) {
    ItemsManager* registry = ItemsManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    StuffManager* stuff = StuffManager::Instance();
    PlayerManager* players = PlayerManager::Find();
    ASSERT_TRUE(registry && shop && stuff && players);
    // No power is equipped yet: their buttons are hidden.
    for (const char* button : {"Fly", "ShootRope", "SuperKick"})
        EXPECT_FALSE(Shown(button)) << button;
    // Both balances are set high so that three purchases in a row are not held up by price.
    PlayerInfoManager::SetMoney(100000);
    PlayerInfoManager::SetGems(1000);

    GameItem* jacket = registry->GetItem(content::ItemIds::LeatherJacket);
    // No Equip call follows: buying the jacket must be enough to have it worn.
    ASSERT_TRUE(shop->Buy(jacket));
    StuffHelper* rig = players->DefaultStuffHelper();
    ASSERT_NE(rig, nullptr);
    // The renderer must hold the item's own mesh. The static_cast does no run-time check, so this
    // id has to go on naming a GameItemClothes.
    EXPECT_EQ(rig->SlotRenderers.BodyRenderer->sharedMesh(), static_cast<GameItemClothes*>(jacket)->SkinMesh);
    EXPECT_FALSE(rig->SlotRenderers.ArmsRenderer->sceneObject()->activeSelf());

    auto* rope = dynamic_cast<GameItemAbility*>(registry->GetItem(content::ItemIds::Rope));
    ASSERT_TRUE(shop->Buy(rope));
    // No frame runs between this call and the next check, so the button must appear within the
    // call itself.
    stuff->EquipAbility(rope, 0); // the slot the player picks in the dialog
    EXPECT_TRUE(Shown("ShootRope"));

    auto* suit = dynamic_cast<GameItemPowerUp*>(registry->GetItem(content::ItemIds::SuperSuit));
    ASSERT_NE(suit, nullptr);
    ASSERT_TRUE(shop->Buy(suit));
    ASSERT_TRUE(ShopManager::ItemAvailableForEquip(suit));
    // The same call with the same arguments puts the suit on here and takes it off further down,
    // so it acts as a switch. The body changes at once, without a frame in between.
    shop->Equip(suit, false);
    EXPECT_FALSE(players->PlayerIsDefault());
    // The panel is given 2.1 s to catch up before it is read, here and again after the suit comes
    // off.
    Seconds(2.1f);
    auto* timers = sky::FindObjectOfType<PowerUpTimeStatusPanel>();
    ASSERT_NE(timers, nullptr);
    // One entry only: the jacket and the rope, though equipped by now, must not be listed.
    ASSERT_EQ(timers->TrackedPowerUps().size(), 1u);
    EXPECT_EQ(timers->StatusOf(suit)->TimerText->text, "1m");
    // The shop screen open holds the running time.
    shop->Enable();
    EXPECT_TRUE(suit->Paused);
    // Copied while paused, then compared after 3.1 s, long enough for a counter of whole seconds
    // to have moved had it still been running.
    const int left = suit->RemainingDuration;
    Seconds(3.1f);
    EXPECT_EQ(suit->RemainingDuration, left);
    shop->Disable();
    EXPECT_FALSE(suit->Paused);

    shop->Equip(suit, false);
    EXPECT_TRUE(players->PlayerIsDefault());
    Seconds(2.1f);
    EXPECT_TRUE(timers->TrackedPowerUps().empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameSceneTest, TheShopPanelsDescribeACatalogueWeaponAndOfferItsSlots) {
    ItemsManager* registry = ItemsManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    ASSERT_TRUE(registry && shop);
    // The shop screen is not opened in this test, so the search passes true to take in inactive
    // objects as well.
    auto* info = sky::FindObjectOfType<Game::Shop::ShopInfoPanelManager>(true);
    ASSERT_NE(info, nullptr);
    GameItem* rifle = registry->GetItem(content::ItemIds::Ak74);
    info->ShowItemInfo(rifle, false);
    // The cast is a check too: it gives null if the manager chose another kind of panel for the
    // rifle.
    auto* panel = dynamic_cast<Game::Shop::ShopInfoPanelWeapons*>(info->currInfoPanel.Get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ItemName->text, "AK74");
    // A range rather than a fixed number, so the weapon can be rebalanced without touching the
    // test.
    EXPECT_GT(panel->damage, 0.0f);
    EXPECT_LE(panel->damage, GameItemWeapon::maxDamage());
    EXPECT_TRUE(panel->m_AmmoCount->activeSelf()); // its rounds are in the catalogue

    // The weapon dialog: the universal slot waits to be bought; the main one takes the rifle.
    ASSERT_EQ(shop->Links.DialogPanelPrefabs.size(), 3u);
    shop->OpenDialogPanel(rifle);
    ShopDialogPanel* dialog = shop->currDialogPanel.Get();
    ASSERT_NE(dialog, nullptr);
    // Guards the indexes used below, 4 and 2, against a dialog with fewer slots.
    ASSERT_EQ(dialog->DialogHelpers.size(), 5u);
    EXPECT_TRUE(dialog->DialogHelpers[4]->BuyFirst);
    EXPECT_EQ(dialog->DialogHelpers[4]->ItemIcon->sprite, "LockedSlot");
    // The handler is called directly, with no touch and no frame, so equipping the rifle and
    // closing the dialog must both be finished when it returns.
    dialog->DialogHelpers[2]->OnClick();
    EXPECT_TRUE(StuffManager::AlredyEquiped(rifle));
    EXPECT_FALSE(dialog->sceneObject()->activeSelf());
}

} // namespace

namespace {

// A tap at the centre of the named object's rectangle.
void TapOn(sky::Engine& engine, sky::SceneObject* target) {
    // A failed ASSERT returns from this helper only and the calling test runs on, so callers check
    // the effect of a tap with an ASSERT of their own before building on it.
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->activeInHierarchy()) << target->name();
    const sky::Vector2 at = target->GetComponent<sky::RectTransform>()->screenRect().center();
    // Press and release fall in different frames, so one frame sees the finger down. Three more
    // let the release take effect, which makes four frames for each tap.
    sky::Input::InjectTouchDown(0, at);
    engine.Frame(kFrame);
    sky::Input::InjectTouchUp(0);
    for (int i = 0; i < 3; ++i)
        engine.Frame(kFrame);
}

// Takes the purchase through touches alone. Every tap needs the screen the one before it brought
// up, so the order is fixed: open the shop, pick the category, pick the item, buy, leave.
TEST_F(GameSceneTest, APurchaseTappedOnTheShopScreenReachesTheStoredAmounts) {
    ShopManager* shop = ShopManager::Instance();
    ASSERT_NE(shop, nullptr);
    sky::SceneObject* ui = Game::UI::UIGame::Instance()->sceneObject();
    Seconds(0.5f);
    // The shop room is a scene of its own, loaded beside the game. Its PreviewManager is looked up
    // only once that scene is reported as loaded.
    ASSERT_TRUE(engine->IsSceneLoaded(ShopManager::ShopRoomScene));
    auto* room = Game::Shop::PreviewManager::Instance();
    ASSERT_NE(room, nullptr);
    CameraManager* cameras = CameraManager::Instance();
    ASSERT_TRUE(cameras && cameras->ViewCamera);
    PlayerInfoManager::SetMoney(10000);

    TapOn(*engine, ui->FindDeep("ShopButton"));
    ASSERT_TRUE(ShopManager::IsOpen());
    EXPECT_TRUE(room->ShopObject->activeSelf());
    // The room and the game's view camera take turns: one is on while the other is off, and
    // leaving the shop must swap them back.
    EXPECT_FALSE(cameras->ViewCamera->sceneObject()->activeSelf());
    ASSERT_NE(shop->ActiveCategory.Get(), nullptr);

    sky::SceneObject* weapons = shop->Links.Categories->FindChild("Weapons");
    TapOn(*engine, weapons);
    // Has to hold before the next tap, which searches the container of whichever category is
    // active.
    ASSERT_EQ(shop->ActiveCategory.Get(), weapons->GetComponent<ShopCategory>());
    TapOn(*engine, shop->ActiveCategory->Container->FindDeep("Glock"));
    ShopItem* selection = shop->CurrentSelectedItem.Get();
    ASSERT_NE(selection, nullptr);
    // Taken from the selection and not from the registry, so the id check shows that the tap chose
    // the right item.
    GameItem* glock = selection->GameItem.Get();
    EXPECT_EQ(glock->ID, content::ItemIds::Glock);
    EXPECT_NE(room->currentPreviewObject.Get(), nullptr); // in the dummy's hand
    EXPECT_TRUE(shop->Links.BuySelectedItemButton->sceneObject()->activeSelf());

    TapOn(*engine, shop->Links.BuySelectedItemButton->sceneObject());
    EXPECT_EQ(PlayerInfoManager::Money(), 10000 - ShopManager::Charge(glock));
    EXPECT_TRUE(ShopManager::BoughtAlredy(glock));
    // Reads the ids back from the profile instead of asking the shop, which shows that the
    // purchase was stored and not just remembered.
    const auto keys = BaseProfile::ResolveArray<int32_t>(ShopManager::BIKeysArrayName);
    ASSERT_TRUE(keys);
    EXPECT_NE(std::find(keys->begin(), keys->end(), glock->ID), keys->end());
    // Its rounds are offered next to it now.
    EXPECT_TRUE(shop->Links.BuySelectedItemAmmoButton->sceneObject()->activeSelf());

    TapOn(*engine, ui->FindDeep("ExitShopButton"));
    EXPECT_FALSE(ShopManager::IsOpen());
    EXPECT_FALSE(room->ShopObject->activeSelf());
    EXPECT_TRUE(cameras->ViewCamera->sceneObject()->activeSelf());
    EXPECT_EQ(Errors(), 0);
}

} // namespace
