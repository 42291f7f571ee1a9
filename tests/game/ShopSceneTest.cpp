// The catalogue and the shop's economy as the game scene holds them: a purchase reaches the stored amounts
// and a new game started from the menu forgets them.

#include "GameSceneFixture.h"

#include "character/PlayerInfoManager.h"
#include "character/PlayerManager.h"
#include "content/items/ItemCatalogue.h"
#include "frontend/UIGame.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"
#include "items/ItemsManager.h"
#include "items/PowerUpTimeStatusPanel.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"
#include "items/StuffHelper.h"
#include "items/StuffManager.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Graphic.h"

#include <gtest/gtest.h>

namespace {

TEST_F(GameSceneTest, APurchaseIsStoredAndANewGameForgetsIt) {
    ItemsManager* registry = ItemsManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(shop, nullptr);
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

    PlayerInfoManager::SetMoney(10000);
    ASSERT_TRUE(shop->Buy(rope));
    EXPECT_EQ(PlayerInfoManager::Money(), 10000 - ShopManager::Charge(rope));
    EXPECT_TRUE(sky::Prefs::HasKey("v1_3_BoughtItemsKeys0"));
    EXPECT_EQ(Errors(), 0);

    engine->LoadScene("Menu");
    ASSERT_TRUE(RunUntil("Menu"));
    NewGame();
    engine->Frame(kFrame);
    EXPECT_FALSE(ShopManager::BoughtAlredy(content::ItemIds::Rope));
    EXPECT_TRUE(ShopManager::BoughtItemsCoins().empty());
}

} // namespace

namespace {

bool Shown(const char* path) {
    sky::SceneObject* ui = sky::FindObjectOfType<Game::UI::UIGame>()->sceneObject()->root();
    sky::SceneObject* o = ui->FindDeep(path);
    return o && o->activeInHierarchy();
}

TEST_F(GameSceneTest, TheHeroWearsWhatHeBuysAndTheSuperSuitLendsItsBodyWithATimer) {
    ItemsManager* registry = ItemsManager::Instance();
    ShopManager* shop = ShopManager::Instance();
    StuffManager* stuff = StuffManager::Instance();
    PlayerManager* players = PlayerManager::Find();
    ASSERT_TRUE(registry && shop && stuff && players);
    // No power is equipped yet: their buttons are hidden.
    for (const char* button : {"Fly", "ShootRope", "SuperKick"})
        EXPECT_FALSE(Shown(button)) << button;
    PlayerInfoManager::SetMoney(100000);
    PlayerInfoManager::SetGems(1000);

    GameItem* jacket = registry->GetItem(content::ItemIds::LeatherJacket);
    ASSERT_TRUE(shop->Buy(jacket));
    StuffHelper* rig = players->DefaultStuffHelper();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->SlotRenderers.BodyRenderer->sharedMesh(), static_cast<GameItemClothes*>(jacket)->SkinMesh);
    EXPECT_FALSE(rig->SlotRenderers.ArmsRenderer->sceneObject()->activeSelf());

    auto* rope = dynamic_cast<GameItemAbility*>(registry->GetItem(content::ItemIds::Rope));
    ASSERT_TRUE(shop->Buy(rope));
    stuff->EquipAbility(rope, 0); // the slot the player picks in the dialog
    EXPECT_TRUE(Shown("ShootRope"));

    auto* suit = dynamic_cast<GameItemPowerUp*>(registry->GetItem(content::ItemIds::SuperSuit));
    ASSERT_NE(suit, nullptr);
    ASSERT_TRUE(shop->Buy(suit));
    ASSERT_TRUE(ShopManager::ItemAvailableForEquip(suit));
    shop->Equip(suit, false);
    EXPECT_FALSE(players->PlayerIsDefault());
    Seconds(2.1f);
    auto* timers = sky::FindObjectOfType<PowerUpTimeStatusPanel>();
    ASSERT_NE(timers, nullptr);
    ASSERT_EQ(timers->TrackedPowerUps().size(), 1u);
    EXPECT_EQ(timers->StatusOf(suit)->TimerText->text, "1m");
    // The shop screen open holds the running time.
    shop->Enable();
    EXPECT_TRUE(suit->Paused);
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

} // namespace
