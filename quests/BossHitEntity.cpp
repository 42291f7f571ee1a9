/*
 * Gives a boss its configured health and defence, remembers where and when an attacker last hit
 * it, and passes its death on to the authored handlers. Setup hooks up the death event and
 * OnDisable unhooks it.
 */
#include "quests/BossHitEntity.h"

#include "character/CharacterStat.h"
#include "platform/core/Time.h"

namespace Game::Mission::Boss {

void BossHitEntity::Setup(const HitEntityConfig& config) {
    Health->Max = config.m_BaseHp;
    Health->SetRegenPerSecond(config.m_BaseHpRegen);
    Defence = config.m_BaseDefence;
    Initialization(true, false);
    DiedEvent.Add(this, &BossHitEntity::RunDieEvent);
}

float BossHitEntity::GetHpStatus() const {
    // A maximum of zero gives 0 instead of a division by zero; 250 of 1000 gives 0.25.
    return Health->Max > 0.0f ? Health->Current / Health->Max : 0.0f;
}

void BossHitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
                          const sky::Vector3& hitVector, float defenceReduction) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    // Damage without an owner leaves the last attacker's position and time as they were, so
    // OnHitDecision does not react to it.
    if (!owner) return;
    m_ChaserPosition = owner->transform().position();
    m_LastHitTime = sky::Time::time();
}

void BossHitEntity::RunDieEvent() {
    // Iterates over a copy, so a handler may change m_DieEvent while the handlers run.
    const auto handlers = m_DieEvent;
    for (const auto& handler : handlers)
        if (handler) handler();
}

void BossHitEntity::OnDisable() {
    DiedEvent.Remove(this, &BossHitEntity::RunDieEvent);
}

} // namespace Game::Mission::Boss
