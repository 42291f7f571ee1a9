#pragma once
// The hero's weapon slots: what each slot may hold, the weapon template in it with its hidden pooled
// copy, and the shop item that unlocks it.

#include "platform/core/EnumNames.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

class GameItem;
class Weapon;
namespace sky {
class SceneObject;
}

enum class WeaponSlotTypes : int { None = -1, Melee = 0, Additional = 1, Main = 2, Heavy = 3, Universal = 4 };

class WeaponSlot {
public:
    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    std::string WeaponPrefab; // template of the equipped weapon; empty for none
    sky::Ref<Weapon> WeaponInstance;
    sky::Ref<sky::SceneObject> Placeholder;
    sky::Ref<GameItem> BuyToUnlock; // none for a free slot

    // Free, or its unlocking item is owned.
    bool Available() const;
    // The template's weapon component; none for an empty slot or an unknown template.
    Weapon* Prefab() const;
};

class WeaponSet {
public:
    std::vector<WeaponSlot> Slots;
    bool Locked = false;

    WeaponSlot* GetFirstSlotOfType(WeaponSlotTypes wantedType);
    int FirstSlotOfType(WeaponSlotTypes wantedType) const;
    WeaponSlot* GetEmptySlotOfType(WeaponSlotTypes wantedType);
    // The first available empty slot of that type or of the universal type; -1 when none.
    int GetEmptySlotOfTypeInt(WeaponSlotTypes wantedType) const;
    // The slot's weapon template; none outside the slots.
    Weapon* WeaponInSlot(int slotIndex) const;
    bool SlotIsEmpty(int slotIndex) const { return WeaponInSlot(slotIndex) == nullptr; }
    bool HasSlot(int slotIndex) const { return slotIndex >= 0 && slotIndex < static_cast<int>(Slots.size()); }
};

template <> struct sky::EnumMembers<WeaponSlotTypes> {
    using E = WeaponSlotTypes;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::None, "None"}, {E::Melee, "Melee"}, {E::Additional, "Additional"},
        {E::Main, "Main"}, {E::Heavy, "Heavy"}, {E::Universal, "Universal"},
    };
};
