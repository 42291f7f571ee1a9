/*
 * Saves, loads and clears the one current loadout under a single profile key, falling back to a
 * new loadout when reading throws.
 */
#include "items/PlayerStoreProfile.h"

#include "foundation/BaseProfile.h"
#include "platform/core/Log.h"

PlayerStoreProfile& PlayerStoreProfile::Instance() {
    return instance.Require("PlayerStoreProfile is not initialized");
}

void PlayerStoreProfile::SaveLoadout() {
    BaseProfile::StoreValue(CurrentLoadout, loadoutSavingKey);
}

void PlayerStoreProfile::LoadLoadout() {
    try {
        CurrentLoadout = BaseProfile::GetValue<Loadout>(loadoutSavingKey);
    } catch (const std::exception&) {
        sky::Log::Warning("Cant find saved loadout. Creating new one.");
        CurrentLoadout = Loadout::New();
    }
}

void PlayerStoreProfile::ClearLoadout() {
    // Only the stored copy goes; CurrentLoadout keeps its values.
    BaseProfile::ClearValue(LoadoutKey);
}
