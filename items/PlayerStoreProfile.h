#pragma once
// Holds the hero's one current loadout and stores it whole in the profile.

#include "foundation/SceneInstance.h"
#include "items/Loadout.h"
#include "platform/core/Component.h"

class PlayerStoreProfile : public sky::Component {
public:
    static constexpr const char* loadoutSavingKey = "Loadout";
    static constexpr const char* LoadoutKey = loadoutSavingKey;

    static inline Loadout CurrentLoadout = Loadout::New();

    // The registered component; throws "PlayerStoreProfile is not initialized" when none is.
    static PlayerStoreProfile& Instance();

    static void SaveLoadout();
    // The stored loadout, or a fresh one (with a warning) when none can be read; nothing is stored yet.
    static void LoadLoadout();
    static void ClearLoadout();

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    static inline SceneInstance<PlayerStoreProfile> instance;
};
