/*
 * Ties interface elements to slots of the hero's weapon set. Each helper holds just an index and
 * looks its slot up through PlayerManager on every use, so it follows a change of controller. A
 * click on a UIWeaponHelper either offers to buy a locked slot or takes up its weapon and closes
 * the panel.
 */
#include "combat/WeaponSlotButtons.h"

#include "character/PlayerManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "items/ShopManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace {

// Returns null for a missing controller or an index outside the set, which is why callers test the
// slot before using it.
WeaponSlot* SlotOf(WeaponController* controller, int index) {
    if (!controller || !controller->WeaponSet.HasSlot(index)) return nullptr;
    return &controller->WeaponSet.Slots[static_cast<size_t>(index)];
}

} // namespace

WeaponSlot* UIWeaponHelper::RelatedSlot() const {
    const PlayerManager* players = PlayerManager::Find();
    return SlotOf(players ? players->WeaponController() : nullptr, RelatedSlotIndex);
}

// A slot that cannot be found counts as not locked, as does one with no unlock item.
bool UIWeaponHelper::SlotIsLocked() const {
    const WeaponSlot* slot = RelatedSlot();
    return slot && slot->BuyToUnlock && !ShopManager::BoughtAlredy(slot->BuyToUnlock.Get());
}

void UIWeaponHelper::Awake() {
    SetHandler("OnClick", [this] { OnClick(); });
}

void UIWeaponHelper::Start() {
    if (!Button) Button = GetComponent<sky::Button>();
    if (!ButtonIcon) ButtonIcon = GetComponent<sky::Image>();
}

// A filled slot shows its weapon and can be clicked, with no check of the lock.
void UIWeaponHelper::UpdateImage() {
    const WeaponSlot* slot = RelatedSlot();
    if (!slot) return;
    sky::Button* button = Button ? Button.Get() : GetComponent<sky::Button>();
    sky::Image* icon = WeaponIcon.Get();
    if (const Weapon* prefab = slot->Prefab()) {
        if (button) button->SetInteractable(true);
        if (icon) icon->sprite = prefab->image;
        return;
    }
    const bool locked = SlotIsLocked();
    // A locked slot stays clickable because the click opens its purchase; an empty unlocked one
    // has nothing to choose and is disabled.
    if (button) button->SetInteractable(locked);
    if (!icon) return;
    const ShopManager* shop = ShopManager::Instance();
    icon->sprite = locked ? (shop ? shop->ShopIcons.LockedSlotSprite : std::string()) : EmptySlotIcon;
}

void UIWeaponHelper::OnClick() {
    WeaponSlot* slot = RelatedSlot();
    if (!slot) return;
    if (SlotIsLocked()) {
        // The callback holds a Ref instead of a bare this, since the button may be destroyed
        // before the purchase ends.
        WeaponDialogPanel::BuyWeaponSlot(slot->BuyToUnlock.Get(), [self = sky::Ref<UIWeaponHelper>(this)] {
            if (UIWeaponHelper* button = self.Get()) button->UpdateImage();
        });
        return;
    }
    const PlayerManager* players = PlayerManager::Find();
    if (WeaponController* controller = players ? players->WeaponController() : nullptr)
        controller->ChooseSlot(RelatedSlotIndex);
    // Runs even when no controller was found, so a click on an unlocked slot still closes the
    // panel.
    if (WeaponManager* weapons = WeaponManager::Instance()) weapons->CloseWeaponPanel();
}

// Reads from the default weapon controller, whereas UIWeaponHelper asks for WeaponController(), so
// the two can refer to different slot sets.
WeaponSlot* DialogWeaponSlotHelper::RelatedSlot() const {
    const PlayerManager* players = PlayerManager::Find();
    return SlotOf(players ? players->DefaultWeaponController() : nullptr, SlotIndex);
}
