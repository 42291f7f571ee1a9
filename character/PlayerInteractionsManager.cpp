#include "character/PlayerInteractionsManager.h"

#include "camera/CameraManager.h"
#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerManager.h"
#include "foundation/SceneLookup.h"
#include "quests/MetroManager.h"
#include "vehicles/DrivableVehicle.h"

PlayerInteractionsManager* PlayerInteractionsManager::Find() {
    return RegisteredOrFirstFound(s_instance);
}

HitEntity* PlayerInteractionsManager::Player() const {
    if (PlayerManager* players = PlayerManager::Find())
        if (HitEntity* hero = players->Player()) return hero;
    return m_player.Get();
}

void PlayerInteractionsManager::SetPlayer(HitEntity* player) {
    m_player = player;
}

sky::Vector3 PlayerInteractionsManager::GetPlayerPosition() const {
    if (DrivableVehicle* vehicle = LastDrivableVehicle.Get(); vehicle && inVehicle)
        return vehicle->transform().position();
    HitEntity* hero = m_player.Get();
    if (!hero) return sky::Vector3(0.0f);
    if (auto* body = dynamic_cast<const Human*>(hero))
        if (sky::Transform* hips = body->GetRagdollHips(); hips && hips->sceneObject()->activeInHierarchy())
            return hips->position();
    return hero->transform().position();
}

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const {
    const DrivableVehicle* vehicle = LastDrivableVehicle.Get();
    return vehicle && vehicle->IsAbleToEnter();
}

// Seating and leaving join with the vehicle seats; until then nobody is ever seated.
void PlayerInteractionsManager::InteractionWithVehicle() {}

void PlayerInteractionsManager::RemoveObstacles() {}

void PlayerInteractionsManager::DieInCar() {
    if (!inVehicle) return;
    if (PlayerDieManager* deaths = PlayerDieManager::Instance()) {
        deaths->dieInCar = true;
        deaths->OnPlayerDie();
    }
    if (CameraManager* director = CameraManager::Instance()) director->SetMode(Modes::Type::Dead);
    // Leaving the seat by the vehicle's kind joins with the seating.
}

void PlayerInteractionsManager::InstantExitVehicle(bool) {}

bool PlayerInteractionsManager::IsPlayerInMetro() {
    return MetroManager::InstanceExists() && MetroManager::Instance().InMetro;
}
