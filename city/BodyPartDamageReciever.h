#pragma once
// A body part's hit box: hits go to the whole body, scaled by the part's factor (melee blows count once).

#include "character/HitEntity.h"
#include "platform/core/Object.h"

class BodyPartDamageReciever : public HitEntity {
public:
    sky::Ref<HitEntity> RerouteEntity; // the body
    float DamageCounter = 1.0f;

    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override {
        const float factor = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
        if (HitEntity* body = RerouteEntity.Get())
            body->OnHit(damageType, owner, damage * factor, hitPos, hitVector, defenceReduction);
    }
};
