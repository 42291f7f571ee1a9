#include "character/PlayerInteractionsManager.h"

#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/PlayerManager.h"
#include "foundation/SceneLookup.h"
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

// Seating, leaving and the seated death join with the vehicle seats; until then nobody is ever seated.
void PlayerInteractionsManager::InteractionWithVehicle() {}

void PlayerInteractionsManager::RemoveObstacles() {}

void PlayerInteractionsManager::DieInCar() {}

void PlayerInteractionsManager::InstantExitVehicle(bool) {}
