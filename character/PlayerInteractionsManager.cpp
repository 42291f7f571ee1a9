#include "character/PlayerInteractionsManager.h"

#include "character/HitEntity.h"
#include "character/Human.h"
#include "foundation/SceneLookup.h"
#include "vehicles/DrivableVehicle.h"

PlayerInteractionsManager* PlayerInteractionsManager::Find() {
    return RegisteredOrFirstFound(s_instance);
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
