#pragma once
// Buttons bound to a slot of the hero's weapon set: the in-game weapon-choice panel's button, and the
// weapon and super-power slot buttons of the shop's equip dialogs.

#include "items/SlotDialogs.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <string>

class WeaponSlot;
namespace sky {
class Button;
class Image;
} // namespace sky

class UIWeaponHelper : public sky::Component {
public:
    int RelatedSlotIndex = 0;
    sky::Ref<sky::Button> Button;
    sky::Ref<sky::Image> ButtonIcon;
    sky::Ref<sky::Image> WeaponIcon;
    std::string EmptySlotIcon;

    // The slot of the current hero body's weapon set; none when there is no such slot.
    WeaponSlot* RelatedSlot() const;
    // The slot waits to be bought.
    bool SlotIsLocked() const;
    void UpdateImage();
    // A locked slot offers its purchase; any other chooses the slot and closes the panel.
    void OnClick();

    void Awake() override;
    void Start() override;
    void OnEnable() override { UpdateImage(); }
};

class DialogWeaponSlotHelper : public DialogSlotHelper {
public:
    // The slot of the default hero body's weapon set.
    WeaponSlot* RelatedSlot() const;
};

class DialogSuperpowerSlotHelper : public DialogSlotHelper {
public:
    bool Active = false; // an active super-power slot, else a passive one
    void CheckItem() {}
};
