#include "character/PlayerManager.h"

#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/Player.h"
#include "combat/RangedWeapon.h"
#include "combat/WeaponController.h"
#include "foundation/SceneLookup.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <algorithm>

PlayerManager* PlayerManager::Find() {
    return RegisteredOrFirstFound(s_instance);
}

void PlayerManager::SetPlayer(HitEntity* p) {
    m_player = p;
    if (!m_defaultPlayer) m_defaultPlayer = dynamic_cast<::Player*>(p);
}

WeaponController* PlayerManager::WeaponController() const {
    const HitEntity* hero = m_player.Get();
    return hero ? hero->GetComponent<::WeaponController>() : nullptr;
}

WeaponController* PlayerManager::DefaultWeaponController() const {
    const ::Player* hero = m_defaultPlayer.Get();
    return hero ? hero->GetComponent<::WeaponController>() : nullptr;
}

bool PlayerManager::WeaponIsRecharging() const {
    const ::WeaponController* controller = WeaponController();
    const auto* gun = controller ? dynamic_cast<const RangedWeapon*>(controller->CurrentWeapon()) : nullptr;
    return gun && gun->IsRecharging;
}

sky::SceneObject* PlayerManager::PlayerRagdoll() {
    if (!playerRagdollInstance) {
        const auto* hero = dynamic_cast<const Human*>(Player());
        if (hero && !hero->Ragdoll.empty()) playerRagdollInstance = sky::Instantiate(hero->Ragdoll);
    }
    return playerRagdollInstance.Get();
}

bool PlayerManager::OnPlayerSignline(const sky::Transform& target) const {
    HitEntity* hero = Player();
    if (!hero) return false;
    return !sky::Physics::Linecast(hero->transform().position(), target.position(), PlayerSignlineMask);
}

bool PlayerManager::OnPlayerSignline(const HitEntity* target, float maxDistance) const {
    HitEntity* hero = Player();
    if (!hero || !target) return false;
    sky::Vector3 from = hero->transform().position() + hero->NPCShootVectorOffset();
    sky::Vector3 to = target->transform().position() + target->NPCShootVectorOffset();
    sky::Vector3 d = to - from;
    float dist = sky::Vec3::Magnitude(d);
    if (dist < 1e-5f) return true;
    return !sky::Physics::Raycast(from, d / dist, std::min(dist, maxDistance), PlayerSignlineMask);
}
