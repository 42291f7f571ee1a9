/*
 * Keeps the owned amounts in two static tables, one per currency, and builds buying, giving and
 * equipping on top of them. A purchase starts in Buy, which checks the owned limit and the
 * balance, takes the payment and raises the events, then passes to Give, which adds a stack,
 * equips when due and saves. Because the tables are static, ownership can be asked without a
 * manager; until Init has marked one as initialised, EnsureLoaded rereads them from the profile,
 * so a change has to be saved before the next query. The dialog and offer panels are shown and
 * hidden here too.
 */
#include "items/ShopManager.h"

#include "character/PlayerInfoManager.h"
#include "foundation/BaseProfile.h"
#include "foundation/SceneLookup.h"
#include "items/ExtendedExchangeController.h"
#include "items/GameItem.h"
#include "items/ItemsManager.h"
#include "items/PlayerAbilityManager.h"
#include "items/SalesManager.h"
#include "items/ShopElements.h"
#include "items/ShopInfoPanels.h"
#include "items/SlotDialogs.h"
#include "items/StuffManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "quests/GameEventManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Linear search by ID. LoadAmounts copies stored keys without merging them, so if an ID occurs
// twice the first entry is the one read and changed.
ShopManager::Amounts::iterator FindAmount(ShopManager::Amounts& amounts, int id) {
    return std::find_if(amounts.begin(), amounts.end(), [id](const auto& e) { return e.first == id; });
}

} // namespace

ShopManager* ShopManager::Instance() {
    return RegisteredOrFirstFound(instance);
}

void ShopManager::Init() {
    if (inited) return;
    // Registered before the other subsystems start, so that code they call can already reach this
    // manager.
    instance.Register(this);
    // A shop built without the content's scenes (a bare test scene) has no room to show.
    if (sky::Engine::HasScene(ShopRoomScene)) StartRoutine(LoadShopRoom());
    if (ItemsManager* items = ItemsManager::Instance()) items->Init();
    if (StuffManager* stuff = StuffManager::Instance()) stuff->Init();
    PlayerAbilityManager::LoadAbilities();
    PlayerAbilityManager::EnableEbilities();
    if (Game::Shop::ShopInfoPanelManager* info = Links.InfoPanelManager.Get()) info->Init();
    LoadBI();
    if (SalesManager* sales = SalesManager::Instance()) sales->Init();
    // Set only after LoadBI: from here on EnsureLoaded no longer reads the profile and the tables
    // in memory are what counts.
    inited = true;
    FillShopStuffDictionary();
}

// Looks only at the registered manager and doesn't search the scene; with no manager or no
// Categories object the shop counts as closed.
bool ShopManager::IsOpen() {
    const ShopManager* shop = instance.Get();
    const sky::SceneObject* categories = shop ? shop->Links.Categories.Get() : nullptr;
    return categories && categories->activeInHierarchy();
}

void ShopManager::OpenDialogPanel(GameItem* item) {
    if (!item) return;
    for (const auto& entry : Links.DialogPanelPrefabs) {
        ShopDialogPanel* dialog = entry.Get();
        if (!dialog) continue;
        const auto& types = dialog->DialogPanelTypes;
        if (std::find(types.begin(), types.end(), item->Type) == types.end()) continue;
        if (sky::SceneObject* placeholder = Links.DialogPanelPlaceholder.Get()) placeholder->SetActive(true);
        // Must be set before UpdateDialogPanel, which fills whichever dialog is current.
        currDialogPanel = dialog;
        dialog->sceneObject()->SetActive(true);
        UpdateDialogPanel(item);
        return;
    }
}

void ShopManager::UpdateDialogPanel(GameItem* item) {
    if (ShopDialogPanel* dialog = currDialogPanel.Get()) dialog->UpdatePanel(item);
}

void ShopManager::ActivateVipPanel(bool value) {
    if (sky::SceneObject* panel = BuyVipPanel.Get()) panel->SetActive(value);
    UpdateInfo();
}

void ShopManager::ActivateLevelPanel(bool value) {
    if (sky::SceneObject* panel = BuyLevelPanel.Get()) panel->SetActive(value);
    UpdateInfo();
}

// Only hides the objects. currDialogPanel stays set, so UpdateDialogPanel still reaches the hidden
// dialog.
void ShopManager::CloseDialogPanel() {
    if (ShopDialogPanel* dialog = currDialogPanel.Get()) dialog->sceneObject()->SetActive(false);
    if (sky::SceneObject* placeholder = Links.DialogPanelPlaceholder.Get()) placeholder->SetActive(false);
}

// Rereads on every call until Init is done. Callers look up their entry after this call, since
// LoadBI replaces both tables and would invalidate an iterator taken earlier.
void ShopManager::EnsureLoaded() {
    ShopManager* shop = instance.Get();
    if (!shop || !shop->inited) LoadBI();
}

int ShopManager::GetBIValue(int ID, bool inGems) {
    EnsureLoaded();
    Amounts& amounts = inGems ? s_gems : s_coins;
    auto it = FindAmount(amounts, ID);
    return it == amounts.end() ? 0 : it->second;
}

