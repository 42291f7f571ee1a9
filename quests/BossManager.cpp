/*
 * Finds a boss's parts on its own object and readies them for the mission. Awake must come before
 * Setup unless the references are already assigned, because Setup passes over a missing part; a
 * missing state controller also means the weapon check is not made.
 */
#include "quests/BossManager.h"

#include "quests/AIGraph.h"
#include "quests/BossActions.h"
#include "quests/BossShooting.h"
#include "quests/StateController.h"

#include <stdexcept>
#include <string>

namespace Game::Mission::Boss {

void BossManager::Awake() {
    if (!m_Shooting) m_Shooting = GetComponent<BossShooting>();
    if (!m_HitEntity) m_HitEntity = GetComponent<BossHitEntity>();
    if (!m_StateController) m_StateController = GetComponent<StateController>();
}

void BossManager::Setup(const std::vector<MissionPoint>& wayPoints) {
    // The attack assets are shared between bosses: one naming a weapon this boss lacks is refused here rather
    // than failing in the fight.
    StateController* brain = m_StateController.Get();
    const BossShooting* shooting = m_Shooting.Get();
    // The check comes before any change, so a throw leaves the boss's health, level points and AI
    // untouched. Assets that are not attacks drop out at the cast. A boss without a shooting
    // component is refused as soon as its graph holds one attack.
    if (brain && brain->m_AiGragh)
        for (const auto& [name, asset] : brain->m_AiGragh->assets)
            if (const auto* attack = dynamic_cast<const AI::AttackAction*>(asset.get()))
                if (!shooting || !shooting->HasWeapon(attack->indexWeapon))
                    throw std::invalid_argument("Boss " + sceneObject()->name() + ": attack " + name +
                                                " uses weapon " + std::to_string(attack->indexWeapon) +
                                                ", which the boss does not have");
    m_WayPoints = wayPoints;
    if (BossHitEntity* entity = m_HitEntity.Get()) entity->Setup(m_HitEntityConfig);
    // The AI starts last, once health is set, so its health decisions read configured values.
    if (brain) brain->SetupAI(true, wayPoints);
}

float BossManager::GetHpStatus() const {
    const BossHitEntity* entity = m_HitEntity.Get();
    return entity ? entity->GetHpStatus() : 0.0f;
}

} // namespace Game::Mission::Boss
