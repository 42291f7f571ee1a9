/*
 * Forwards a part's hit to RerouteEntity: with DamageCounter 2, a hit of 10 costs the body 20, or
 * 10 if melee; without an entity it is dropped.
 */
#include "city/BodyPartDamageReciever.h"

void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage,
                                   const sky::Vector3& hitPos, const sky::Vector3& hitVector,
                                   float defenceReduction) {
    HitEntity* body = RerouteEntity.Get();
    if (!body) return;
    const float factor = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
    body->OnHit(damageType, owner, damage * factor, hitPos, hitVector, defenceReduction);
}
