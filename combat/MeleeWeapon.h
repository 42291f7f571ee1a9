#pragma once
// Fists, bats, knives, axes and blades: weapons that hit through swings instead of rays. Here the swings,
// their choice, their timing and the hero's attack-speed upgrade; the swing trigger volumes join with the
// melee weapons themselves.

#include "character/AttackState.h"
#include "combat/Weapon.h"

#include <vector>

class Player;

class MeleeWeapon : public Weapon {
public:
    static constexpr int AlarmRange = 5;

    // One swing animation of the weapon.
    struct MeleeAnim {
        MeleeAttackState AnimationState = MeleeAttackState::Idle;
        float AnimationLength = 1.0f; // seconds at normal speed; rewritten by the speed stat
    };

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;
    float meleeWeaponPlayerAttackSpeed = 1.0f;

    void Start() override;
    void Init() override { Weapon::Init(); }
    void DeInit() override { Weapon::DeInit(); }
    // A melee weapon's damage comes from its swings only.
    void Attack(HitEntity*) override {}
    void Attack(HitEntity*, const sky::Vector3&) override {}
    void Attack(HitEntity*, HitEntity*) override {}

    // Idle on cool-down, None without swings, else one of the swings drawn at random.
    int GetMeleeAttackState() const;
    // The swing of that state begins now.
    void MeleeAttack(int attackState);
    // Applies the hero's attack-speed stat when it is higher than the one applied last.
    void UpdateStats(Player* player);
    void UpdateDelay(float attackSpeed);
    void SetDamage(float newDamage) { Damage = newDamage; }

private:
    float baseDelay = 0.0f;
    std::vector<float> animationsLength;
    bool lengthsRecorded = false;
    sky::Ref<Player> m_player;
};
