/*
 * Runs a melee weapon's swings: MeleeAttack finds the animations matching a state and starts two
 * timed routines for each, one switching its trigger on and one switching it off. Start records
 * the authored cool-down and lengths and binds the triggers to the weapon. For a hero's weapon the
 * attack-speed stat then rescales both through UpdateDelay, which needs those records.
 */
#include "combat/MeleeWeapon.h"

#include "character/EntityManager.h"
#include "character/Player.h"
#include "character/StatsManager.h"
#include "combat/MeleeDamageTrigger.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

float HeroAttackSpeed() {
    const StatsManager* stats = StatsManager::Instance();
    return MeleeWeapon::EffectiveAttackSpeed(stats ? stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed)
                                                   : 1.0f);
}

} // namespace

void MeleeWeapon::Awake() {
    SetHandler("HitAlarm", [this] { HitAlarm(); });
}

void MeleeWeapon::Start() {
    Weapon::Start();
    Archetype = WeaponArchetype::Melee;
    player = dynamic_cast<Player*>(WeaponOwner());
    animationsLength.clear();
    // The lengths are copied before UpdateDelay can overwrite them, because every later rescale
    // divides these authored values.
    for (const MeleeAnim& a : MeleeAnimations)
        animationsLength.push_back(a.AnimationLength);
    lengthsRecorded = true;
    baseDelay = AttackDelay;
    for (const MeleeAnim& a : MeleeAnimations) {
        if (MeleeDamageTrigger* trigger = a.DamageTrigger.Get()) {
            trigger->Init(this);
            trigger->SetAttackStatus(false);
        }
    }
    if (player) {
        meleeWeaponPlayerAttackSpeed = HeroAttackSpeed();
        UpdateDelay(meleeWeaponPlayerAttackSpeed);
    }
}

void MeleeWeapon::Init() {
    Weapon::Init();
    DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() {
    Weapon::DeInit();
    DamageTriggerActivator(false);
}

int MeleeWeapon::GetMeleeAttackState() const {
    if (IsOnCooldown()) return static_cast<int>(MeleeAttackState::Idle);
    if (MeleeAnimations.empty()) return static_cast<int>(MeleeAttackState::None);
    const int i = sky::Random::Range(0, static_cast<int>(MeleeAnimations.size()));
    return static_cast<int>(MeleeAnimations[static_cast<size_t>(i)].AnimationState);
}

// A length of 1.0 s opens the trigger at 0.2 s and closes it at 1.0 s. Both delays are fixed here,
// so a speed change during the swing affects only the next one.
void MeleeWeapon::MeleeAttack(int attackState) {
    if (!isActiveAndEnabled()) return;
    for (const MeleeAnim& a : MeleeAnimations) {
        if (static_cast<int>(a.AnimationState) != attackState) continue;
        lastAttackTime = sky::Time::time();
        StartRoutine(SwitchTriggerAfter(a.DamageTrigger, a.AnimationLength / 5.0f, true));
        StartRoutine(SwitchTriggerAfter(a.DamageTrigger, a.AnimationLength, false));
        PerformAttackEvent.Invoke(this);
    }
}

// The trigger is held as a Ref and looked up again after the wait, since it may be gone by then.
sky::Routine MeleeWeapon::SwitchTriggerAfter(sky::Ref<MeleeDamageTrigger> trigger, float delay, bool status) {
    co_await sky::Wait::Seconds(delay);
    if (MeleeDamageTrigger* t = trigger.Get()) t->SetAttackStatus(status);
}

void MeleeWeapon::UpdateStats(Player* hero) {
    if (!hero) return;
    const float s = HeroAttackSpeed();
    if (s <= meleeWeaponPlayerAttackSpeed) return;
    UpdateDelay(s);
    meleeWeaponPlayerAttackSpeed = s;
}

// Dividing the recorded values keeps repeated calls from compounding: a base delay of 1.0 gives
// 0.5 at speed 2, then 0.25 at speed 4, not 0.125.
void MeleeWeapon::UpdateDelay(float attackSpeed) {
    if (!lengthsRecorded) return;
    attackSpeed = EffectiveAttackSpeed(attackSpeed);
    AttackDelay = baseDelay / attackSpeed;
    for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
        MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::DamageTriggerActivator(bool activate) {
    for (const MeleeAnim& a : MeleeAnimations) {
        MeleeDamageTrigger* trigger = a.DamageTrigger.Get();
        if (!trigger) continue;
        // Switched off in both directions, so a trigger object that is shown again waits for a
        // swing before it hits.
        trigger->SetAttackStatus(false);
        trigger->sceneObject()->SetActive(activate);
    }
}

void MeleeWeapon::HitAlarm() {
    if (Player* hero = player.Get())
        EntityManager::Instance().OverallAlarm(hero, nullptr, transform().position(),
                                               static_cast<float>(AlarmRange));
}
