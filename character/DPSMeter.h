#pragma once
// Damage dummy for tuning weapons: takes no damage, sums what it is hit with and logs the rate.

#include "character/HitEntity.h"

class DPSMeter : public HitEntity {
public:
    float time = 10.0f; // seconds, counted in physics steps

    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    void FixedUpdate() override;

    float Sum() const { return sum; }

private:
    float sum = 0.0f;
    bool counting = false;
    float elapsed = 0.0f;
};
