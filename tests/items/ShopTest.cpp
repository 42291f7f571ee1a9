// Owned amounts, purchases and giving: prices after the day's sale, charges, panels, events, the one-time
// rule, availability, and the stored tables across a restart and a new game.

#include "ItemsFixture.h"

#include "items/ExtendedExchangeController.h"
#include "items/GameItemAbility.h"
#include "items/GameItemPowerUp.h"

namespace itemstest {
namespace {

using ShopTest = ItemsTest;

// Today's sales as a previous run of the same day stored them.
void StoreTodaysSales(const SalesTable& table, int64_t midnight) {
    // The table and its date go under separate keys. Callers store both before StartShop, so the
    // table and today's date are in place by the time the shop starts.
    BaseProfile::StoreValue(table, SalesManager::currentSalesKey);
    BaseProfile::StoreValue(midnight, SalesManager::lastSalesUpdateKey);
}

// SalePrice keeps the fraction: the int cast cuts it off for the shown price, while Charge rounds
// it, halves going to the even neighbour. 55 at 10% off is 49.5, shown as 49 and charged as 50; 45
// at 10% off is 40.5, shown and charged as 40. 1 at 20% off is 0.8, so it shows as 0 but still
// costs 1.
TEST_F(ShopTest, SalePriceIsShownAndTestedTruncatedAndChargedRoundedHalfToEven) {
    struct Case {
        int price, sale, shown, charged;
    };
    const Case cases[] = {{55, 10, 49, 50}, {45, 10, 40, 40}, {35, 10, 31, 32},
                          {45, 30, 31, 32}, {15, 30, 10, 10}, {100, 30, 70, 70},
                          {25, 20, 20, 20}, {1, 20, 0, 1},    {99, 0, 99, 99}};
    SalesTable table;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Add("Ware" + std::to_string(i), static_cast<int>(i) + 1, cases[i].price);
        // A sale of 0 gets no entry at all, so the last row covers an item missing from the table,
        // which keeps its full price.
        if (cases[i].sale) table.entries.emplace_back(static_cast<int>(i) + 1, cases[i].sale);
    }
    StoreTodaysSales(table, Midnight(15));
    StartShop(2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        GameItem* item = registry->GetItem(static_cast<int>(i) + 1);
        EXPECT_EQ(static_cast<int>(ShopManager::SalePrice(item)), c.shown) << c.price << " at " << c.sale;
        EXPECT_EQ(ShopManager::Charge(item), c.charged) << c.price << " at " << c.sale;
        // Affordability goes by the shown price, not the charge. Exactly 49 is enough for the 55
        // item although 50 will be charged, and 48 is not.
        PlayerInfoManager::SetMoney(c.shown);
        EXPECT_TRUE(ShopManager::EnoughMoneyToBuyItem(item));
        // A shown price of 0 has no smaller balance to try, so the refusal half is skipped for it.
        if (c.shown > 0) {
            PlayerInfoManager::SetMoney(c.shown - 1);
            EXPECT_FALSE(ShopManager::EnoughMoneyToBuyItem(item));
        }
    }
}

// The balance of 49 passes the test against the shown price, yet the charge is 50. The balance
// stops at 0 instead of going to -1, while the spending total records the full charge as a
// negative number.
TEST_F(ShopTest, PurchaseAtTheShownPriceChargesTheRoundedOneClampedAndRaisesBothEventsInOrder) {
    auto* jacket = Add("Jacket", 1, 55);
    StoreTodaysSales({{{1, 10}}}, Midnight(15));
    StartShop(2);
    PlayerInfoManager::SetMoney(49);

    EXPECT_TRUE(shop->Buy(jacket));
    EXPECT_EQ(PlayerInfoManager::Money(), 0);
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), -50);
    EXPECT_EQ(ShopManager::GetBIValue(1, false), 1);
    EXPECT_EQ(jacket->buys, 1);
    // Comparing the whole list fixes the order and also rules out a further event or a repeated
    // one.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"GetShopEvent", "BuyItemEvent Jacket"}));
}

