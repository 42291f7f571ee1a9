// The daily sales: what may be drawn, the stored draw of the day, the next day's draw and the labels.

#include "ItemsFixture.h"

#include "platform/core/Random.h"

#include <set>

namespace itemstest {
namespace {

class SalesTest : public ItemsTest {
protected:
    // A header first (never drawn), then wares and things that may never go on sale.
    void Catalogue() {
        auto* header = Add("Header", 1, 500);
        header->ShopVariables.isDivision = true;
        for (int i = 0; i < 6; ++i)
            Add("Ware" + std::to_string(i), 10 + i, 100 * (i + 1));
        Add("Free", 20, 0);
        Add("Hidden", 21)->ShopVariables.HideInShop = true;
        Add("Section", 22)->ShopVariables.isDivision = true;
        Add("Owned", 23);
        ShopManager::SetBIValue(23, 1);
    }
    static std::set<int> SaleIds() {
        std::set<int> ids;
        for (auto& [id, value] : SalesManager::CurrentSales().entries)
            ids.insert(id);
        return ids;
    }
};

TEST_F(SalesTest, ANewDayPutsTwoDifferentSaleableWaresOnSaleAndTheSameDayBringsThemBack) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Restart();
        sky::Prefs::DeleteAll();
        sky::Random::InitState(seed);
        Catalogue();
        StartShop(2);

        const auto& sales = SalesManager::CurrentSales().entries;
        ASSERT_EQ(sales.size(), 2u) << "seed " << seed;
        EXPECT_NE(sales[0].first, sales[1].first);
        for (auto& [id, value] : sales) {
            EXPECT_GE(id, 10) << "seed " << seed;
            EXPECT_LE(id, 15) << "seed " << seed;
            EXPECT_TRUE(value == 10 || value == 20 || value == 30) << value;
            EXPECT_EQ(SalesManager::GetSale(id), static_cast<float>(value));
        }
    }
    const SalesTable drawn = SalesManager::CurrentSales();
    EXPECT_EQ(BaseProfile::GetValue<int64_t>(SalesManager::lastSalesUpdateKey), Midnight(15));
    EXPECT_EQ(BaseProfile::GetValue<SalesTable>(SalesManager::currentSalesKey), drawn);

    // Later the same day, after a restart and with a different random state.
    sky::Random::InitState(99);
    SetToday(15);
    Restart();
    Catalogue();
    StartShop(2);
    EXPECT_EQ(SalesManager::CurrentSales(), drawn);
    EXPECT_EQ(SalesManager::GetSale(1), 0.0f);

    // The next day draws again and remembers that day.
    SetToday(16);
    Restart();
    Catalogue();
    ShopManager::SetBIValue(drawn.entries[0].first, 1); // bought yesterday: no longer saleable
    StartShop(2);
    EXPECT_EQ(SalesManager::CurrentSales().entries.size(), 2u);
    EXPECT_FALSE(SaleIds().contains(drawn.entries[0].first));
    EXPECT_EQ(sales->lastSalesUpdateTime, Midnight(16));
}

TEST_F(SalesTest, FirstRunStoresTodayYetStillDraws) {
    Catalogue();
    StartShop(2);
    EXPECT_EQ(SalesManager::CurrentSales().entries.size(), 2u);
    EXPECT_EQ(BaseProfile::GetValue<int64_t>(SalesManager::lastSalesUpdateKey), Midnight(15));
}

TEST_F(SalesTest, NothingToDrawEndsWithNoSales) {
    // Everything but the header owned: the draw gives up after its limit.
    Catalogue();
    for (int id = 10; id <= 15; ++id)
        ShopManager::SetBIValue(id, 1);
    StartShop(2);
    EXPECT_TRUE(SalesManager::CurrentSales().entries.empty());

    // A registry of one (or none) has nothing to draw from but its never-drawn first item.
    SetToday(16);
    Restart();
    Add("Only", 1, 100);
    StartShop(2);
    EXPECT_TRUE(SalesManager::CurrentSales().entries.empty());
    EXPECT_EQ(sales->lastSalesUpdateTime, Midnight(16));
    SetToday(17);
    Restart();
    StartShop(2);
    EXPECT_TRUE(SalesManager::CurrentSales().entries.empty());
}

TEST_F(SalesTest, SaleLabels) {
    SalesTable table{{{10, 10}, {11, 20}, {12, 30}, {13, 15}}};
    BaseProfile::StoreValue(table, SalesManager::currentSalesKey);
    BaseProfile::StoreValue(Midnight(15), SalesManager::lastSalesUpdateKey);
    StartShop(2);
    struct Case {
        int id, sale;
        const char* label;
    };
    for (const Case& c : {Case{10, 10, "-10%"}, Case{11, 20, "-20%"}, Case{12, 30, "-30%"}, Case{13, 15, ""},
                          Case{14, 0, ""}}) {
        std::string text = "stale";
        EXPECT_EQ(sales->GetSale(c.id, text), c.sale);
        EXPECT_EQ(text, c.label) << c.id;
    }
    sales->SalesText = {"-10%"}; // fewer labels than discounts
    std::string text;
    EXPECT_EQ(sales->GetSale(12, text), 30);
    EXPECT_EQ(text, "");
}

TEST_F(SalesTest, UnreadableStoredSalesReadAsNone) {
    sky::Prefs::SetString(
        "v1_3_CurrentSales",
        R"({"x":10,"$type":"System.Collections.Generic.Dictionary`2[[System.Int32],[System.Int32]]"})");
    BaseProfile::StoreValue(Midnight(15), SalesManager::lastSalesUpdateKey);
    Catalogue();
    StartShop(2);
    EXPECT_TRUE(SalesManager::CurrentSales().entries.empty());
}

} // namespace
} // namespace itemstest
