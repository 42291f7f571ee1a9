#pragma once
// The shop's slot dialogs: a row of slot buttons that place an item into a slot or offer to buy the slot
// first: the weapon and super-power dialogs, the read-only outfit dialog, and the buy-a-slot offer shared
// with the game screen.

#include "items/GameItem.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <vector>

class DialogSlotHelper;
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

    void Awake() override;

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

    void Awake() override;
    void Start() override;
    // Interactable exactly when available; the tint (highlight wins) and the slot's picture.
    virtual void UpdateSlot(bool IsAvailable, const std::string& sprite, bool highlighted);
    void OnClick();
};

class WeaponDialogPanel : public ShopDialogPanel {
public:
    // Equips the item into the button's slot, then closes.
    void ProceedSlot(DialogSlotHelper* slot) override;
    void BuySlot(DialogSlotHelper* slot) override;
    // Marks a slot still to be bought; a weapon goes to a slot of its own type or a universal one.
    bool CheckAvailable(DialogSlotHelper* slot, GameItem* item) override;
    std::string GetImage(DialogSlotHelper* slot) override;
    // The "Buy slot?" offer for the item that unlocks a weapon slot; yes buys it, then runs the action.
    static void BuyWeaponSlot(GameItem* weaponSlot, std::function<void()> additionalAction);
};

class SuperPowerDialogPanel : public ShopDialogPanel {
public:
    void ProceedSlot(DialogSlotHelper* slot) override;
    void BuySlot(DialogSlotHelper*) override {}
    // Active powers go to active slots, passive ones to passive slots.
    bool CheckAvailable(DialogSlotHelper* slot, GameItem* item) override;
    std::string GetImage(DialogSlotHelper* slot) override;
};

// Shows what is worn in each outfit slot; nothing can be tapped.
class SkinDialogPanel : public ShopDialogPanel {
public:
    void ProceedSlot(DialogSlotHelper*) override {}
    void BuySlot(DialogSlotHelper*) override {}
    bool CheckAvailable(DialogSlotHelper*, GameItem*) override { return false; }
    bool CheckHighlighted(DialogSlotHelper*, GameItem*) override { return false; }
    std::string GetImage(DialogSlotHelper* slot) override;
};

namespace Game::Shop {
class DialogSkinSlotHelper : public DialogSlotHelper {
public:
    SkinSlot SlotType = SkinSlot::Head;
};
} // namespace Game::Shop
