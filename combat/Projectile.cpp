/*
 * Flies pooled projectiles from Init to their return to the pool. Init clears the exploded flag
 * and sets owner and damages; a contact, or a homing missile's arrival, then leads to onHit, which
 * sets off the pooled explosion and calls DeInit. The ballistic kind leaves its motion to the
 * physics body, while the homing kind steers itself in FixedUpdate in two legs, first to a
 * waypoint and then to its target. Copies are reused, so each Init has to replace what the
 * previous flight left behind.
 */
#include "combat/Projectile.h"

#include "character/HitEntity.h"
#include "character/Player.h"
#include "city/BodyPartDamageReciever.h"
#include "combat/Explosion.h"
#include "foundation/PoolManager.h"
#include "platform/core/Time.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {
// A leg shorter than this is already flown.
constexpr float kShortestLeg = 1e-5f;

// Returns null for an empty prefab name or without a pool; the callers then skip the blast but
// still retire the projectile.
Explosion* TakeExplosion(const std::string& prefab, const Vector3& at) {
    if (prefab.empty() || !PoolManager::HasInstance()) return nullptr;
    return PoolManager::Instance().GetFromPool<Explosion>(prefab, at, sky::Quat::Identity());
}
} // namespace

// ---------------------------------------------------------------- shared

void Projectile::Awake() {
    // What the template made this copy: every use starts from it.
    authoredExplosionDamage = ExplosionDamage;
    authoredProjectileDamage = ProjectileDamage;
}

void Projectile::SetTrailActive(bool value) {
    sky::TrailRenderer* trail = Trail.Get();
    if (!trail) return;
    // Points left from the copy's earlier flight are dropped before the trail shows again, so it
    // doesn't stretch from the old place to the new one.
    if (value) trail->Clear();
    trail->SetEnabled(value);
}

// Only a negative argument restores the authored value; zero is a real value. With an authored
// explosion damage of 80, passing -1 gives 80 and passing 0 gives 0.
void Projectile::TakeDamages(float explosionMaxDamage, float projectileDamage) {
    ExplosionDamage = explosionMaxDamage < 0.0f ? authoredExplosionDamage : explosionMaxDamage;
    ProjectileDamage = projectileDamage < 0.0f ? authoredProjectileDamage : projectileDamage;
}

// Several contacts can arrive before the copy is back in the pool. The first call gets true and
// later ones false until an Init clears the flag, so one flight makes one explosion and one
// return.
bool Projectile::StartExploding() {
    if (exploded) return false;
    exploded = true;
    return true;
}

// The launcher adds its launch velocity to whatever the body already has, so speed left over here
// would carry into the copy's next flight.
void Projectile::Stop() {
    SetTrailActive(false);
    if (sky::RigidBody* body = rigidBody.Get()) {
        body->SetVelocity(Vec3::zero);
        body->SetAngularVelocity(Vec3::zero);
    }
}

void Projectile::ReturnToPool() {
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}

// ---------------------------------------------------------------- ballistic

void BallisticProjectile::Init(HitEntity* projectileOwner) {
    // The zero means no explosion damage for this use, while the direct hit keeps its authored
    // value.
    Init(projectileOwner, 0.0f, KeepTemplateValue, ::DamageType::Explosion, 0.0f);
}

void BallisticProjectile::Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                               ::DamageType damageType, float damageReduction) {
    exploded = false;
    currentOwner = projectileOwner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    TakeDamages(explosionMaxDamage, projectileDamage);
    // The hero's multipliers go into separate fields, leaving the base values alone. A damage of
    // 100 with a multiplier of 1.5 gives 150 on each use, rather than 225 on the second.
    finalExplosionDamage = ExplosionDamage;
    finalExplosionForce = ExplosionForce;
    if (auto* hero = dynamic_cast<Player*>(projectileOwner)) {
        finalExplosionDamage *= hero->stats.GetPlayerStat(StatsList::ExplosionDamageMult);
        finalExplosionForce *= hero->stats.GetPlayerStat(StatsList::ExplosionForceMult);
    }
    if (!rigidBody) rigidBody = GetComponent<sky::RigidBody>();
    SetTrailActive(true);
    if (!DetachedTrail.empty()) StartDetachedTrail();
}

