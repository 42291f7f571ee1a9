#pragma once
// Fists, bats, knives, axes and blades: weapons that hit through swings instead of rays. Each swing switches
// its trigger volume on for part of its animation; what enters the volume then is hit once. The hero's
// attack-speed upgrade shortens the cool-down and the swing timings.

#include "character/AttackState.h"
#include "combat/Weapon.h"
#include "platform/core/Routine.h"

#include <vector>

class MeleeDamageTrigger;
class Player;

class MeleeWeapon : public Weapon {
public:
    static constexpr int AlarmRange = 5;

    // One swing animation of the weapon.
    struct MeleeAnim {
        MeleeAttackState AnimationState = MeleeAttackState::Idle;
        sky::Ref<MeleeDamageTrigger> DamageTrigger;
        float AnimationLength = 1.0f; // seconds at normal speed; rewritten by the speed stat
    };

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;
    float meleeWeaponPlayerAttackSpeed = 1.0f;

    void Awake() override;
    void Start() override;
    void Init() override;
    void DeInit() override;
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
    // Switches every swing's trigger off and shows or hides the trigger objects.
    void DamageTriggerActivator(bool activate);
    // Alarms the people around a hero's weapon (an animation event may call it).
    void HitAlarm();
    void SetDamage(float newDamage) { Damage = newDamage; }

    // A stat of 0 or less (no table authored) leaves the weapon at its authored speed.
    static float EffectiveAttackSpeed(float stat) { return stat > 0.0f ? stat : 1.0f; }

private:
    sky::Routine SwitchTriggerAfter(sky::Ref<MeleeDamageTrigger> trigger, float delay, bool status);

    float baseDelay = 0.0f;
    std::vector<float> animationsLength;
    bool lengthsRecorded = false;
    sky::Ref<Player> player;
};