// Ownership is kept in two tables keyed by item ID, one for money items and one for gem items, and
// the gemPrice flag decides which of them counts. The last argument of GetBIValue picks the table:
// true for gems, false for money.
TEST_F(ShopTest, GemPurchaseSpendsGemsOnlyAndOwnsThroughTheGemTableAlone) {
    auto* crystal = Add("Crystal", 5, 30);
    crystal->ShopVariables.gemPrice = true;
    StartShop();
    ShopManager::SetBIValue(5, 1); // the money table holding the same ID means nothing for it
    EXPECT_FALSE(ShopManager::BoughtAlredy(crystal));
    PlayerInfoManager::SetGems(40);
    PlayerInfoManager::SetMoney(1000);

    EXPECT_TRUE(shop->Buy(crystal));
    EXPECT_EQ(PlayerInfoManager::Gems(), 10);
    EXPECT_EQ(PlayerInfoManager::Money(), 1000);
    // The spending total follows money alone, so 30 spent gems leave it at 0.
    EXPECT_EQ(PlayerInfoManager::TotalSpentMoney(), 0);
    EXPECT_TRUE(ShopManager::BoughtAlredy(crystal));
    EXPECT_EQ(ShopManager::GetBIValue(5, true), 1);
    // This is the entry planted above. Still being 1 shows that the gem purchase did not add to
    // the money table.
    EXPECT_EQ(ShopManager::GetBIValue(5, false), 1);
}

// A purchase that can't be paid for returns false, leaves balance, ownership and events alone, and
// opens the panel for the missing currency. The money panel also holds on to the purchase, so that
// its exchange event can complete it.
TEST_F(ShopTest, ShortOfMoneyOrGemsChargesNothingAndOpensThePanelThatRetries) {
    auto* bike = Add("Bike", 1, 500);
    auto* crystal = Add("Crystal", 2, 30);
    crystal->ShopVariables.gemPrice = true;
    auto* gemsPanel = sky::SceneObject::Create("BuyGemsPanel");
    // Both panels start hidden, so finding them active later proves that the failed purchases
    // opened them.
    gemsPanel->SetActive(false);
    auto* moneyObject = sky::SceneObject::Create("BuyMoneyPanel");
    moneyObject->SetActive(false);
    auto* moneyPanel = moneyObject->AddComponent<ExtendedExchangeController>();
    StartShop();
    shop->BuyGemsPanel = gemsPanel;
    shop->BuyMoneyPanel = moneyPanel;
    PlayerInfoManager::SetMoney(120);

    EXPECT_FALSE(shop->Buy(bike));
    EXPECT_FALSE(shop->Buy(crystal));
    EXPECT_TRUE(gemsPanel->activeSelf());
    EXPECT_TRUE(moneyObject->activeSelf());
    // The panel is told the shortfall, not the price: 500 - 120 = 380.
    EXPECT_EQ(moneyPanel->m_targetCost, 380);
    EXPECT_EQ(PlayerInfoManager::Money(), 120);
    EXPECT_FALSE(ShopManager::BoughtAlredy(bike));
    EXPECT_TRUE(events.seen.empty());

    PlayerInfoManager::SetMoney(600); // the exchange brought the money
    // The exchange event alone repeats the bike purchase, with no second Buy call here. 600 - 500
    // leaves the 100 checked below.
    moneyPanel->DoOnExchangeEvent();
    EXPECT_TRUE(ShopManager::BoughtAlredy(bike));
    EXPECT_EQ(PlayerInfoManager::Money(), 100);

    // A null item is refused with a logged error, and the call still returns normally.
    EXPECT_FALSE(shop->Buy(nullptr));
    EXPECT_TRUE(log->Contains(sky::LogLevel::Error, "ShopManager: Buy fail!"));
}

