/*
 * Runs the slot dialogs of the shop: a panel asks its own overrides about each slot and passes the
 * answers to the slot's button, which turns them into colours and a picture. A click travels back
 * from the button to the panel, either to use the slot or to buy it. The weapon dialog adds a
 * confirmation that ends in the shop manager's purchase.
 */
#include "items/SlotDialogs.h"

#include "frontend/UniversalYesNoPanel.h"
#include "items/GameItem.h"
#include "items/ShopManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

void ShopDialogPanel::UpdatePanel(GameItem* item) {
    // Null keeps the current item, so the panel can be refreshed without naming it again.
    if (item) currItem = item;
    for (const auto& entry : DialogHelpers) {
        DialogSlotHelper* slot = entry.Get();
        if (!slot) continue;
        // Availability first: the weapon dialog decides there whether the slot must be bought.
        const bool available = CheckAvailable(slot, currItem.Get());
        const std::string sprite = GetImage(slot);
        const bool highlighted = CheckHighlighted(slot, currItem.Get());
        slot->UpdateSlot(available, sprite, highlighted);
    }
}

void ShopDialogPanel::Deinit() {
    if (ShopManager* shop = ShopManager::Instance()) shop->CloseDialogPanel();
}

void DialogSlotHelper::Start() {
    // References set beforehand are kept; only empty ones fall back to components on the same
    // object.
    if (!Button) Button = GetComponent<sky::Button>();
    if (!ButtonIcon) ButtonIcon = GetComponent<sky::Image>();
}

void DialogSlotHelper::UpdateSlot(bool IsAvailable, const std::string& sprite, bool highlighted) {
    if (sky::Button* b = Button.Get()) b->SetInteractable(IsAvailable);
    if (sky::Image* icon = ButtonIcon.Get())
        icon->color = highlighted ? HighlightedColor : IsAvailable ? AvailavleColor : NotAvailavleColor;
    if (sky::Image* item = ItemIcon.Get()) {
        item->sprite = sprite;
        // Without a picture the image is disabled, so no blank graphic is drawn.
        item->SetEnabled(!sprite.empty());
    }
}

void DialogSlotHelper::OnClick() {
    ShopDialogPanel* panel = DialogPanel.Get();
    if (!panel) return;
    // BuyFirst must be current at click time, so UpdatePanel has to run after a slot changes.
    if (BuyFirst)
        panel->BuySlot(this);
    else
        panel->ProceedSlot(this);
}

void WeaponDialogPanel::BuyWeaponSlot(GameItem* weaponSlot, std::function<void()> additionalAction) {
    Game::UI::UniversalYesNoPanel* dialog = Game::UI::UniversalYesNoPanel::Instance();
    if (!weaponSlot || !dialog) return;
    const bool canBuy =
        ShopManager::ItemAvailableForBuy(weaponSlot) && ShopManager::EnoughMoneyToBuyItem(weaponSlot);
    const std::string message = "Do you realy want to buy " + weaponSlot->ShopVariables.Name + " for " +
                                std::to_string(weaponSlot->ShopVariables.price) + " gems?";
    // The callback runs later, so it holds a Ref and skips the purchase if the item is gone.
    sky::Ref<GameItem> item = weaponSlot;
    dialog->DisplayOffer(
        std::string("Buy slot?"), message,
        [item, action = std::move(additionalAction)] {
            ShopManager* shop = ShopManager::Instance();
            if (shop && item) shop->Buy(item.Get());
            if (action) action();
        },
        true, {}, !canBuy);
}
