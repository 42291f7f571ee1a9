#include "items/SlotDialogs.h"

#include "character/PlayerManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponSet.h"
#include "combat/WeaponSlotButtons.h"
#include "frontend/UniversalYesNoPanel.h"
#include "items/GameItem.h"
#include "items/GameItemAbility.h"
#include "items/PlayerAbilityManager.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

void ShopDialogPanel::UpdatePanel(GameItem* item) {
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

void ShopDialogPanel::Awake() {
    SetHandler("Deinit", [this] { Deinit(); });
}

void DialogSlotHelper::Awake() {
    SetHandler("OnClick", [this] { OnClick(); });
}

void DialogSlotHelper::Start() {
    if (!Button) Button = GetComponent<sky::Button>();
    if (!ButtonIcon) ButtonIcon = GetComponent<sky::Image>();
}

void DialogSlotHelper::UpdateSlot(bool IsAvailable, const std::string& sprite, bool highlighted) {
    // A dialog refreshes as it opens, before its buttons have started.
    if (!Button || !ButtonIcon) Start();
    if (sky::Button* b = Button.Get()) b->SetInteractable(IsAvailable);
    if (sky::Image* icon = ButtonIcon.Get())
        icon->color = highlighted ? HighlightedColor : IsAvailable ? AvailavleColor : NotAvailavleColor;
    if (sky::Image* item = ItemIcon.Get()) {
        item->sprite = sprite;
        item->SetEnabled(!sprite.empty());
    }
}

void DialogSlotHelper::OnClick() {
    ShopDialogPanel* panel = DialogPanel.Get();
    if (!panel) return;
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
    // The offer names what Buy will take: the day's rounded price, in the slot item's own currency.
    const std::string message = "Do you realy want to buy " + weaponSlot->ShopVariables.Name + " for " +
                                std::to_string(ShopManager::Charge(weaponSlot)) +
                                (weaponSlot->ShopVariables.gemPrice ? " gems?" : " money?");
    sky::Ref<GameItem> item = weaponSlot;
    dialog->DisplayOffer(
        std::string("Buy slot?"), message,
        [item, action = std::move(additionalAction)] {
            ShopManager* shop = ShopManager::Instance();
            if (shop && item) {
                shop->Buy(item.Get());
                shop->UpdateDialogPanel(nullptr);
            }
            if (action) action();
        },
        true, {}, !canBuy);
}

namespace {

// The weapon slot behind a weapon dialog button; none for another kind of button.
WeaponSlot* WeaponSlotOf(DialogSlotHelper* slot) {
    auto* button = dynamic_cast<DialogWeaponSlotHelper*>(slot);
    return button ? button->RelatedSlot() : nullptr;
}

WeaponSet* DefaultWeaponSet() {
    const PlayerManager* players = PlayerManager::Find();
    WeaponController* controller = players ? players->DefaultWeaponController() : nullptr;
    return controller ? &controller->WeaponSet : nullptr;
}

} // namespace

bool WeaponDialogPanel::CheckAvailable(DialogSlotHelper* slot, GameItem* item) {
    auto* weapon = dynamic_cast<GameItemWeapon*>(item);
    WeaponSlot* related = WeaponSlotOf(slot);
    if (!weapon || !related) return false;
    slot->BuyFirst = related->BuyToUnlock && !ShopManager::BoughtAlredy(related->BuyToUnlock.Get());
    return related->WeaponSlotType == WeaponController::GetTargetSlot(weapon->WeaponPrefab()) ||
           related->WeaponSlotType == WeaponSlotTypes::Universal;
}

std::string WeaponDialogPanel::GetImage(DialogSlotHelper* slot) {
    if (!WeaponSlotOf(slot)) return {};
    if (slot->BuyFirst) {
        const ShopManager* shop = ShopManager::Instance();
        return shop ? shop->ShopIcons.LockedSlotSprite : std::string();
    }
    const WeaponSet* set = DefaultWeaponSet();
    const Weapon* inSlot = set ? set->WeaponInSlot(slot->SlotIndex) : nullptr;
    return inSlot ? inSlot->image : std::string();
}

void WeaponDialogPanel::ProceedSlot(DialogSlotHelper* slot) {
    auto* weapon = dynamic_cast<GameItemWeapon*>(currItem.Get());
    if (!weapon || !WeaponSlotOf(slot)) return;
    if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipWeapon(weapon, slot->SlotIndex, false);
    Deinit();
}

void WeaponDialogPanel::BuySlot(DialogSlotHelper* slot) {
    WeaponSlot* related = WeaponSlotOf(slot);
    if (!related || !dynamic_cast<GameItemWeapon*>(currItem.Get())) return;
    BuyWeaponSlot(related->BuyToUnlock.Get(), {});
}

bool SuperPowerDialogPanel::CheckAvailable(DialogSlotHelper* slot, GameItem* item) {
    auto* button = dynamic_cast<DialogSuperpowerSlotHelper*>(slot);
    auto* ability = dynamic_cast<GameItemAbility*>(item);
    return button && ability && button->Active == ability->IsActive;
}

std::string SuperPowerDialogPanel::GetImage(DialogSlotHelper* slot) {
    auto* button = dynamic_cast<DialogSuperpowerSlotHelper*>(slot);
    if (!button || button->SlotIndex < 0) return {};
    const auto index = static_cast<size_t>(button->SlotIndex);
    const GameItemAbility* ability = nullptr;
    if (button->Active && index < PlayerAbilityManager::ActiveAbilities.size())
        ability = PlayerAbilityManager::ActiveAbilities[index].Get();
    else if (!button->Active && index < PlayerAbilityManager::PasiveAbilities.size())
        ability = PlayerAbilityManager::PasiveAbilities[index].Get();
    return ability ? ability->ShopVariables.ItemIcon : std::string();
}

void SuperPowerDialogPanel::ProceedSlot(DialogSlotHelper* slot) {
    auto* ability = dynamic_cast<GameItemAbility*>(currItem.Get());
    if (!ability || !dynamic_cast<DialogSuperpowerSlotHelper*>(slot)) return;
    if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipAbility(ability, slot->SlotIndex);
    if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
    Deinit();
}

std::string SkinDialogPanel::GetImage(DialogSlotHelper* slot) {
    auto* button = dynamic_cast<Game::Shop::DialogSkinSlotHelper*>(slot);
    const GameItem* worn = button ? StuffManager::ItemInSkinSlot(button->SlotType) : nullptr;
    return worn ? worn->ShopVariables.ItemIcon : std::string();
}