bool ShopManager::HasBIValue(int ID, bool inGems) {
    EnsureLoaded();
    Amounts& amounts = inGems ? s_gems : s_coins;
    return FindAmount(amounts, ID) != amounts.end();
}

// Setting 0 keeps the key, so BoughtAlredy still reports the item as owned; DeleteFromBI is what
// ends ownership.
void ShopManager::SetBIValue(int ID, int value) {
    EnsureLoaded();
    auto it = FindAmount(s_coins, ID);
    if (it == s_coins.end())
        s_coins.emplace_back(ID, value);
    else
        it->second = value;
    SaveBI();
}

void ShopManager::DeleteFromBI(int ID, bool fromGems) {
    EnsureLoaded();
    Amounts& amounts = fromGems ? s_gems : s_coins;
    if (auto it = FindAmount(amounts, ID); it != amounts.end()) amounts.erase(it);
    SaveBI();
}

bool ShopManager::BoughtAlredy(const GameItem* item) {
    if (!item) return false;
    EnsureLoaded();
    // Ownership is looked up only in the table of the item's present currency; an entry under the
    // same ID in the other table doesn't count.
    Amounts& amounts = item->ShopVariables.gemPrice ? s_gems : s_coins;
    return FindAmount(amounts, item->ID) != amounts.end();
}

bool ShopManager::BoughtAlredy(int gameItemID) {
    ItemsManager* items = ItemsManager::Instance();
    return BoughtAlredy(items ? items->GetItem(gameItemID) : nullptr);
}

// Pairs the two stored arrays by position. Keys decide the length: keys 5, 8 with the single value
// 3 give 5 → 3 and 8 → 0, so an item whose amount is missing remains owned. Without a key array
// the table is empty.
ShopManager::Amounts ShopManager::LoadAmounts(const char* keys, const char* values) {
    Amounts out;
    const auto k = BaseProfile::ResolveArray<int32_t>(keys);
    if (!k) return out;
    const auto v = BaseProfile::ResolveArray<int32_t>(values);
    for (size_t i = 0; i < k->size(); ++i)
        out.emplace_back((*k)[i], v && i < v->size() ? (*v)[i] : 0);
    return out;
}

void ShopManager::StoreAmounts(const Amounts& amounts, const char* keys, const char* values) {
    std::vector<int32_t> k, v;
    k.reserve(amounts.size());
    v.reserve(amounts.size());
    for (auto& [id, amount] : amounts) {
        k.push_back(id);
        v.push_back(amount);
    }
    BaseProfile::StoreArray(k, keys);
    BaseProfile::StoreArray(v, values);
}

void ShopManager::LoadBI() {
    s_coins = LoadAmounts(BIKeysArrayName, BIValuesArrayName);
    s_gems = LoadAmounts(GemsBoughtItemsKeys, GemsBoughtItemsValues);
}

void ShopManager::SaveBI() {
    StoreAmounts(s_coins, BIKeysArrayName, BIValuesArrayName);
    StoreAmounts(s_gems, GemsBoughtItemsKeys, GemsBoughtItemsValues);
}

void ShopManager::SavePlayerInfo() {
    if (ShowDebug) sky::Log::Info("Saving player info");
    SaveBI();
}

// Clearing the keys is enough to empty a stored table, because LoadAmounts goes by the keys and
// ignores left-over values.
void ShopManager::ClearBI(bool coinsOnly) {
    BaseProfile::ClearArray(BoughtItemsKeys);
    if (!coinsOnly) BaseProfile::ClearArray(GemsBoughtItemsKeys);
}

// The item must not be null. With price 25 and a sale of 10, share is -0.1, off is -2.5 and the
// result 22.5, which Charge rounds to 22.
float ShopManager::SalePrice(const GameItem* item) {
    // Each step rounded to single precision on its own: the labels and the charge depend on it.
    const float p = static_cast<float>(item->ShopVariables.price);
    const float s = SalesManager::GetSale(item->ID);
    // volatile makes the compiler store each intermediate as a float, so it can't fuse the
    // multiplication and addition into one step with a single rounding.
    volatile float share = s / -100.0f;
    volatile float off = share * p;
    return p + off;
}

int ShopManager::Charge(const GameItem* item) {
    return static_cast<int>(std::nearbyint(SalePrice(item)));
}

bool ShopManager::EnoughMoneyToBuyItem(const GameItem* item) {
    if (!item) return false;
    const int cost = static_cast<int>(SalePrice(item));
    return (item->ShopVariables.gemPrice ? PlayerInfoManager::Gems() : PlayerInfoManager::Money()) >= cost;
}

// MaxAmount 0 means no limit, and 1 allows a single purchase. With a maximum of 100 and stacks of
// 30, owning 60 still allows a purchase (90), while owning 70 refuses it (100). The sum is taken
// in 64 bits so that large amounts can't overflow.
bool ShopManager::OwnedAmountRefuses(const GameItem* item) {
    const ::ShopVariables& v = item->ShopVariables;
    if (v.MaxAmount == 0 || !BoughtAlredy(item)) return false;
    if (v.MaxAmount < 2) return true;
    return int64_t{GetBIValue(item->ID, v.gemPrice)} + v.PerStackAmount >= v.MaxAmount;
}

