// The catalogue and the shop's economy as the game scene holds them: a purchase reaches the stored amounts
// and a new game started from the menu forgets them.

#include "GameSceneFixture.h"

#include "character/PlayerInfoManager.h"
#include "content/items/ItemCatalogue.h"
#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "items/SalesManager.h"
#include "items/ShopManager.h"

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