// Borrows a second pooled object for the smoke and parents it to the projectile. The smoke must be
// detached before the projectile returns to the pool, or it would go back along with its parent;
// the event registered below does that.
void BallisticProjectile::StartDetachedTrail() {
    if (!PoolManager::HasInstance()) return;
    PoolManager& pool = PoolManager::Instance();
    auto* smoke = pool.GetFromPool<sky::ParticleSystem>(DetachedTrail);
    if (!smoke) return;
    sky::SceneObject* trail = smoke->sceneObject();
    trail->SetParent(sceneObject());
    trail->transform().SetLocalPosition(Vec3::zero);
    trail->transform().SetLocalRotation(sky::Quat::Identity());
    smoke->Play();
    const float lifeTime = DetachedTrailLifeTime;
    sky::Ref<sky::ParticleSystem> kept(smoke);
    // The smoke stays behind a while after the projectile is gone.
    pool.AddBeforeReturnEvent(
        sceneObject(), PoolEventProcessor::PoolEvent([kept, lifeTime](sky::SceneObject*) {
            sky::ParticleSystem* s = kept.Get();
            if (!s || !PoolManager::HasInstance()) return;
            s->sceneObject()->SetParent(nullptr);
            s->Stop();
            PoolManager& p = PoolManager::Instance();
            // This second event belongs to the smoke object itself: its remaining particles are
            // cleared when its own delayed return comes, so the next user starts with none.
            p.AddBeforeReturnEvent(s->sceneObject(), PoolEventProcessor::PoolEvent([kept](sky::SceneObject*) {
                                       if (sky::ParticleSystem* t = kept.Get()) t->Clear();
                                   }));
            p.ReturnToPoolWithDelay(s->sceneObject(), lifeTime);
        }));
}

void BallisticProjectile::OnContact(const sky::Collision& collision) {
    if (exploded || !collision.collider) return;
    auto* entity = collision.collider->sceneObject()->GetComponent<HitEntity>();
    const HitEntity* owner = currentOwner.Get();
    // The hero's shots pass the hero's own people.
    if (entity && owner && entity->Faction == Faction::Player && owner->Faction == Faction::Player) return;
    if (entity) {
        const sky::ContactPoint* first = collision.contactCount() > 0 ? &collision.GetContact(0) : nullptr;
        // A collision without contact points is reported at the projectile's own position with a
        // zero normal.
        entity->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage,
                      first ? first->point : transform().position(), first ? first->normal : Vec3::zero,
                      DefenceIgnorance);
    }
    onHit();
}

void BallisticProjectile::onHit() {
    if (!StartExploding()) return;
    // The blast is set up before DeInit, which clears the owner it is credited to.
    if (Explosion* blast = TakeExplosion(ExplosionPrefab, transform().position()))
        blast->Init(currentOwner.Get(), finalExplosionDamage, ExplosionRange, finalExplosionForce, {});
    DeInit();
}

void BallisticProjectile::DeInit() {
    Stop();
    currentOwner = nullptr;
    ReturnToPool();
}

// ---------------------------------------------------------------- homing

void HomingProjectile::LookUpParts() {
    if (!rigidBody) {
        rigidBody = GetComponent<sky::RigidBody>();
        // Gravity is read only when the body is first found. StartHoming switches it off on that
        // same body, so a later reading could record the switched-off state as the authored one.
        if (sky::RigidBody* body = rigidBody.Get()) authoredGravity = body->useGravity();
    }
    if (!sphereCollider) sphereCollider = GetComponent<sky::SphereCollider>();
    // Off until the missile is clear of its launcher.
    if (sky::SphereCollider* volume = sphereCollider.Get()) volume->SetEnabled(false);
}

