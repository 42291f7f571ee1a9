#pragma once
// The shop's slot dialogs: a row of slot buttons that place an item into a slot or offer to buy the slot
// first. Here the dialog base, the slot button base and the buy-a-slot offer shared with the game screen.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

class DialogSlotHelper;
class GameItem;
enum class ItemsTypes : int;
namespace sky {
class Button;
class Image;
} // namespace sky

class ShopDialogPanel : public sky::Component {
public:
    std::vector<ItemsTypes> DialogPanelTypes; // the kinds this dialog serves
    std::vector<sky::Ref<DialogSlotHelper>> DialogHelpers;
    sky::Ref<GameItem> currItem;

    // Refreshes every slot button, for the item kept or for a new one.
    void UpdatePanel() { UpdatePanel(nullptr); }
    void UpdatePanel(GameItem* item);
    // Closes the dialog.
    void Deinit();

    virtual void ProceedSlot(DialogSlotHelper*) {}
    virtual void BuySlot(DialogSlotHelper*) {}
    virtual bool CheckAvailable(DialogSlotHelper*, GameItem*) { return true; }
    virtual bool CheckHighlighted(DialogSlotHelper*, GameItem*) { return false; }
    virtual std::string GetImage(DialogSlotHelper*) { return {}; }
};

class DialogSlotHelper : public sky::Component {
public:
    sky::Ref<ShopDialogPanel> DialogPanel;
    bool BuyFirst = false;
    int SlotIndex = 0;
    sky::Ref<sky::Button> Button;
    sky::Ref<sky::Image> ButtonIcon;
    sky::Ref<sky::Image> ItemIcon;
    std::string EmptySlotIcon;
    sky::Color AvailavleColor = sky::Color::White();
    sky::Color NotAvailavleColor = sky::Color::White();
    sky::Color HighlightedColor = sky::Color::White();

    void Start() override;
    // Interactable exactly when available; the tint (highlight wins) and the slot's picture.
    virtual void UpdateSlot(bool IsAvailable, const std::string& sprite, bool highlighted);
    void OnClick();
};

class WeaponDialogPanel : public ShopDialogPanel {
public:
    // The "Buy slot?" offer for the item that unlocks a weapon slot; yes buys it, then runs the action.
    static void BuyWeaponSlot(GameItem* weaponSlot, std::function<void()> additionalAction);
};
