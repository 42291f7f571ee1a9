#include "combat/Explosion.h"

#include "character/HitEntity.h"
#include "character/Human.h"
#include "foundation/PoolManager.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

void Explosion::Init(HitEntity* initiator, const std::vector<sky::SceneObject*>& ignored) {
    Init(initiator, MaxDamage, ExplosionRange, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
                     const std::vector<sky::SceneObject*>& ignored) {
    MaxForce = explosionForce;
    Init(initiator, maxDamage, explosionRange, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange,
                     const std::vector<sky::SceneObject*>& ignored) {
    explosionInitiator = initiator;
    currentMaxDamage = maxDamage;
    ExplosionRange = explosionRange;
    MaxDamage = maxDamage;
    ExplosionProcess(ignored);
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}

void Explosion::ExplosionProcess(const std::vector<sky::SceneObject*>& ignored) {
    explodedEntities.reserve(100);
    const Vector3 centre = transform().position();
    for (sky::Collider* col : sky::Physics::OverlapSphere(centre, ExplosionRange, AffectedLayerMask)) {
        if (!ignored.empty() && OneOfThem(ignored, col->sceneObject())) continue;
        currentTargetPos = col->bounds().ClosestPoint(centre);
        currentDistance = Vec3::Distance(centre, currentTargetPos);
        currentDirection =
            currentDistance > 1e-5f ? (currentTargetPos - centre) / currentDistance : Vec3::zero;
        const float share = ExplosionRange > 0.0f ? 1.0f - currentDistance / ExplosionRange : 0.0f;
        currentForce = MaxForce * share;
        currentDamage = currentMaxDamage * share;
        sky::Component* component = nullptr;
        if (GetExplodableType(col, component) == ExplodableTypes::HitEntity) ExplodeHitEntity(component);
    }
    explodedEntities.clear();
}

ExplodableTypes Explosion::GetExplodableType(sky::Collider* col, sky::Component*& component) const {
    component = col->sceneObject()->GetComponent<HitEntity>();
    return component ? ExplodableTypes::HitEntity : ExplodableTypes::None;
}

bool Explosion::OneOfThem(const std::vector<sky::SceneObject*>& ignored, const sky::SceneObject* object) {
    for (const sky::SceneObject* o = object; o; o = o->parent())
        if (std::find(ignored.begin(), ignored.end(), o) != ignored.end()) return true;
    return false;
}

bool Explosion::TargetIsBlocked(const Vector3& targetPos) const {
    return sky::Physics::Linecast(transform().position(), targetPos, ExplosionBlockerLayerMask);
}

void Explosion::ExplodeHitEntity(sky::Component* component) {
    auto* entity = dynamic_cast<HitEntity*>(component);
    if (!entity || !entity->enabled()) return;
    for (const sky::Ref<HitEntity>& done : explodedEntities)
        if (done.Get() == entity) return;
    if (TargetIsBlocked(currentTargetPos)) return;
    entity->OnHit(DamageType, explosionInitiator.Get(), currentDamage, currentTargetPos, currentDirection, 0.0f);
    explodedEntities.emplace_back(entity);
    if (!ChangeHumanOnRagdoll) return;
    if (auto* human = dynamic_cast<Human*>(entity); human && !human->Dead && !human->RDExpInvul())
        human->ReplaceOnRagdoll(true, currentDirection * currentForce * ForceMultipliers.human + Vec3::up, false);
}
