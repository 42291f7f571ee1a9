#include "character/PlayerInteractionsManager.h"

#include "character/HitEntity.h"
#include "foundation/SceneLookup.h"

PlayerInteractionsManager* PlayerInteractionsManager::Find() {
    return RegisteredOrFirstFound(s_instance);
}

void PlayerInteractionsManager::SetPlayer(HitEntity* player) {
    m_player = player;
}
