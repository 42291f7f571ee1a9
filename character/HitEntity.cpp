/*
 * Wounds go through OnHit: defence lowers the damage, the hit is recorded, Health drops, and at
 * zero OnDie tells the registry, the listeners and the game event manager. Die is only a large hit
 * on the same path. Initialization and Resurrect make the entity alive again and can register it.
 */
#include "character/HitEntity.h"

#include "character/EntityManager.h"
#include "combat/HitEffects.h"
#include "platform/core/SceneObject.h"
#include "quests/GameEventManager.h"

HitEntity::HitEntity() {
    Defence.Init(10);
}

void HitEntity::Awake() {
    Defence.MergeDuplicates();
}

void HitEntity::Initialization(bool setUpHealth, bool registerIManager) {
    // Listeners of an earlier life are dropped, so subscribe after this call; Resurrect keeps
    // them.
    DiedEvent.Clear();
    Dead = false;
    if (setUpHealth) Health->Setup();
    if (registerIManager) EntityManager::Instance().Register(this);
    LastDamageType = DamageType::Instant;
}

void HitEntity::Drowning(float, float) {}

void HitEntity::Resurrect(bool registerInManager) {
    if (!Dead) return;
    Health->Setup();
    Dead = false;
    if (registerInManager) EntityManager::Instance().Register(this);
    ResurrectedEvent.Invoke();
}

void HitEntity::Die() {
    Die(nullptr);
}

void HitEntity::Die(HitEntity* lastHitOwner) {
    // Twice the current health still kills through an Instant defence of 0.5: at 50 health, 100
    // comes in and 50 gets through.
    OnHit(DamageType::Instant, lastHitOwner, 2.0f * Health->Current, sky::Vec3::zero, sky::Vec3::zero, 0.0f);
}

void HitEntity::OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
                      const sky::Vector3& hitVector, float defenceReduction) {
    if (Dead) return;
    float d = Defence.GetValue(damageType);
    // The reduction cuts into defence but never turns it into extra damage: 0.5 less 0.2 leaves
    // 0.3, so 100 damage becomes 70.
    float e = d > defenceReduction ? d - defenceReduction : 0.0f;
    // Stored before the damage is applied, because OnDie and the registry read the owner from
    // here.
    LastHitOwner = owner;
    LastHitVector = hitVector;
    damage = damage - e * damage;
    LastDamage = damage;
    LastDamageType = damageType;
    if (!Immortal) {
        Health->Change(-damage);
        OnHitEvent.Invoke(owner);
        if (Health->Current <= 0.0f) OnDie();
        DamageEvent.Invoke(damage, owner);
    }
    SpecifficEffect(hitPos);
}

void HitEntity::SpecifficEffect(const sky::Vector3& hitPos) {
    switch (HitEffect) {
    case HitEffectType::Blood:
        if (auto* fx = BloodHitEffect::Instance()) fx->Emit(hitPos);
        break;
    case HitEffectType::Sparks:
        if (auto* fx = SparksHitEffect::Instance()) fx->Emit(hitPos);
        break;
    }
}

bool HitEntity::OnHealthPickUp(float hp) {
    if (Dead) return false;
    if (Health->Current < Health->Max) Health->Change(hp);
    return false;
}

void HitEntity::OnDieEventCaller() {
    OnDie();
}

void HitEntity::OnDie() {
    if (Dead) return;
    // Set first, so a listener that causes another hit or death returns early instead of running
    // this again.
    Dead = true;
    EntityManager::Instance().OnDeath(this);
    DiedEvent.Invoke();
    GameEventManager::Instance().Event().NpcKilledEvent(transform().position(), Faction, this,
                                                        LastHitOwner.Get());
}

sky::Vector3 HitEntity::NPCShootVectorOffset() const {
    // The local offset is turned to the entity's own axes; the result is a vector with no position
    // added.
    const auto& t = transform();
    return t.right() * NpcShootVectorOffset.x + t.up() * NpcShootVectorOffset.y +
           t.forward() * NpcShootVectorOffset.z;
}
