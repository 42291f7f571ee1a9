/*
 * Answers questions about the slot set: which slot fits a weapon type, whether it is unlocked and
 * which template it holds. Emptiness is judged by the template name, not by the pooled copy.
 */
#include "combat/WeaponSet.h"

#include "combat/Weapon.h"
#include "foundation/TemplatePrototype.h"
#include "items/GameItem.h"
#include "items/ShopManager.h"

bool WeaponSlot::Available() const {
    const GameItem* item = BuyToUnlock.Get();
    return !item || ShopManager::BoughtAlredy(item);
}

Weapon* WeaponSlot::Prefab() const {
    return WeaponPrefab.empty() ? nullptr : TemplateComponent<Weapon>(WeaponPrefab);
}

// The pointer refers into Slots, so it must not be kept across a change to that vector.
WeaponSlot* WeaponSet::GetFirstSlotOfType(WeaponSlotTypes wantedType) {
    for (auto& slot : Slots)
        if (slot.WeaponSlotType == wantedType) return &slot;
    return nullptr;
}

int WeaponSet::FirstSlotOfType(WeaponSlotTypes wantedType) const {
    for (size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i].WeaponSlotType == wantedType) return static_cast<int>(i);
    return -1;
}

// Matches the exact type and ignores the unlock item, so the slot it returns may still be locked.
WeaponSlot* WeaponSet::GetEmptySlotOfType(WeaponSlotTypes wantedType) {
    for (auto& slot : Slots)
        if (slot.WeaponSlotType == wantedType && slot.WeaponPrefab.empty()) return &slot;
    return nullptr;
}

// The first fit in slot order wins, even over a later exact match: with empty, available slots
// Melee, Universal, Main, asking for Main gives 1, not 2.
int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes wantedType) const {
    for (size_t i = 0; i < Slots.size(); ++i) {
        const WeaponSlot& slot = Slots[i];
        const bool fits =
            slot.WeaponSlotType == wantedType || slot.WeaponSlotType == WeaponSlotTypes::Universal;
        if (fits && slot.Available() && slot.WeaponPrefab.empty()) return static_cast<int>(i);
    }
    return -1;
}

Weapon* WeaponSet::WeaponInSlot(int slotIndex) const {
    return HasSlot(slotIndex) ? Slots[static_cast<size_t>(slotIndex)].Prefab() : nullptr;
}
