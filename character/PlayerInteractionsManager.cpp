#include "character/PlayerInteractionsManager.h"

#include "camera/CameraManager.h"
#include "character/HitEntity.h"
#include "character/PlayerDieManager.h"
#include "foundation/SceneLookup.h"
#include "quests/MetroManager.h"

PlayerInteractionsManager* PlayerInteractionsManager::Find() {
    return RegisteredOrFirstFound(s_instance);
}

void PlayerInteractionsManager::SetPlayer(HitEntity* player) {
    m_player = player;
}

bool PlayerInteractionsManager::IsPlayerInMetro() {
    return MetroManager::InstanceExists() && MetroManager::Instance().InMetro;
}

void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle) return;
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
        deaths->dieInCar = true;
        deaths->OnPlayerDie();
    }
    if (CameraManager* director = CameraManager::Instance()) director->SetMode(Modes::Type::Dead);
    // Leaving the seat by the vehicle's kind joins with the seating.
}
