#pragma once
// The shop's economy: the owned amount of every item, one table for items priced in money (which also holds
// the hero's ammunition reserves) and one for items priced in gems, stored in the profile after each change;
// buying at the day's sale price, giving, and whether an item may be bought or equipped.

#include "foundation/SceneInstance.h"
#include "items/GameItem.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>
#include <utility>
#include <vector>

class BuyButtonView;
class ExtendedExchangeController;
class ShopCategory;
class ShopDialogPanel;
class ShopItem;
namespace Game::Shop {
class ShopInfoPanelManager;
class ShopInfoRequirementPanel;
} // namespace Game::Shop
namespace sky {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace sky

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

    // Pictures, colours and labels of the shop screen.
    struct Icons {
        std::string Money;
        sky::Color MoneyColor = sky::Color::White();
        std::string Gems;
        sky::Color GemColor = sky::Color::White();
        std::string Equip = "EQUIP";
        std::string Unequip = "UNEQUIP";
        std::string LockedSlotSprite;
        sky::Color ShopCategoryOn = sky::Color::White();
        sky::Color ShopCategoryOff = sky::Color::White();
        sky::Color ShopItemOn = sky::Color::White();
        sky::Vector3 ShopItemBackScaleOn{1.0f};
        sky::Color ShopItemOff = sky::Color::White();
        sky::Vector3 ShopItemBackScaleOff{1.0f};
        sky::Color AvailablePriceColor = sky::Color::White();
        sky::Color NotAvailablePriceColor = sky::Color::White();
    };
    // The parts of the shop screen.
    struct ShopLinks {
        sky::Ref<sky::SceneObject> Categories; // active in the hierarchy exactly while the shop is open
        sky::Ref<sky::SceneObject> Elements;   // parent of the categories' containers
        sky::Ref<Game::Shop::ShopInfoPanelManager> InfoPanelManager;
        sky::Ref<Game::Shop::ShopInfoRequirementPanel> InfoRequirementPanel;
        sky::Ref<sky::SceneObject> EquipButton;
        sky::Ref<sky::Text> EquipButtonLabel;
        sky::Ref<BuyButtonView> BuySelectedItemButton;
        sky::Ref<BuyButtonView> BuySelectedItemAmmoButton;
        sky::Ref<sky::SceneObject> DialogPanelPlaceholder;
        std::vector<sky::Ref<ShopDialogPanel>> DialogPanelPrefabs; // the slot dialogs, shown in place
        sky::Ref<sky::Image> Background;                           // the backdrop the preview room fades
        sky::Ref<sky::SceneObject> ResetVehicleButton;
    };
    // The entries of one category, in the order of the interface.
    struct CategoryEntries {
        sky::Ref<ShopCategory> category;
        std::vector<sky::Ref<ShopItem>> items;
    };
    // Item kind → its categories, in insertion order.
    using ShopStuffMap = std::vector<std::pair<ItemsTypes, std::vector<CategoryEntries>>>;

    static constexpr const char* ShopRoomScene = "ShopRoom";

    bool ShowDebug = false;
    ShopLinks Links;
    Icons ShopIcons;
    sky::Ref<sky::SceneObject> GameItemsHierarhy;
    // Templates of one item entry, one category tab and one category's scrolling list (for GenerateUI).
    std::string BlankElement;
    std::string BlankCategory;
    std::string BlankContainer;
    sky::Ref<sky::SceneObject> BuyGemsPanel;            // offers gems when a gem price can't be paid
    sky::Ref<ExtendedExchangeController> BuyMoneyPanel; // exchanges gems for the missing money
    sky::Ref<sky::SceneObject> BuyVipPanel;             // offers VIP levels an item needs
    sky::Ref<sky::SceneObject> BuyLevelPanel;           // offers the player level an item needs
    sky::Event<> ShopOpeningEvent;
    sky::Event<> ShopCloseningEvent;
    bool inited = false;
    bool selected = false;                     // the second tap on a skin shows the player's own outfit
    sky::Ref<ShopDialogPanel> currDialogPanel; // the slot dialog shown now
    ShopStuffMap ShopStuff;
    sky::Ref<ShopCategory> ActiveCategory;
    sky::Ref<ShopItem> CurrentSelectedItem;
    sky::Ref<ShopItem> CurrentSelectedAmmoItem;

