/*
 * Keeps one table of discounts per local day and answers lookups from it. Init loads the day of
 * the last draw, and UpdateSales then either draws a new table and stores it with today's date, or
 * reads the stored one back. Both GetSale overloads only search the shared static table, so they
 * report no sale until UpdateSales has filled it. The codec turns the table into a JSON object
 * keyed by item ID and back again.
 */
#include "items/SalesManager.h"

#include "foundation/BaseProfile.h"
#include "foundation/SceneLookup.h"
#include "foundation/TimeManager.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/ShopManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <charconv>

namespace {

// Upper bound on tries, since a draw that hits an unsaleable or already drawn item is simply
// repeated. Without it, a shop with fewer saleable wares than SalesCount would loop forever.
constexpr int MaxDraws = 10000;

// Whether the item may go on sale today.
bool Saleable(const GameItem* item) {
    if (!item) return false;
    const ShopVariables& v = item->ShopVariables;
    return !v.isDivision && !v.HideInShop && v.price > 0 && !ShopManager::BoughtAlredy(item);
}

} // namespace

const int32_t* SalesTable::Find(int32_t id) const {
    for (auto& [k, v] : entries)
        if (k == id) return &v;
    return nullptr;
}

namespace serialization {

sky::Json Codec<SalesTable>::Write(const SalesTable& t) {
    sky::Json j = sky::Json::MakeObject();
    for (auto& [k, v] : t.entries)
        j.Add(std::to_string(k), sky::Json(static_cast<int64_t>(v)));
    j.Add("$type", Name());
    return j;
}

SalesTable Codec<SalesTable>::Read(const sky::Json& j, ReadContext& ctx) {
    if (j.IsNull()) return {};
    if (!j.IsObject()) throw DeserializeError("expected an object of " + Name());
    SalesTable t;
    for (auto& [k, v] : j.AsObject()) {
        // Metadata keys sit beside the item IDs and must be skipped before the number parse, which
        // would reject them.
        if (k == "$type" || k == "$id") continue;
        int32_t id = 0;
        auto r = std::from_chars(k.data(), k.data() + k.size(), id);
        // The end pointer is checked too, because from_chars accepts a numeric prefix: "12a"
        // yields 12 but stops at the "a". An ID too large for int32_t is caught by the error code.
        if (r.ec != std::errc() || r.ptr != k.data() + k.size())
            throw DeserializeError("'" + k + "' is no item ID");
        // The first of two equal IDs wins; "7" and "07" are different keys but both parse to 7.
        if (!t.Find(id)) t.entries.emplace_back(id, Codec<int32_t>::Read(v, ctx));
    }
    return t;
}

} // namespace serialization

SalesManager* SalesManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void SalesManager::Init() {
    if (inited) return;
    lastSalesUpdateTime = BaseProfile::ResolveValue<int64_t>(lastSalesUpdateKey, 0);
    // The field stays 0, so the very first run draws.
    if (lastSalesUpdateTime == 0)
        BaseProfile::StoreValue(TimeManager::TodayLocalMidnight(), lastSalesUpdateKey);
    UpdateSales();
    inited = true;
}

void SalesManager::UpdateSales() {
    if (TimeManager::AnotherDay(lastSalesUpdateTime)) {
        currentSales = {};
        ItemsManager* registry = ItemsManager::Instance();
        const ItemsManager::ItemTable empty;
        const ItemsManager::ItemTable& items = registry ? registry->Items() : empty;
        const int n = static_cast<int>(items.size());
        int remaining = SalesCount;
        // The first registered item is never drawn; with fewer than two there is nothing to draw from.
        for (int draws = 0; n >= 2 && remaining > 0 && draws < MaxDraws && !SalesValues.empty(); ++draws) {
            // The index relies on Range leaving out its upper bound: with n = 5 it must give 1 to
            // 4.
            const GameItem* item = items[static_cast<size_t>(sky::Random::Range(1, n))].second.Get();
            // A rejected item uses up a draw but not a sale, so remaining goes down only for an
            // entry really added.
            if (!Saleable(item) || currentSales.Find(item->ID)) continue;
            const int value =
                SalesValues[static_cast<size_t>(sky::Random::Range(0, static_cast<int>(SalesValues.size())))];
            currentSales.entries.emplace_back(item->ID, value);
            --remaining;
        }
        // Stored even when the draw found fewer than SalesCount items or none; the day still
        // counts as drawn, and later calls that day read this table back.
        BaseProfile::StoreValue(currentSales, currentSalesKey);
        lastSalesUpdateTime = TimeManager::TodayLocalMidnight();
        BaseProfile::StoreValue(lastSalesUpdateTime, lastSalesUpdateKey);
    } else {
        currentSales = BaseProfile::ResolveValue<SalesTable>(currentSalesKey, SalesTable{});
    }
    if (DebugLog) {
        ItemsManager* registry = ItemsManager::Instance();
        for (auto& [id, value] : currentSales.entries) {
            const GameItem* item = registry ? registry->GetItem(id) : nullptr;
            sky::Log::Info(std::to_string(value) + " sale for item " +
                           (item ? item->ShopVariables.Name : ""));
        }
    }
}

float SalesManager::GetSale(int itemID) {
    const int32_t* sale = currentSales.Find(itemID);
    return sale ? static_cast<float>(*sale) : 0.0f;
}

int SalesManager::GetSale(int itemID, std::string& saleText) const {
    const int32_t* found = currentSales.Find(itemID);
    const int sale = found ? *found : 0;
    // Position of the label in SalesText, or -1 for a discount without one; the size check below
    // also covers a list with fewer than three labels.
    const int label = sale == 10 ? 0 : sale == 20 ? 1 : sale == 30 ? 2 : -1;
    saleText = label >= 0 && static_cast<size_t>(label) < SalesText.size()
                   ? SalesText[static_cast<size_t>(label)]
                   : "";
    return sale;
}
