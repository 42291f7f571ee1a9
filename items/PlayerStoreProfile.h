#pragma once
// The hero's stored loadout (only what the new-game reset needs so far).

class PlayerStoreProfile {
public:
    static constexpr const char* LoadoutKey = "Loadout";
    static void ClearLoadout();
};
