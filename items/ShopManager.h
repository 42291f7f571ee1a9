#pragma once
// The shop's economy: the owned amount of every item, one table for items priced in money (which also holds
// the hero's ammunition reserves) and one for items priced in gems, stored in the profile after each change;
// buying at the day's sale price, giving, and whether an item may be bought or equipped.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <string>
#include <utility>
#include <vector>

class ExtendedExchangeController;
class GameItem;
class ShopDialogPanel;
namespace sky {
class SceneObject;
}

class ShopManager : public sky::Component {
public:
    // Item ID → owned amount, in insertion order.
    using Amounts = std::vector<std::pair<int, int>>;

    static constexpr const char* BIKeysArrayName = "BoughtItemsKeys";
    static constexpr const char* BIValuesArrayName = "BoughtItemsValues";
    static constexpr const char* GemsPrefix = "Gems";
    static constexpr const char* BoughtItemsKeys = BIKeysArrayName;
    static constexpr const char* GemsBoughtItemsKeys = "GemsBoughtItemsKeys";
    static constexpr const char* GemsBoughtItemsValues = "GemsBoughtItemsValues";

    // Pictures the shop's buttons share.
    struct Icons {
        std::string LockedSlotSprite;
    };
    // The parts of the shop screen.
    struct ShopLinks {
        sky::Ref<sky::SceneObject> Categories; // active in the hierarchy exactly while the shop is open
        sky::Ref<sky::SceneObject> DialogPanelPlaceholder;
        std::vector<sky::Ref<ShopDialogPanel>> DialogPanelPrefabs; // the slot dialogs, shown in place
    };

    bool ShowDebug = false;
    bool inited = false;
    ShopLinks Links;
    Icons ShopIcons;
    sky::Ref<sky::SceneObject> BuyGemsPanel;            // offers gems when a gem price can't be paid
    sky::Ref<ExtendedExchangeController> BuyMoneyPanel; // exchanges gems for the missing money
    sky::Event<> ShopOpeningEvent;
    sky::Event<> ShopCloseningEvent;
    sky::Ref<ShopDialogPanel> currDialogPanel; // the slot dialog shown now

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static ShopManager* Instance();

    // Once: the item registry, the stored loadout put on, the super-power slots, the owned amounts, then
    // the day's sales.
    void Init();

    // The registered manager's screen is open.
    static bool IsOpen();
    // Bound to the shop panel as it opens and closes.
    void Enable();
    void Disable();
    // Shows the first slot dialog that serves the item's kind; nothing when none does.
    void OpenDialogPanel(GameItem* item);
    // Refreshes the dialog shown now; none keeps its item.
    void UpdateDialogPanel(GameItem* item);
    void CloseDialogPanel();

    // The owned amount in the named table, 0 when absent; the stored tables are read first while no
    // initialised manager holds them.
    static int GetBIValue(int ID, bool inGems);
    // Whether the named table holds the item at all (read like GetBIValue).
    static bool HasBIValue(int ID, bool inGems);
    // Sets the amount in the money table (adding the key) and stores both tables.
    static void SetBIValue(int ID, int value);
    static void DeleteFromBI(int ID, bool fromGems);
    // Owned: the ID is a key of the table of the item's own currency, whatever the amount.
    static bool BoughtAlredy(const GameItem* item);
    static bool BoughtAlredy(int gameItemID);

    // Pays the sale price in money or gems and gives the item; true when bought. An owned item that may not
    // be bought again is refused without charge; not enough money or gems opens the matching panel.
    bool Buy(GameItem* item);
    // Adds one stack to the owned amount (a one-time item owned already gets nothing at all), puts it on
    // when due, runs its OnBuy and stores the tables.
    void Give(GameItem* item, bool onBuy);
    static bool EnoughMoneyToBuyItem(const GameItem* item);
    static bool ItemAvailableForBuy(const GameItem* item);
    static bool ItemAvailableForEquip(const GameItem* item);
    // The price after the day's sale, in single precision.
    static float SalePrice(const GameItem* item);
    // What a purchase charges: the sale price rounded to the nearest whole amount, halves to even.
    static int Charge(const GameItem* item);

    // Hands the item to the equipping, then refreshes the screen.
    void Equip(GameItem* item, bool equipOnly);
    void ActivateGemsPanel(bool value);
    // Presets the exchange to the list price minus the player's money, retrying the purchase when done.
    void ActivateMoneyPanel(bool value, GameItem* itemToBuy);
    // Redraws the shop screen for a changed selection or amount.
    void UpdateInfo() {}

    static void LoadBI();
    static void SaveBI();
    void SavePlayerInfo();
    // Clears the money key array and, unless coinsOnly, the gems one; the value arrays stay.
    static void ClearBI(bool coinsOnly);

    static const Amounts& BoughtItemsCoins() { return s_coins; }
    static const Amounts& BoughtItemsGems() { return s_gems; }

    void Awake() override { Init(); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    // While no initialised manager holds the tables, they are read from the profile so that nothing stored
    // is lost by a write made before the shop started.
    static void EnsureLoaded();
    // The first rule of buy availability: an owned item that is one-time, or whose next stack would reach
    // its maximum, may not be bought again.
    static bool OwnedAmountRefuses(const GameItem* item);
    static Amounts LoadAmounts(const char* keys, const char* values);
    static void StoreAmounts(const Amounts& amounts, const char* keys, const char* values);

    static inline SceneInstance<ShopManager> instance;
    static inline Amounts s_coins;
    static inline Amounts s_gems;
};
