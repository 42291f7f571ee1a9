#pragma once
// A launcher: a gun that spends its ammunition and raises its events like any other, but throws a pooled
// projectile from its muzzle instead of casting rays. A target closer than a metre is hit at once.

#include "combat/RangedWeapon.h"

#include <string>

namespace sky {
class RigidBody;
}

class RangeWeaponProjectile : public RangedWeapon {
public:
    static constexpr int MinDistanceForShoot = 1;
    static constexpr float AimWithoutHit = 100.0f; // aim point along the camera ray when it hits nothing

    std::string Projectile; // projectile template
    float ProjectileSpeedRate = 50.0f;
    float CurveRate = 0.0f;                 // upward share of the launch direction
    sky::Ref<sky::RigidBody> BaseRigidbody; // the carrier; its velocity joins the launch

    using RangedWeapon::Attack;
    void Attack(HitEntity* owner) override;
    void Attack(HitEntity* owner, const sky::Vector3& direction) override;
    void HomingAttack(HitEntity* owner, const sky::Vector3& targetPosition);
    void HomingAttack(HitEntity* owner, HitEntity* target);

private:
    sky::Vector3 CarrierVelocity() const;
    // A copy of the projectile at the muzzle, turned like it; null without a muzzle or a copy.
    sky::SceneObject* TakeProjectile() const;
    void Launch(sky::SceneObject* projectile, const sky::Vector3& direction) const;
    // The target at point-blank range takes the template's direct hit and its explosion.
    void HitAtOnce(const class CastResult& r, const sky::Vector3& at, const sky::Vector3& direction);
};
