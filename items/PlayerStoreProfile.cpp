#include "items/PlayerStoreProfile.h"

#include "foundation/BaseProfile.h"

void PlayerStoreProfile::ClearLoadout() {
    BaseProfile::ClearValue(LoadoutKey);
}