void HomingProjectile::Init(HitEntity* projectileOwner) {
    Init(projectileOwner, 0.0f, KeepTemplateValue, ::DamageType::Explosion, 0.0f);
}

// isSimple makes FixedUpdate skip all steering and only watch for the distance at which the
// contact volume comes on. The launcher gives this kind of flight its velocity.
void HomingProjectile::Init(HitEntity* projectileOwner, float, float projectileDamage,
                            ::DamageType damageType, float damageReduction) {
    // Thrown like a ballistic projectile: the body flies it.
    exploded = false;
    LookUpParts();
    if (sky::RigidBody* body = rigidBody.Get()) body->SetUseGravity(authoredGravity);
    SetTrailActive(true);
    startPosition = transform().position();
    currentOwner = projectileOwner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    TakeDamages(KeepTemplateValue, projectileDamage);
    homingStep = 0.0f;
    havePosition = true;
    homingToFirstPos = true;
    isSimple = true;
    currentTargetPos = transform().position() + FirstPoint;
}

// Sets up what both homing Inits share and leaves haveTarget and havePosition to them. Each must
// set these afterwards, since the second leg chooses its aim by them.
void HomingProjectile::StartHoming(const Vector3& aim, HitEntity* owner, float explosionMaxDamage,
                                   float projectileDamage, ::DamageType damageType, float damageReduction) {
    exploded = false;
    currentOwner = owner;
    HitDamageType = damageType;
    DefenceIgnorance = damageReduction;
    TakeDamages(explosionMaxDamage, projectileDamage);
    LookUpParts();
    if (sky::RigidBody* body = rigidBody.Get()) body->SetUseGravity(false);
    SetTrailActive(true);
    const sky::Transform& t = transform();
    startPosition = t.position();
    endPosition = aim;
    // FirstPoint is laid along the missile's own axes, so the waypoint turns with the muzzle: (1,
    // 0, 2) means one unit to its right and two ahead.
    currentTargetPos =
        t.position() + t.right() * FirstPoint.x + t.up() * FirstPoint.y + t.forward() * FirstPoint.z;
    homingToFirstPos = true;
    homingToTarget = false;
    isSimple = false;
    homingStep = 0.0f;
}