bool ShopManager::ItemAvailableForBuy(const GameItem* item) {
    if (!item) return false;
    const ::ShopVariables& v = item->ShopVariables;
    // Player level and VIP level are asked only for the first purchase; an item already owned can
    // be restocked whatever the levels are now.
    if (BoughtAlredy(item)) {
        if (OwnedAmountRefuses(item)) return false;
    } else {
        if (PlayerInfoManager::Level() < v.playerLvl) return false;
        if (PlayerInfoManager::VipLevel() < v.VipLvl) return false;
    }
    return item->CanBeBought();
}

// InstantEquip items are left out because Give puts them on by itself.
bool ShopManager::ItemAvailableForEquip(const GameItem* item) {
    return item && BoughtAlredy(item) && !item->ShopVariables.InstantEquip && item->CanBeEquiped();
}

bool ShopManager::Buy(GameItem* item) {
    if (ShowDebug)
        sky::Log::InfoFormat("try buy item {0}", item ? item->sceneObject()->name() : std::string());
    if (!item) {
        sky::Log::Error("ShopManager: Buy fail!");
        return false;
    }
    // Buying a one-time item twice would charge for nothing.
    if (OwnedAmountRefuses(item)) {
        sky::Log::Warning("ShopManager: " + item->ShopVariables.Name + " can't be bought again");
        return false;
    }
    const int charge = Charge(item);
    // Returns false even though a panel opens; a purchase completed through the money exchange
    // happens in a later call to Buy.
    if (!EnoughMoneyToBuyItem(item)) {
        if (item->ShopVariables.gemPrice)
            ActivateGemsPanel(true);
        else
            ActivateMoneyPanel(true, item);
        return false;
    }
    if (item->ShopVariables.gemPrice) {
        PlayerInfoManager::SetGems(PlayerInfoManager::Gems() - charge);
    } else {
        PlayerInfoManager::SetMoney(PlayerInfoManager::Money() - charge);
        if (PlayerInfoManager* counters = PlayerInfoManager::Instance()) counters->AddSpendMoney(-charge);
    }
    // Raised after payment but before Give, so listeners that run at once still see the old owned
    // amount.
    if (GameEventManager* bus = GameEventManager::Find()) {
        bus->Event().GetShopEvent();
        bus->Event().BuyItemEvent(item);
    }
    Give(item, true);
    return true;
}

// Apart from the one-time case, MaxAmount isn't checked here; Buy does that before charging. With
// stacks of 30, the first call stores 30 and the second makes it 60.
void ShopManager::Give(GameItem* item, bool onBuy) {
    if (!item) return;
    EnsureLoaded();
    Amounts& amounts = item->ShopVariables.gemPrice ? s_gems : s_coins;
    if (auto it = FindAmount(amounts, item->ID); it != amounts.end()) {
        if (item->ShopVariables.MaxAmount == 1) return;
        it->second += item->ShopVariables.PerStackAmount;
    } else {
        amounts.emplace_back(item->ID, item->ShopVariables.PerStackAmount);
    }
    StuffManager* stuff = StuffManager::Instance();
    if (item->ShopVariables.InstantEquip || (stuff && stuff->CanEquipInstantly(item, onBuy)))
        Equip(item, true);
    item->OnBuy();
    SavePlayerInfo();
    UpdateInfo();
}

void ShopManager::Equip(GameItem* item, bool equipOnly) {
    // A null item stands for the current selection, which is how the equip button's overload
    // without arguments calls this.
    if (!item)
        if (const ShopItem* selection = CurrentSelectedItem.Get()) item = selection->GameItem.Get();
    if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipItem(item, equipOnly);
    UpdateInfo();
}

void ShopManager::ActivateGemsPanel(bool value) {
    if (sky::SceneObject* panel = BuyGemsPanel.Get()) panel->SetActive(value);
    UpdateInfo();
}

void ShopManager::ActivateMoneyPanel(bool value, GameItem* itemToBuy) {
    if (ExtendedExchangeController* panel = BuyMoneyPanel.Get()) {
        // Without an item the earlier target and retry handler stay as they were, and the panel is
        // merely shown or hidden.
        if (itemToBuy) {
            // With a price of 500 and 120 in money, the exchange is preset to 380.
            panel->SetTargetCost(itemToBuy->ShopVariables.price - PlayerInfoManager::Money());
            panel->SetOnExchangeEvent(
                [shop = sky::Ref<ShopManager>(this), item = sky::Ref<GameItem>(itemToBuy)] {
                    // The exchange finishes later, so both references are tested first. Buy then
                    // repeats its checks against the new balance.
                    if (shop && item) shop->Buy(item.Get());
                });
        }
        panel->sceneObject()->SetActive(value);
    }
    UpdateInfo();
}
