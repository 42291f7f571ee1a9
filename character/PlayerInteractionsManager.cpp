#include "character/PlayerInteractionsManager.h"

#include "character/HitEntity.h"
#include "platform/core/Engine.h"

PlayerInteractionsManager* PlayerInteractionsManager::s_instance = nullptr;

PlayerInteractionsManager::PlayerInteractionsManager() {
    if (!s_instance) s_instance = this;
}

PlayerInteractionsManager::~PlayerInteractionsManager() {
    if (s_instance == this) s_instance = nullptr;
}

PlayerInteractionsManager* PlayerInteractionsManager::Find() {
    if (!s_instance && sky::Engine::Current())
        s_instance = sky::FindObjectOfType<PlayerInteractionsManager>();
    return s_instance;
}

void PlayerInteractionsManager::SetPlayer(HitEntity* player) {
    m_player = player;
}
