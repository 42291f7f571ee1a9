#pragma once
// The hero's super-power slots: 3 active and 5 passive, each holding an ability item or nothing. The slots
// are kept across scene loads; an item whose scene went counts as an empty slot.

#include "platform/core/Object.h"

#include <array>

class GameItemAbility;
class GameItemSkin;

class PlayerAbilityManager {
public:
    static inline std::array<sky::Ref<GameItemAbility>, 3> ActiveAbilities;
    static inline std::array<sky::Ref<GameItemAbility>, 5> PasiveAbilities;

    // Fills the slots whose stored ID is not 0 with the registry's items.
    static void LoadAbilities();
    // Switches on every filled slot, the active ones first.
    static void EnableEbilities();
    // Writes each slot's item ID into the loadout and stores it.
    static void SaveAbilities();

    static bool IsAbilityAdded(const GameItemAbility* ability);
    // The index of the slot holding the ability, in the slots of its kind; -1 when none does.
    static int GetSlotIndex(const GameItemAbility* ability);
    // Puts the ability into that slot of its kind, switching off what was there.
    static void AddAbility(GameItemAbility* ability, int slotNumber);
    static void RemoveAbility(GameItemAbility* ability);
    // False while another filled slot holds an ability that is worn with the skin.
    static bool SkinCanBeRemoved(const GameItemSkin* skin, const GameItemAbility* ability);
};