// Giving an owned one-time item again changes neither the amount nor the buys counter, and buying
// it again is refused before anything is charged. Items without a maximum gain a full stack with
// each delivery.
TEST_F(ShopTest, OneTimeItemIsGivenOnceAndNeverChargedAgain) {
    auto* hat = Add("Hat", 1, 100);
    auto* ammo = Add("Shells", 2, 10);
    // A maximum of 0 means no limit, which is what sets the shells apart from the one-time hat.
    ammo->ShopVariables.MaxAmount = 0;
    ammo->ShopVariables.PerStackAmount = 8;
    StartShop();
    PlayerInfoManager::SetMoney(1000);

    ASSERT_TRUE(shop->Buy(hat));
    // Kept as the raw stored text, so the comparison after the refused purchase also covers what
    // was saved, not just the amounts in memory.
    const std::string stored = sky::Prefs::GetString("v1_3_BoughtItemsValues0");
    shop->Give(hat, false);
    EXPECT_EQ(ShopManager::GetBIValue(1, false), 1);
    EXPECT_EQ(hat->buys, 1);

    // The shop never offers it again; a stray purchase is refused without a charge or an event.
    events.seen.clear();
    EXPECT_FALSE(shop->Buy(hat));
    EXPECT_EQ(PlayerInfoManager::Money(), 900);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(hat->buys, 1);
    EXPECT_TRUE(log->Contains(sky::LogLevel::Warning, "ShopManager: Hat can't be bought again"));
    EXPECT_EQ(sky::Prefs::GetString("v1_3_BoughtItemsValues0"), stored);

    // Stacks add up, also past a maximum when given rather than bought.
    shop->Give(ammo, false);
    shop->Give(ammo, false);
    // Amounts count pieces and buys counts deliveries: two stacks of 8 make 16 pieces but only 2
    // buys.
    EXPECT_EQ(ShopManager::GetBIValue(2, false), 16);
    EXPECT_EQ(ammo->buys, 2);
}

// For an owned item the stack limit decides, for one not owned the level and VIP requirements do,
// and the item's own refusal overrides an otherwise free purchase. Equipping needs ownership, the
// item's consent and no InstantEquip.
TEST_F(ShopTest, AvailabilityForBuyAndEquip) {
    StartShop();
    // The row asking for level 3 and VIP 1 matches the player exactly and is available, so the
    // requirements are inclusive.
    PlayerInfoManager::SetLevel(3);
    PlayerInfoManager::SetVipLevel(1);
    struct Case {
        const char* what;
        int maxAmount, perStack, owned; // owned < 0: not owned
        int level, vip;
        bool buyable;
        bool available;
    };
    // An owned, capped item stays available while the owned amount plus one stack is below the
    // maximum; reaching it is already too much. 3 + 1 is below 5, but 4 + 1 is not, and neither is
    // 6 + 4 below 10. The "level too low" row that is owned stays available because the
    // requirements matter only before the first purchase.
    const Case cases[] = {
        {"capped, 3 of 5", 5, 1, 3, 1, 0, true, true},
        {"capped, 4 of 5", 5, 1, 4, 1, 0, true, false},
        {"capped by the stack", 10, 4, 6, 1, 0, true, false},
        {"unlimited", 0, 1, 99, 1, 0, true, true},
        {"one-time owned", 1, 1, 1, 1, 0, true, false},
        {"one-time owned at 0", 1, 1, 0, 1, 0, true, false},
        {"not owned, level too low", 1, 1, -1, 4, 0, true, false},
        {"not owned, VIP too low", 1, 1, -1, 1, 2, true, false},
        {"not owned, requirements met", 1, 1, -1, 3, 1, true, true},
        {"owned, level too low", 5, 1, 1, 9, 5, true, true},
        {"item refuses", 0, 1, 1, 1, 0, false, false},
    };
    // IDs run from 101 upwards, clear of the 1 and 2 used for the equip checks further down.
    int id = 100;
    for (const Case& c : cases) {
        auto* item = Add(c.what, ++id);
        item->ShopVariables.MaxAmount = c.maxAmount;
        item->ShopVariables.PerStackAmount = c.perStack;
        item->ShopVariables.playerLvl = c.level;
        item->ShopVariables.VipLvl = c.vip;
        item->buyable = c.buyable;
        // An amount of 0 is still written, because an entry holding 0 counts as owned while a
        // missing entry does not. The "one-time owned at 0" row depends on that difference.
        if (c.owned >= 0) ShopManager::SetBIValue(id, c.owned);
        EXPECT_EQ(ShopManager::ItemAvailableForBuy(item), c.available) << c.what;
    }

    auto* owned = Add("Owned", 1);
    ShopManager::SetBIValue(1, 1);
    EXPECT_TRUE(ShopManager::ItemAvailableForEquip(owned));
    owned->equipable = false;
    EXPECT_FALSE(ShopManager::ItemAvailableForEquip(owned));
    owned->equipable = true;
    // Everything else would allow equipping here, so the refusal comes from InstantEquip alone.
    owned->ShopVariables.InstantEquip = true;
    EXPECT_FALSE(ShopManager::ItemAvailableForEquip(owned));
    EXPECT_FALSE(ShopManager::ItemAvailableForEquip(Add("NotOwned", 2)));
}

