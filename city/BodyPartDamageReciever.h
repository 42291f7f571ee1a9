#pragma once
// A damageable body-part collider that passes its hits on to the whole body, scaled for the part.

#include "character/HitEntity.h"
#include "platform/core/Object.h"

class BodyPartDamageReciever : public HitEntity {
public:
    sky::Ref<HitEntity> RerouteEntity;
    float DamageCounter = 1.0f;

    // The body takes the hit: melee at full strength, every other type times DamageCounter.
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
};
