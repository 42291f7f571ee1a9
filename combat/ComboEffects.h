#pragma once
// The combo effects a combo controller starts: more weapon damage, defence or speed, immunity to being
// knocked down, a burst of health or experience, or only a visual effect. Each keeps what it changed so it
// gives back exactly that; the hero is looked up when an effect is applied, so a body switch is followed.

#include "character/Defence.h"
#include "combat/ComboManager.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AnimationController;
class Human;

class DamageBurstCombo : public BaseComboEffect {
public:
    float DamagePercentPerStack = 10.0f;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    void SetDamage(float damage);
    sky::Ref<Weapon> linkedWeapon;
    float originalDamage = 0.0f;
};

class DefenceBurstCombo : public BaseComboEffect {
public:
    Defence DefencePerStack;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    // Reads the hero's defence unless it is the hero read before.
    void TakeHero();
    Defence originalDefence;
    sky::Ref<HitEntity> player;
    bool changed = false;
};

class SpeedBurstCombo : public BaseComboEffect {
public:
    float SpeedPercentPerStack = 10.0f;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    void TakeHero();
    sky::Ref<AnimationController> animationController;
    sky::Vector2 originalSpeedMults{1.0f, 1.0f};
    float originalAirSpeed = 0.0f;
    float originalClimbeSpeed = 0.0f;
    bool changed = false;
};

class ImuneToFallCombo : public BaseComboEffect {
public:
    bool CollisionInvul = false;
    bool ExplosionInvul = false;

    void Start() override;
    void AddStackEffect() override;
    void ClearStacksEffects() override;

private:
    sky::Ref<Human> player;
    bool originalCollisionInvul = false;
    bool originalExplosionInvul = false;
    // Each counted invulnerability is taken once while stacked and given back once.
    bool tookCollision = false;
    bool tookExplosion = false;
};

class HPRegenCombo : public BaseComboEffect {
public:
    float PerKillHPRegen = 0.05f;
    float MaxAdditionalHPRegen = 0.5f;

    void Start() override {}
    using BaseComboEffect::StartEffect;
    using BaseComboEffect::StopEffect;
    void StartEffect(ComboInfo* comboInfo) override;
    void StopEffect() override {}
};

class ExperienceBurstCombo : public BaseComboEffect {
public:
    float PerKillExpMult = 0.05f;
    float MaxAdditionalExpMult = 1.0f;

    void Start() override {}
    using BaseComboEffect::StartEffect;
    using BaseComboEffect::StopEffect;
    void StartEffect(ComboInfo* comboInfo) override;
    void StopEffect() override {}
};

class EnrageCombo : public BaseComboEffect {};