TEST_F(ShopTest, StoredTablesComeBackAfterARestartAndANewGameForgetsThem) {
    // Run once before and once after the restart. The IDs must be the same both times, since the
    // stored tables refer to items by ID only.
    auto build = [this] {
        Add("Rope", 104);
        Add("Crystal", 7)->ShopVariables.gemPrice = true;
        auto* shells = Add("Shells", 9);
        shells->ShopVariables.MaxAmount = 0;
        shells->ShopVariables.PerStackAmount = 12;
        StartShop();
    };
    build();
    shop->Give(registry->GetItem(104), false);
    shop->Give(registry->GetItem(9), false);
    shop->Give(registry->GetItem(9), false);
    shop->Give(registry->GetItem(7), false);
    // Keys and values are stored as parallel numbered entries plus a length. The rope takes index
    // 0 and the shells index 1; the second gift of shells adds to index 1, giving 2 x 12 = 24, so
    // the length stays 2.
    EXPECT_EQ(sky::Prefs::GetString("v1_3_BoughtItemsKeysLength"),
              R"({"$content":2,"$type":"System.Int32"})");
    EXPECT_EQ(sky::Prefs::GetString("v1_3_BoughtItemsKeys1"), R"({"$content":9,"$type":"System.Int32"})");
    EXPECT_EQ(sky::Prefs::GetString("v1_3_BoughtItemsValues1"), R"({"$content":24,"$type":"System.Int32"})");
    // Gem items are numbered on their own under a separate prefix, so the crystal starts again at
    // index 0.
    EXPECT_EQ(sky::Prefs::GetString("v1_3_GemsBoughtItemsKeys0"), R"({"$content":7,"$type":"System.Int32"})");

    Restart();
    // Read before the shop starts (the ammunition reserves do this), then by the shop itself.
    EXPECT_EQ(ShopManager::GetBIValue(9, false), 24);
    build();
    EXPECT_EQ(ShopManager::BoughtItemsCoins(), (ShopManager::Amounts{{104, 1}, {9, 24}}));
    EXPECT_EQ(ShopManager::BoughtItemsGems(), (ShopManager::Amounts{{7, 1}}));

    BaseProfile::ClearBaseProfileWithoutSystemSettings();
    EXPECT_TRUE(sky::Prefs::HasKey("v1_3_BoughtItemsValues0")); // the values stay, unread without keys
    // Loading again rebuilds both tables from storage. With the keys gone there is nothing to walk
    // through, so leftover values can't bring ownership back.
    ShopManager::LoadBI();
    EXPECT_TRUE(ShopManager::BoughtItemsCoins().empty());
    EXPECT_TRUE(ShopManager::BoughtItemsGems().empty());
}