void HomingProjectile::Init(const Vector3& position, HitEntity* projectileOwner, float explosionMaxDamage,
                            float projectileDamage, ::DamageType damageType, float damageReduction) {
    StartHoming(position, projectileOwner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
    havePosition = true;
    haveTarget = false;
    currentTarget = nullptr;
}

void HomingProjectile::Init(HitEntity* target, HitEntity* projectileOwner, float explosionMaxDamage,
                            float projectileDamage, ::DamageType damageType, float damageReduction) {
    // The body part is replaced before the aim is computed, so position, shoot offset and the
    // later tracking all come from the same entity. A part without a body counts as no target.
    if (auto* part = dynamic_cast<BodyPartDamageReciever*>(target)) target = part->RerouteEntity.Get();
    const Vector3 aim =
        target ? target->transform().position() + target->NPCShootVectorOffset() : transform().position();
    StartHoming(aim, projectileOwner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
    currentTarget = target;
    haveTarget = target != nullptr;
    // Nothing to home on: it flies to where it was sent.
    havePosition = !haveTarget;
}

void HomingProjectile::MoveTo(const Vector3& position, const Vector3& lookAt) {
    const Vector3 ahead = lookAt - position;
    // A direction of almost no length can't give a rotation, so the missile keeps its present one.
    if (Vec3::SqrMagnitude(ahead) > kShortestLeg * kShortestLeg)
        transform().SetRotation(sky::Quat::LookRotation(ahead));
    sky::RigidBody* body = rigidBody.Get();
    const float dt = sky::Time::fixedDeltaTime();
    if (body && !body->isKinematic() && dt > 0.0f) {
        // The body flies there within the step, so contacts along the way are seen.
        body->SetVelocity((position - body->position()) / dt);
        body->SetAngularVelocity(Vec3::zero);
    } else {
        transform().SetPosition(position);
    }
}

bool HomingProjectile::Fly(const Vector3& aim, float reach) {
    // homingStep is the distance flown since the leg began, and the position is worked out anew
    // from startPosition. At speed 10 and 0.02 s a step adds 0.2, so a leg of 2 is done in about
    // ten steps. If the aim moves away from 10 to 20 units after 5 are flown, the fraction drops
    // from 0.5 to 0.25, which is still 5 units from the start.
    homingStep += sky::Time::fixedDeltaTime() * Speed;
    const float leg = Vec3::Distance(aim, startPosition);
    // A leg of no length is flown at once.
    const float t = leg <= kShortestLeg ? 1.0f : sky::Mathf::Clamp01(homingStep / leg);
    const Vector3 next = startPosition + (aim - startPosition) * t;
    MoveTo(next, aim);
    return Vec3::Distance(next, aim) <= reach;
}

void HomingProjectile::FixedUpdate() {
    if (isSimple) {
        if (Vec3::Distance(transform().position(), startPosition) >= ClearOfLauncher)
            if (sky::SphereCollider* volume = sphereCollider.Get()) volume->SetEnabled(true);
        return;
    }
    if (homingToFirstPos) {
        // Within 0.1 of the waypoint counts as reached. The next leg then starts from the exact
        // waypoint with homingStep at zero; keeping the old distance would make the missile jump
        // ahead.
        if (!Fly(currentTargetPos, FirstPointReach)) return;
        homingToFirstPos = false;
        homingToTarget = true;
        startPosition = currentTargetPos;
        homingStep = 0.0f;
        if (sky::SphereCollider* volume = sphereCollider.Get()) volume->SetEnabled(true);
        return;
    }
    if (!homingToTarget) return;
    if (haveTarget) {
        HitEntity* target = currentTarget.Get();
        if (target && target->sceneObject()->activeInHierarchy()) {
            // endPosition is refreshed on each step while the target is active, so it holds the
            // last known place once the target disappears. The result of Fly is ignored here: a
            // tracked target is hit through a contact, not by arrival.
            endPosition = target->transform().position() + target->NPCShootVectorOffset();
            Fly(endPosition, 0.0f);
            return;
        }
        // The target is gone: on to where it was last.
        haveTarget = false;
        currentTarget = nullptr;
        havePosition = true;
    }
    if (havePosition && Fly(endPosition, EndPointReach)) {
        // Arrived with nothing to touch: it goes off where it was sent.
        havePosition = false;
        // onHit places the blast at the transform, so the missile is first set exactly on the end
        // point.
        transform().SetPosition(endPosition);
        if (sky::RigidBody* body = rigidBody.Get()) body->SetPosition(endPosition);
        onHit();
    }
}

void HomingProjectile::OnCollisionEnter(const sky::Collision& collision) {
    if (exploded || !collision.collider) return;
    if (auto* entity = collision.collider->sceneObject()->GetComponent<HitEntity>()) {
        const sky::ContactPoint* first = collision.contactCount() > 0 ? &collision.GetContact(0) : nullptr;
        entity->OnHit(::DamageType::Explosion, currentOwner.Get(), ProjectileDamage,
                      first ? first->point : transform().position(), first ? first->normal : Vec3::zero,
                      0.0f);
    }
    onHit();
}

void HomingProjectile::onHit() {
    if (!StartExploding()) return;
    if (Explosion* blast = TakeExplosion(ExplosionPrefab, transform().position()))
        blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange, {});
    DeInit();
}

void HomingProjectile::DeInit() {
    Stop();
    if (sky::SphereCollider* volume = sphereCollider.Get()) volume->SetEnabled(false);
    ReturnToPool();
    currentOwner = nullptr;
    // Clearing the flight flags makes FixedUpdate do nothing until the next Init.
    isSimple = homingToFirstPos = homingToTarget = haveTarget = havePosition = false;
}
