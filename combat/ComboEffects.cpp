/*
 * Turns combos into gains for the hero. The damage, defence and speed effects remember the
 * original values and work out each stack from those, so stacks add up without compounding and
 * clearing writes the originals back. Defence and speed also keep a changed flag, which holds them
 * to one body while a boost is on. Immunity is taken once and released once instead of being
 * computed. The health and experience bursts have no stacks: each start pays out once from the
 * combo's multiplier.
 */
#include "combat/ComboEffects.h"

#include "character/AnimationController.h"
#include "character/HitEntity.h"
#include "character/Human.h"
#include "character/LevelManager.h"
#include "character/PlayerInteractionsManager.h"
#include "combat/MeleeWeapon.h"
#include "combat/SpecialWeaponComboController.h"
#include "combat/Weapon.h"
#include "foundation/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {
// Asked anew at each use, because the hero can change bodies; callers must handle null.
HitEntity* CurrentHero() {
    PlayerInteractionsManager* pim = PlayerInteractionsManager::Find();
    return pim ? pim->Player() : nullptr;
}
} // namespace

// ---------------------------------------------------------------- damage

void DamageBurstCombo::Start() {
    BaseComboEffect::Start();
    auto* controller = GetComponent<SpecialWeaponComboController>();
    // The weapon linked to the combo controller comes first, then one on this object. Its damage
    // is read once here, and later stacks and clears are written from that value.
    Weapon* weapon = controller ? controller->LinkedWeapon.Get() : nullptr;
    if (!weapon) weapon = GetComponent<Weapon>();
    linkedWeapon = weapon;
    if (weapon) originalDamage = weapon->Damage;
}

void DamageBurstCombo::SetDamage(float damage) {
    Weapon* weapon = linkedWeapon.Get();
    if (!weapon) return;
    // A melee weapon has its own setter, so its damage goes through that and not straight into the
    // field.
    if (auto* melee = dynamic_cast<MeleeWeapon*>(weapon))
        melee->SetDamage(damage);
    else
        weapon->Damage = damage;
}

void DamageBurstCombo::AddStackEffect() {
    // With an original damage of 40 and 10 percent per stack, three stacks give 40 + 10 * (40 * 3)
    // / 100 = 52.
    SetDamage(originalDamage +
              DamagePercentPerStack * (originalDamage * static_cast<float>(currStacks)) / 100.0f);
}

void DamageBurstCombo::ClearStacksEffects() {
    SetDamage(originalDamage);
}

// ---------------------------------------------------------------- defence

void DefenceBurstCombo::Start() {
    BaseComboEffect::Start();
    TakeHero();
}

void DefenceBurstCombo::TakeHero() {
    HitEntity* hero = CurrentHero();
    // While a boost is on, the known body is kept: reading a defence now could take a boosted
    // value for the original, and the old body would never get its own back. A new hero is taken
    // at the first stack after a clear.
    if (changed || !hero || hero == player.Get()) return;
    player = hero;
    originalDefence = hero->Defence;
}

void DefenceBurstCombo::AddStackEffect() {
    TakeHero();
    HitEntity* hero = player.Get();
    if (!hero) return;
    // Plain points, not percent: an original of 5 with 2 per stack gives 11 at three stacks.
    hero->Defence = originalDefence + DefencePerStack * static_cast<float>(currStacks);
    changed = true;
}

void DefenceBurstCombo::ClearStacksEffects() {
    if (!changed) return;
    // Dropped even if the body is gone, so that TakeHero can take the next one.
    changed = false;
    if (HitEntity* hero = player.Get()) hero->Defence = originalDefence;
}

// ---------------------------------------------------------------- speed

void SpeedBurstCombo::Start() {
    BaseComboEffect::Start();
    TakeHero();
}

void SpeedBurstCombo::TakeHero() {
    HitEntity* hero = CurrentHero();
    AnimationController* motor = hero ? hero->GetComponent<AnimationController>() : nullptr;
    // The same rule as for defence, applied to the motor: no switch while boosted, and no second
    // reading of a motor already known.
    if (changed || !motor || motor == animationController.Get()) return;
    animationController = motor;
    originalSpeedMults = motor->SpeedMults();
    originalAirSpeed = motor->AirSpeed();
    originalClimbeSpeed = motor->ClimbingSpeed;
}

