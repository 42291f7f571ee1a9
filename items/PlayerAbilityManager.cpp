/*
 * Keeps the hero's ability slots in step with the IDs in the current loadout. LoadAbilities turns
 * stored IDs into items without switching them on, which EnableEbilities does as a separate step
 * after it. AddAbility and RemoveAbility change a slot, switch the items on or off and save at
 * once. An ability's IsActive flag decides which of the two slot arrays it belongs to.
 */
#include "items/PlayerAbilityManager.h"

#include "items/GameItemAbility.h"
#include "items/ItemsManager.h"
#include "items/PlayerStoreProfile.h"

#include <span>

namespace {

std::span<sky::Ref<GameItemAbility>> SlotsOf(bool active) {
    if (active) return PlayerAbilityManager::ActiveAbilities;
    return PlayerAbilityManager::PasiveAbilities;
}

std::span<sky::Ref<GameItemAbility>> SlotsOf(const GameItemAbility& ability) {
    return SlotsOf(ability.IsActive);
}

void Load(std::span<sky::Ref<GameItemAbility>> slots, const std::vector<int32_t>& ids, ItemsManager* items) {
    // Both lengths bound the loop: IDs beyond the last slot are ignored, and slots beyond the last
    // ID are not touched.
    for (size_t i = 0; i < ids.size() && i < slots.size(); ++i) {
        if (ids[i] == 0) continue;
        // An ID the registry doesn't know, or one of an item that is no ability, leaves the slot
        // empty.
        slots[i] = items ? dynamic_cast<GameItemAbility*>(items->GetItem(ids[i])) : nullptr;
    }
}

void Save(std::span<sky::Ref<GameItemAbility>> slots, std::vector<int32_t>& ids) {
    // The list ends up exactly as long as its slot array, 3 or 5 entries, with 0 for an empty
    // slot.
    ids.resize(slots.size(), 0);
    for (size_t i = 0; i < slots.size(); ++i) {
        const GameItemAbility* a = slots[i].Get();
        ids[i] = a ? a->ID : 0;
    }
}

} // namespace

void PlayerAbilityManager::LoadAbilities() {
    ItemsManager* items = ItemsManager::Instance();
    const Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
    Load(ActiveAbilities, loadout.ActiveSuperpowers, items);
    Load(PasiveAbilities, loadout.PasiveSuperpowers, items);
}

void PlayerAbilityManager::EnableEbilities() {
    for (bool active : {true, false})
        for (auto& slot : SlotsOf(active))
            if (GameItemAbility* a = slot.Get()) a->Enable();
}

void PlayerAbilityManager::SaveAbilities() {
    Loadout& loadout = PlayerStoreProfile::CurrentLoadout;
    Save(ActiveAbilities, loadout.ActiveSuperpowers);
    Save(PasiveAbilities, loadout.PasiveSuperpowers);
    PlayerStoreProfile::SaveLoadout();
}

bool PlayerAbilityManager::IsAbilityAdded(const GameItemAbility* ability) {
    return GetSlotIndex(ability) >= 0;
}

int PlayerAbilityManager::GetSlotIndex(const GameItemAbility* ability) {
    if (!ability) return -1;
    // Only the slots of the ability's own kind are searched, and items match by ID rather than by
    // address.
    auto slots = SlotsOf(*ability);
    for (size_t i = 0; i < slots.size(); ++i)
        if (const GameItemAbility* a = slots[i].Get(); a && a->ID == ability->ID) return static_cast<int>(i);
    return -1;
}

void PlayerAbilityManager::AddAbility(GameItemAbility* ability, int slotNumber) {
    if (!ability) return;
    auto slots = SlotsOf(*ability);
    // A slot number outside the array changes nothing and saves nothing.
    if (slotNumber < 0 || slotNumber >= static_cast<int>(slots.size())) return;
    auto& slot = slots[static_cast<size_t>(slotNumber)];
    // Switching off comes before switching on, so putting an ability into the slot it already
    // holds leaves it on.
    if (GameItemAbility* previous = slot.Get()) previous->Disable();
    slot = ability;
    ability->Enable();
    SaveAbilities();
}

void PlayerAbilityManager::RemoveAbility(GameItemAbility* ability) {
    if (ability) {
        const int index = GetSlotIndex(ability);
        if (index >= 0) {
            SlotsOf(*ability)[static_cast<size_t>(index)] = nullptr;
            ability->Disable();
        }
    }
    // The loadout is stored even when the ability was null or sat in no slot.
    SaveAbilities();
}

bool PlayerAbilityManager::SkinCanBeRemoved(const GameItemSkin* skin, const GameItemAbility* ability) {
    for (bool active : {true, false})
        for (auto& slot : SlotsOf(active)) {
            const GameItemAbility* other = slot.Get();
            // The ability being asked about doesn't block its own skin; only the other slots
            // count.
            if (!other || other == ability) continue;
            for (const auto& related : other->RelatedSkins)
                if (related.Get() == skin) return false;
        }
    return true;
}
