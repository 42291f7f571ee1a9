#pragma once
// What a boss's weapons release: a smash that hurts the hero near it once, a rocket that flies to where
// the hero stood when it was launched, and a ring that releases several shots half a second apart.

#include "character/Defence.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "quests/BossShooting.h"

namespace Game::Mission::Boss {

// The hero's position for the shots (his vehicle's, his ragdoll's or his own).
sky::Vector3 HeroPosition(bool* found = nullptr);
// Hits the hero's current target entity as a boss shot does.
void HurtHero(DamageType type, float damage);

class SmashShot : public ShotWeapon {
public:
    float m_Damage = 100.0f;
    float m_MaxLifeTime = 2.0f;
    float m_ExplosionRadius = 5.0f;
    DamageType dmgType = DamageType::Explosion;

    void Init(float damageMul, BossManager* manager) override;
    void Start() override;

private:
    bool done = false;
};

class RocketShot : public ShotWeapon {
public:
    float m_Damage = 300.0f;
    float m_FlySpeed = 15.0f;
    float m_MaxLifeTime = 15.0f;
    float m_ExplosionRadius = 5.0f;
    float m_DetectionRadius = 1.0f;
    DamageType dmgType = DamageType::Explosion;
    bool active = false;
    sky::Ref<sky::SceneObject> m_Explotion;
    sky::Ref<sky::SceneObject> m_Model;
    sky::AnimationCurve m_Xoffset, m_Yoffset, m_Zoffset;
    sky::Vector3 startPosition{0.0f}, endPosition{0.0f}, currentPosition{0.0f};
    float distance = 0.0f;

    void Init(float damageMul, BossManager* manager) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void GoOff();
    bool exploded = false;
};

class LaserRingShot : public ShotWeapon {
public:
    static constexpr float ShotInterval = 0.5f;

    int countShot = 5;
    float m_MaxLifeTime = 15.0f;
    std::string m_ShotPrefab; // a ShotWeapon template

    void Init(float damageMul, BossManager* manager) override;
    void Cast(float damageMul, BossManager* manager) { Init(damageMul, manager); }
    void Start() override;

private:
    sky::Routine Release(float damageMul, sky::Ref<BossManager> manager);
};

} // namespace Game::Mission::Boss