// An InstantEquip item takes effect as it is given. Giving the pack therefore records the pack,
// hands over the rope and the cash, and the cash in turn pays out its 5000.
TEST_F(ShopTest, GivingPutsOnWhatIsDueAndPacksGiveTheirContents) {
    auto* cash = Add<GameItemBonus>("Cash", 1);
    cash->Type = ItemsTypes::Money;
    cash->BonusType = BonusTypes::Money;
    cash->BonusValue = 5000;
    cash->ShopVariables.InstantEquip = true;
    cash->ShopVariables.MaxAmount = 0;
    auto* vip = Add<GameItemBonus>("Vip2", 2);
    vip->BonusValue = 2;
    vip->ShopVariables.InstantEquip = true;
    auto* rope = Add<GameItemRope>("Rope", 3);
    rope->Type = ItemsTypes::Ability;
    auto* pack = Add<GameItemPack>("Pack", 4);
    pack->Type = ItemsTypes::Pack;
    pack->ShopVariables.InstantEquip = true;
    pack->PackedItems = {rope, cash};
    StartShop();

    shop->Give(pack, false);
    EXPECT_TRUE(ShopManager::BoughtAlredy(pack));
    EXPECT_TRUE(ShopManager::BoughtAlredy(rope));
    // The cash leaves an owned amount of 1 behind as well as the money it paid out.
    EXPECT_EQ(ShopManager::GetBIValue(1, false), 1);
    EXPECT_EQ(PlayerInfoManager::Money(), 5000);

    PlayerInfoManager::SetVipLevel(3);
    shop->Give(vip, false);
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 3); // a bonus never lowers the level
    PlayerInfoManager::SetVipLevel(1);
    // The bonus is applied again on equipping: from level 1 it now raises the player to 2, where
    // it had left level 3 alone.
    shop->Equip(vip, true);
    EXPECT_EQ(PlayerInfoManager::VipLevel(), 2);
}

// Equipping an idle power-up starts it and equipping a running one stops it. Stopping removes it
// from the running list and stores the cooldown start and the remaining duration under keys ending
// in the item ID.
TEST_F(ShopTest, PowerUpTogglesThroughEquippingAndAStopStartsItsCooldown) {
    auto* boost = Add<GameItemPowerUp>("Boost", 42);
    boost->Type = ItemsTypes::PowerUp;
    StartShop();
    boost->RemainingDuration = 33;

    shop->Equip(boost, true);
    EXPECT_TRUE(boost->isActive);
    boost->Activate(); // already running: listed once
    ASSERT_EQ(StuffManager::ActivePowerUps.size(), 1u);
    EXPECT_EQ(StuffManager::ActivePowerUps[0].Get(), boost);

    shop->Equip(boost, true); // equip-only never holds a power-up on
    EXPECT_FALSE(boost->isActive);
    EXPECT_TRUE(StuffManager::ActivePowerUps.empty());
    // The exact match needs a clock that doesn't move between the stop and this check.
    EXPECT_EQ(boost->cdStartTime, TimeManager::Now());
    EXPECT_EQ(BaseProfile::GetValue<int64_t>("cdStart42"), TimeManager::Now());
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("duration42"), 33);
    // Changed only to make a second store visible: if Deactivate wrote again, the stored 33 would
    // become 10.
    boost->RemainingDuration = 10;
    boost->Deactivate(); // stopped already: nothing stored again
    EXPECT_EQ(BaseProfile::GetValue<int32_t>("duration42"), 33);

    // Started once more so that the list isn't empty when the restart has to clear it.
    shop->Equip(registry->GetItem(42), true);
    Restart(); // the running list goes with its scene
    EXPECT_TRUE(StuffManager::ActivePowerUps.empty());
}

} // namespace
} // namespace itemstest