void SpeedBurstCombo::AddStackEffect() {
    TakeHero();
    AnimationController* motor = animationController.Get();
    if (!motor) return;
    // Two stacks of 10 percent make k 0.2, so a climbing speed of 3 becomes 3.6. The same factor
    // raises the ground and air speeds.
    const float k = static_cast<float>(currStacks) * SpeedPercentPerStack / 100.0f;
    motor->SetSpeedMults(originalSpeedMults + originalSpeedMults * k);
    motor->SetAirSpeed(originalAirSpeed + originalAirSpeed * k);
    motor->ClimbingSpeed = originalClimbeSpeed + originalClimbeSpeed * k;
    changed = true;
}

void SpeedBurstCombo::ClearStacksEffects() {
    // A stop without any stack applied writes nothing, so speeds set elsewhere stay as they are.
    if (!changed) return;
    changed = false;
    AnimationController* motor = animationController.Get();
    if (!motor) return;
    motor->SetSpeedMults(originalSpeedMults);
    motor->SetAirSpeed(originalAirSpeed);
    motor->ClimbingSpeed = originalClimbeSpeed;
}

// ---------------------------------------------------------------- knock-down immunity

void ImuneToFallCombo::Start() {
    BaseComboEffect::Start();
    if (auto* hero = dynamic_cast<Human*>(CurrentHero())) {
        originalCollisionInvul = hero->RDCollInvul();
        originalExplosionInvul = hero->RDExpInvul();
    }
}

void ImuneToFallCombo::AddStackEffect() {
    auto* hero = dynamic_cast<Human*>(CurrentHero());
    if (!hero) return;
    // A body switch while stacked gives the old body's counts back before the new body takes them.
    if (player.Get() != hero) ClearStacksEffects();
    player = hero;
    // Taken once however many stacks follow; the flag pairs it with a single release.
    if (CollisionInvul && !tookCollision) {
        hero->SetRDCollInvul(true);
        tookCollision = true;
    }
    if (ExplosionInvul && !tookExplosion) {
        hero->SetRDExpInvul(true);
        tookExplosion = true;
    }
}

// The flags, not the settings, decide what is released, so changing a setting during the effect
// doesn't upset the pairing. Calling this with nothing taken does nothing.
void ImuneToFallCombo::ClearStacksEffects() {
    Human* hero = player.Get();
    if (hero && tookCollision) hero->SetRDCollInvul(false);
    if (hero && tookExplosion) hero->SetRDExpInvul(false);
    tookCollision = tookExplosion = false;
}

// ---------------------------------------------------------------- one-off bursts

void HPRegenCombo::StartEffect(ComboInfo* comboInfo) {
    HitEntity* hero = CurrentHero();
    if (!hero || !comboInfo || !hero->Health) return;
    // The cap applies to the share, before it meets the health: 0.05 per kill at multiplier 4 is
    // 0.2, a cap of 0.15 cuts it to 0.15, and a maximum health of 200 then gives 30.
    const float share =
        std::min(PerKillHPRegen * static_cast<float>(comboInfo->ComboMultiplier), MaxAdditionalHPRegen);
    const float amount = share * hero->Health->Max;
    // Through the stat, so health stays within its bounds and the display follows.
    hero->Health->Change(amount);
    if (DebugLog) sky::Log::Info("HP regen: " + std::to_string(amount));
}

void ExperienceBurstCombo::StartEffect(ComboInfo* comboInfo) {
    HitEntity* victim = comboInfo ? comboInfo->LastVictim.Get() : nullptr;
    LevelManager* levels = LevelManager::Find();
    if (!victim || !levels) return;
    const float share =
        std::min(PerKillExpMult * static_cast<float>(comboInfo->ComboMultiplier), MaxAdditionalExpMult);
    // The fraction is dropped: a share of 0.5 on a victim worth 25 gives 12, and a small share can
    // give 0.
    const int exp = static_cast<int>(std::trunc(share * victim->ExperienceForAKill));
    levels->AddExperience(exp, false);
    if (DebugLog && GameManager::ShowDebugs) sky::Log::Info("Experience burst: " + std::to_string(exp));
}
