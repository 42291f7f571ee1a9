#include "combat/MeleeWeapon.h"

#include "character/Player.h"
#include "character/StatsManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace {

float HeroAttackSpeed() {
    const StatsManager* stats = StatsManager::Instance();
    return stats ? stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed) : 1.0f;
}

} // namespace

void MeleeWeapon::Start() {
    Weapon::Start();
    Archetype = WeaponArchetype::Melee;
    m_player = dynamic_cast<Player*>(WeaponOwner());
    animationsLength.clear();
    for (const MeleeAnim& a : MeleeAnimations)
        animationsLength.push_back(a.AnimationLength);
    lengthsRecorded = true;
    baseDelay = AttackDelay;
    if (m_player) {
        meleeWeaponPlayerAttackSpeed = HeroAttackSpeed();
        UpdateDelay(meleeWeaponPlayerAttackSpeed);
    }
}

int MeleeWeapon::GetMeleeAttackState() const {
    if (IsOnCooldown()) return static_cast<int>(MeleeAttackState::Idle);
    if (MeleeAnimations.empty()) return static_cast<int>(MeleeAttackState::None);
    const int i = sky::Random::Range(0, static_cast<int>(MeleeAnimations.size()));
    return static_cast<int>(MeleeAnimations[static_cast<size_t>(i)].AnimationState);
}

void MeleeWeapon::MeleeAttack(int attackState) {
    if (!isActiveAndEnabled()) return;
    for (const MeleeAnim& a : MeleeAnimations) {
        if (static_cast<int>(a.AnimationState) != attackState) continue;
        lastAttackTime = sky::Time::time();
        PerformAttackEvent.Invoke(this);
    }
}

void MeleeWeapon::UpdateStats(Player* player) {
    if (!player) return;
    const float s = HeroAttackSpeed();
    if (s <= meleeWeaponPlayerAttackSpeed) return;
    UpdateDelay(s);
    meleeWeaponPlayerAttackSpeed = s;
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
    if (!lengthsRecorded || attackSpeed <= 0.0f) return;
    AttackDelay = baseDelay / attackSpeed;
    for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
        MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}
