#pragma once
// Pooled projectiles thrown by launchers: a ballistic body that explodes on contact, and a missile that
// flies to a point beside the launcher and then homes on a point or an entity. Both hurt what they touch
// and set off a pooled explosion; a copy's authored values are never overwritten by one use.

#include "character/Defence.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <string>

class HitEntity;
namespace sky {
class RigidBody;
class SphereCollider;
class TrailRenderer;
struct Collision;
} // namespace sky

class Projectile : public sky::Component {
public:
    // Handed to a use: keep the copy's authored value.
    static constexpr float KeepTemplateValue = -1.0f;

    std::string ExplosionPrefab;
    sky::Ref<sky::TrailRenderer> Trail;
    float ExplosionRange = 0.0f;
    float ExplosionDamage = 0.0f;
    float ExplosionForce = 0.0f;
    float ProjectileDamage = 0.0f;
    ::DamageType HitDamageType = ::DamageType::Explosion;
    float DefenceIgnorance = 0.0f;

    virtual void onHit() = 0;
    virtual void Init(HitEntity* projectileOwner) = 0;
    virtual void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                      ::DamageType damageType, float damageReduction) = 0;
    virtual void DeInit() = 0;

    void SetTrailActive(bool value);
    HitEntity* Owner() const { return currentOwner.Get(); }

    void Awake() override;

protected:
    // The copy's authored damages, or the given ones when they are not negative.
    void TakeDamages(float explosionMaxDamage, float projectileDamage);
    // Sets the explosion off at the projectile, once per flight.
    bool StartExploding();
    // Trail off, body at rest.
    void Stop();
    void ReturnToPool();

    sky::Ref<HitEntity> currentOwner;
    sky::Ref<sky::RigidBody> rigidBody;
    bool exploded = false;

private:
    float authoredExplosionDamage = 0.0f;
    float authoredProjectileDamage = 0.0f;
};

class BallisticProjectile : public Projectile {
public:
    std::string DetachedTrail; // smoke left behind, optional
    float DetachedTrailLifeTime = 0.0f;

    using Projectile::Init;
    void Init(HitEntity* projectileOwner) override;
    void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
              ::DamageType damageType, float damageReduction) override;
    void onHit() override;
    void DeInit() override;
    virtual void OnContact(const sky::Collision& collision);

    float FinalExplosionDamage() const { return finalExplosionDamage; }
    float FinalExplosionForce() const { return finalExplosionForce; }

    void OnCollisionEnter(const sky::Collision& collision) override { OnContact(collision); }

private:
    void StartDetachedTrail();

    float finalExplosionDamage = 0.0f;
    float finalExplosionForce = 0.0f;
};

class HomingProjectile : public Projectile {
public:
    static constexpr float ClearOfLauncher = 1.2f; // the contact volume waits until this far out
    static constexpr float FirstPointReach = 0.1f;
    static constexpr float EndPointReach = 0.01f;

    sky::Vector3 FirstPoint{0.0f}; // the first waypoint, from the launch point
    float Speed = 10.0f;

    using Projectile::Init;
    void Init(HitEntity* projectileOwner) override;
    void Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
              ::DamageType damageType, float damageReduction) override;
    // Homing on a point, or on an entity (a body part homes on its body).
    void Init(const sky::Vector3& position, HitEntity* projectileOwner, float explosionMaxDamage,
              float projectileDamage, ::DamageType damageType, float damageReduction);
    void Init(HitEntity* target, HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
              ::DamageType damageType, float damageReduction);
    void onHit() override;
    void DeInit() override;

    bool HomingToFirstPos() const { return homingToFirstPos; }
    bool HomingToTarget() const { return homingToTarget; }
    bool IsSimple() const { return isSimple; }
    const sky::Vector3& CurrentTargetPos() const { return currentTargetPos; }
    sky::SphereCollider* ContactVolume() const { return sphereCollider.Get(); }

    void FixedUpdate() override;
    void OnCollisionEnter(const sky::Collision& collision) override;

private:
    void LookUpParts();
    void StartHoming(const sky::Vector3& aim, HitEntity* owner, float explosionMaxDamage,
                     float projectileDamage, ::DamageType damageType, float damageReduction);
    // One step of a leg from startPosition toward `aim`; true once within `reach` of it.
    bool Fly(const sky::Vector3& aim, float reach);
    void MoveTo(const sky::Vector3& position, const sky::Vector3& lookAt);

    float homingStep = 0.0f;
    sky::Vector3 currentTargetPos{0.0f};
    sky::Vector3 endPosition{0.0f};
    sky::Vector3 startPosition{0.0f};
    sky::Ref<HitEntity> currentTarget;
    bool homingToFirstPos = false;
    bool homingToTarget = false;
    bool haveTarget = false;
    bool havePosition = false;
    bool isSimple = false;
    sky::Ref<sky::SphereCollider> sphereCollider;
    bool authoredGravity = true;
};
