/*
 * Turns a shot into a thrown projectile. Each attack first has to pass PrepareAttack; then a
 * pooled copy is taken at the muzzle and either pushed off by Launch or handed to its homing Init.
 * Only the camera-aimed attack can skip the projectile, when the ray is shorter than
 * MinDistanceForShoot. The shoot alarm follows even when no copy could be had.
 */
#include "combat/RangeWeaponProjectile.h"

#include "character/HitEntity.h"
#include "character/TargetManager.h"
#include "combat/Explosion.h"
#include "combat/Projectile.h"
#include "foundation/PoolManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"

using sky::Vector3;
namespace Vec3 = sky::Vec3;

Vector3 RangeWeaponProjectile::CarrierVelocity() const {
    const sky::RigidBody* carrier = BaseRigidbody.Get();
    return carrier ? carrier->velocity() : Vec3::zero;
}

// The copy has to be posed like the muzzle from the start, because a homing missile lays its first
// waypoint along its own axes.
sky::SceneObject* RangeWeaponProjectile::TakeProjectile() const {
    const sky::Transform* muzzle = MuzzleTransform();
    if (!muzzle || !PoolManager::HasInstance()) return nullptr;
    return PoolManager::Instance().GetFromPool(Projectile, muzzle->position(), muzzle->rotation());
}

void RangeWeaponProjectile::Launch(sky::SceneObject* projectile, const Vector3& direction) const {
    // VelocityChange ignores the body's mass, so light and heavy projectiles leave equally fast.
    // With rate 50, curve 0.1 and direction (0, 0, 1) the push is (0, 5, 50), plus the carrier's
    // velocity.
    if (auto* body = projectile->GetComponent<sky::RigidBody>())
        body->AddForce(CarrierVelocity() + ProjectileSpeedRate * (direction + CurveRate * Vec3::up),
                       sky::ForceMode::VelocityChange);
    // The explosion keeps its authored damage, while the direct hit takes the weapon's Damage.
    if (auto* p = projectile->GetComponent<::Projectile>())
        p->Init(WeaponOwner(), ::Projectile::KeepTemplateValue, Damage, WeaponDamageType, DefenceIgnorence);
}

// Reads the values from the template itself, so no projectile leaves the pool. The explosion
// follows even if the ray struck something that is no HitEntity.
void RangeWeaponProjectile::HitAtOnce(const CastResult& r, const Vector3& at, const Vector3& direction) {
    const auto* authored = TemplateComponent<::Projectile>(Projectile);
    if (!authored) return;
    if (HitEntity* victim = r.HitEntity.Get())
        victim->OnHit(authored->HitDamageType, WeaponOwner(), authored->ProjectileDamage, at, direction,
                      0.0f);
    if (authored->ExplosionPrefab.empty() || !PoolManager::HasInstance()) return;
    if (auto* blast = PoolManager::Instance().GetFromPool<Explosion>(authored->ExplosionPrefab, at,
                                                                     sky::Quat::Identity()))
        blast->Init(WeaponOwner(), authored->ExplosionDamage, authored->ExplosionRange,
                    authored->ExplosionForce, {});
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    TargetManager* aiming = TargetManager::Instance();
    if (!aiming) return;
    Vector3 dir(0.0f);
    // The ray starts at the camera but the projectile at the muzzle, so the shot needs a point to
    // aim at: the hit position, or one 100 units along the ray.
    const CastResult& r = aiming->ShootFromCamera(owner, GetScatterVector(), dir, AttackDistance, this, true);
    Vector3 aim;
    if (r.TargetObject) {
        aim = r.HitPosition;
    } else {
        const sky::Camera* camera = aiming->Camera.Get();
        aim = (camera ? camera->transform().position() : transform().position()) + dir * AimWithoutHit;
    }
    if (r.RayLength < static_cast<float>(MinDistanceForShoot)) {
        HitAtOnce(r, aim, dir);
    } else if (sky::SceneObject* projectile = TakeProjectile()) {
        const sky::Transform& muzzle = projectile->transform();
        Vector3 d = aim - muzzle.position();
        // Never backwards out of the muzzle: then along the camera ray.
        if (Vec3::Dot(d, muzzle.forward()) < 0.0f) d = dir;
        Launch(projectile, Vec3::Normalized(d));
    }
    OnShootAlarm(owner, nullptr);
}

void RangeWeaponProjectile::Attack(HitEntity* owner, const Vector3& direction) {
    if (!PrepareAttack()) return;
    if (sky::SceneObject* projectile = TakeProjectile()) Launch(projectile, Vec3::Normalized(direction));
    OnShootAlarm(owner, nullptr);
}

// No push is given here: the missile's Init turns gravity off and its own steering sets the speed.
void RangeWeaponProjectile::HomingAttack(HitEntity* owner, const Vector3& targetPosition) {
    if (!PrepareAttack()) return;
    if (sky::SceneObject* projectile = TakeProjectile())
        if (auto* missile = projectile->GetComponent<HomingProjectile>())
            missile->Init(targetPosition, WeaponOwner(), ::Projectile::KeepTemplateValue, Damage,
                          WeaponDamageType, DefenceIgnorence);
    OnShootAlarm(owner, nullptr);
}

// The owner check comes after PrepareAttack and before the pool is asked, so no copy is taken and
// no alarm raised.
void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity* target) {
    if (!PrepareAttack()) return;
    // Aimed at its own owner it spends the shot and launches nothing.
    if (target == owner) return;
    if (sky::SceneObject* projectile = TakeProjectile())
        if (auto* missile = projectile->GetComponent<HomingProjectile>())
            missile->Init(target, WeaponOwner(), ::Projectile::KeepTemplateValue, Damage, WeaponDamageType,
                          DefenceIgnorence);
    OnShootAlarm(owner, target);
}
