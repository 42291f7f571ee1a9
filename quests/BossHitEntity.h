#pragma once
// A boss's damageable body: health and defence from its authored configuration, and where and when the
// last attacker hit it (the AI turns toward it and reacts to recent hits).

#include "character/Defence.h"
#include "character/HitEntity.h"

#include <functional>
#include <vector>

namespace Game::Mission::Boss {

// The boss's authored health and defence.
struct HitEntityConfig {
    float m_BaseHp = 1000.0f;
    float m_BaseHpRegen = 0.0f;
    ::Defence m_BaseDefence;
};

class BossHitEntity : public HitEntity {
public:
    // Run when the boss dies (authored).
    std::vector<std::function<void()>> m_DieEvent;
    sky::Vector3 m_ChaserPosition{0.0f};
    float m_LastHitTime = 0.0f;

    void Setup(const HitEntityConfig& config);
    // Current health over its maximum.
    float GetHpStatus() const;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;

    void OnDisable() override;

private:
    void RunDieEvent();
};

} // namespace Game::Mission::Boss