    // The registered manager, or the first one in the scene (then kept); none when there is none.
    static ShopManager* Instance();

    // Once: the preview room loaded alongside, the item registry, the stored loadout put on, the
    // super-power slots, the info panels, the owned amounts, the day's sales, then the entries read from
    // the interface.
    void Init();

    // The registered manager's screen is open.
    static bool IsOpen();
    // Bound to the shop panel as it opens and closes.
    void Enable();
    void Disable();
    void ChangeCategory(ShopCategory* category);
    void SelectItem(ShopItem* item);
    // The buttons of the shop screen.
    void BuySelectedItem();
    void BuyWeaponAmmoItem();
    void Equip() { Equip(nullptr, false); }
    void ManageBuyButton(BuyButtonView* buyButton, ShopItem* shopItem);
    void ManageEquipButton(bool interactable, bool alreadyEquiped);
    // Shows the first slot dialog that serves the item's kind; nothing when none does.
    void OpenDialogPanel(GameItem* item);
    // Refreshes the dialog shown now; none keeps its item.
    void UpdateDialogPanel(GameItem* item);
    void CloseDialogPanel();

    // Searches over the entries, in the order of the interface.
    template <class T>
    T* GetShopItemByType(ItemsTypes itemType, const ItemParametrs& parametrs, ShopCategory*& category,
                         ShopItem*& item) const {
        return dynamic_cast<T*>(FindShopItem(itemType, parametrs, category, item,
                                             [](GameItem* g) { return dynamic_cast<T*>(g) != nullptr; }));
    }
    template <class T> T* GetShopItemByType(ItemsTypes itemType, const ItemParametrs& parametrs) const {
        ShopCategory* category = nullptr;
        ShopItem* item = nullptr;
        return GetShopItemByType<T>(itemType, parametrs, category, item);
    }
    bool GetShopItem(int id, ShopItem*& item, ShopCategory*& category) const;
    // Append the entries whose item needs exactly this VIP level / player level.
    void GetShopItemsByVip(std::vector<ShopItem*>& items, int vipLevel) const;
    void GetShopItemsByLevel(std::vector<ShopItem*>& items, int playerLvl) const;
    std::vector<ShopCategory*> GetShopCategores() const;
    // The first active tab under the categories' parent, depth first; the first active entry of a tab.
    ShopCategory* GetFirstCategory() const;
    static ShopItem* GetFirstItemInCategory(ShopCategory* category);

    // Builds the category tabs and their entries from the registry (a content tool).
    void GenerateUI();
    void ClearCategories();
    void ClearElements();
    ShopCategory* CreateShopCategory(GameItem* item);
    ShopItem* CreateShopItem(GameItem* item, sky::SceneObject* container);
    static void ClearPlaceholder(sky::Transform* placeholder);
    // A rectangle made to fill its parent; nothing for another transform.
    static void FixPanelRect(sky::Transform* targetTransform);
    static sky::Transform* getProtoParent(sky::Transform* incTransform);
    void SetUpAnalyticEventLabel(sky::SceneObject*, ItemsTypes) {}
    void ApplyPrefab(sky::SceneObject*) {}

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
    // Show or hide the VIP / level offer, then redraw.
    void ActivateVipPanel(bool value);
    void ActivateLevelPanel(bool value);
    // Presets the exchange to the list price minus the player's money, retrying the purchase when done.
    void ActivateMoneyPanel(bool value, GameItem* itemToBuy);
    // Redraws the shop screen for a changed selection or amount.
    void UpdateInfo();

    static void LoadBI();
    static void SaveBI();
    void SavePlayerInfo();
    // Clears the money key array and, unless coinsOnly, the gems one; the value arrays stay.
    static void ClearBI(bool coinsOnly);

    static const Amounts& BoughtItemsCoins() { return s_coins; }
    static const Amounts& BoughtItemsGems() { return s_gems; }

    void Awake() override;
    void OnDestroy() override { instance.Unregister(this); }

private:
    sky::Routine LoadShopRoom();
    void FillShopStuffDictionary();
    GameItem* FindShopItem(ItemsTypes itemType, const ItemParametrs& parametrs, ShopCategory*& category,
                           ShopItem*& item, bool (*isKind)(GameItem*)) const;
    void GetShopItemsWhere(std::vector<ShopItem*>& items, bool (*match)(const GameItem*, int),
                           int value) const;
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
