/*
 * Runs one whole blast inside a single Init call. The shorter Init overloads fill in template
 * values, and the longest one shows the effect, runs ExplosionProcess and hands the object back to
 * the pool. ExplosionProcess walks the colliders in range, writes the "current" fields for each
 * and picks a handler by component. The handlers and TargetIsBlocked read those fields instead of
 * taking them as arguments, so they must run inside that loop. The lists explodedEntities and
 * keptDown last for one blast and keep a body made of many colliders from being hurt or held down
 * once per collider.
 */
#include "combat/Explosion.h"

#include "character/HitEntity.h"
#include "character/Human.h"
#include "city/BodyPartDamageReciever.h"
#include "city/HumanoidStatusNPC.h"
#include "city/RagdollMark.h"
#include "city/RagdollStatus.h"
#include "city/RagdollWakeUper.h"
#include "combat/ExplosionSFX.h"
#include "foundation/PoolManager.h"
#include "foundation/PseudoDynamicObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>

namespace {
// Closer than this, a target counts as being at the centre, where no direction can be worked out.
constexpr float kCentreEpsilon = 1e-5f;
constexpr size_t kExplodedRoom = 100;
} // namespace

// Init overwrites all three public values, so the copies have to be taken before the first Init.
void Explosion::Awake() {
    // A pooled copy remembers what its template made it, so one use never leaks into the next.
    templateDamage = MaxDamage;
    templateRange = ExplosionRange;
    templateForce = MaxForce;
}

// Passes on damage and range only; the next overload puts the template's force back.
void Explosion::Init(HitEntity* initiator, const Objects& ignored) {
    Init(initiator, templateDamage, templateRange, ignored);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, const Objects& ignored) {
    // An earlier use may have left its own force in MaxForce, so it is restored before being
    // handed on as an argument.
    MaxForce = templateForce;
    Init(initiator, maxDamage, explosionRange, MaxForce, ignored);
}

// With a range of zero or less nothing is shown or hurt, yet the object still goes back to the
// pool. The caller must treat it as given away once this returns.
void Explosion::Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
                     const Objects& ignored) {
    MaxForce = explosionForce;
    explosionInitiator = initiator;
    currentMaxDamage = maxDamage;
    ExplosionRange = explosionRange;
    MaxDamage = maxDamage;
    // A blast without a radius reaches nothing (and would divide by it).
    if (explosionRange > 0.0f) {
        // The effect is optional: without a registered ExplosionSFX the blast still does its
        // damage.
        if (ExplosionSFX* sfx = ExplosionSFX::Instance())
            sfx->Emit(transform().position(), ExplosionFxPrefab);
        ExplosionProcess(ignored);
    }
    // OnHit needs the initiator only during the blast, so the copy goes into the pool without a
    // link to it.
    explosionInitiator.Reset();
    if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
}

// Climbs from the object to its root comparing pointers, so listing one root covers its whole
// subtree. A null object gives false.
bool Explosion::OneOfThem(const Objects& ignored, const sky::SceneObject* object) {
    for (const sky::SceneObject* o = object; o; o = o->parent())
        if (std::find(ignored.begin(), ignored.end(), o) != ignored.end()) return true;
    return false;
}

bool Explosion::TargetIsBlocked(const sky::Vector3& targetPos) const {
    const sky::Vector3 origin = transform().position();
    const sky::Vector3 toTarget = targetPos - origin;
    const float distance = sky::Vec3::Magnitude(toTarget);
    // A target at the centre leaves no line to cast along, and the division below would be by
    // almost nothing; it counts as unsheltered.
    if (distance <= kCentreEpsilon) return false;
    // Colliders on one rigid body count as one target, so one part of a vehicle does not shelter
    // another part on the same body.
    const sky::RigidBody* ownBody = currentCollider ? currentCollider->attachedRigidbody() : nullptr;
    for (const sky::RaycastHit& hit :
         sky::Physics::RaycastAll(origin, toTarget / distance, distance, ExplosionBlockerLayerMask)) {
        // The target never shelters itself.
        if (currentCollider && (hit.collider == currentCollider ||
                                hit.collider->sceneObject() == currentCollider->sceneObject() ||
                                (ownBody && hit.collider->attachedRigidbody() == ownBody)))
            continue;
        return true;
    }
    return false;
}

// Looks only at the collider's own object, and the order settles which component wins when there
// are several. A body part can also turn up as a HitEntity, so it is asked for first; otherwise
// the hit would land on the part and not on its RerouteEntity.
ExplodableTypes Explosion::GetExplodableType(sky::Collider* col, sky::Component*& component) const {
    sky::SceneObject* o = col->sceneObject();
    if ((component = o->GetComponent<PseudoDynamicObject>())) return ExplodableTypes::PDO;
    if ((component = o->GetComponent<BodyPartDamageReciever>())) return ExplodableTypes::BodyPartDMGReceiver;
    if ((component = o->GetComponent<HitEntity>())) return ExplodableTypes::HitEntity;
    if ((component = o->GetComponent<RagdollMark>())) return ExplodableTypes::Ragdoll;
    component = nullptr;
    return ExplodableTypes::None;
}

void Explosion::ExplosionProcess(const Objects& ignored) {
    explodedEntities.clear();
    explodedEntities.reserve(kExplodedRoom);
    keptDown.clear();
    const sky::Vector3 centre = transform().position();
    for (sky::Collider* col : sky::Physics::OverlapSphere(centre, ExplosionRange, AffectedLayerMask)) {
        // Something an earlier target's death took away in this very blast.
        if (!col->isActiveAndEnabled()) continue;
        if (!ignored.empty() && OneOfThem(ignored, col->sceneObject())) continue;
        currentCollider = col;
        // Distance is measured to the nearest point of the bounds, so a large target is hurt by
        // how close its near side is, not its middle.
        currentTargetPos = col->bounds().ClosestPoint(centre);
        const sky::Vector3 toTarget = currentTargetPos - centre;
        currentDistance = sky::Vec3::Magnitude(toTarget);
        // A zero direction removes the push at the centre, except for the fixed lift that people
        // get.
        currentDirection = currentDistance <= kCentreEpsilon ? sky::Vec3::zero : toTarget / currentDistance;
        // With a range of 10 and a target 4 away the falloff is 0.6, so damage 100 becomes 60 and
        // force 1000 becomes 600. The clamp keeps a distance just over the range from giving
        // negative damage.
        const float falloff = std::max(0.0f, 1.0f - currentDistance / ExplosionRange);
        currentForce = MaxForce * falloff;
        currentDamage = currentMaxDamage * falloff;
        sky::Component* component = nullptr;
        switch (GetExplodableType(col, component)) {
        case ExplodableTypes::HitEntity:
            ExplodeHitEntity(component);
            break;
        case ExplodableTypes::BodyPartDMGReceiver:
            ExplodeBodyPart(component);
            break;
        case ExplodableTypes::PDO:
            ExplodePDO(component);
            break;
        case ExplodableTypes::Ragdoll:
            ExplodeRagdoll(component);
            break;
        default:
            break;
        }
    }
    // The lists hold raw pointers that could outlive their objects, so nothing is carried over to
    // the next blast.
    currentCollider = nullptr;
    explodedEntities.clear();
    keptDown.clear();
}

// Several parts can lead to the same entity; the duplicate check in ExplodeHitEntity lets one of
// them count. A missing RerouteEntity arrives there as null and is dropped.
void Explosion::ExplodeBodyPart(sky::Component* component) {
    auto* part = static_cast<BodyPartDamageReciever*>(component);
    ExplodeHitEntity(part->RerouteEntity.Get());
}

void Explosion::ExplodeHitEntity(sky::Component* component) {
    auto* entity = dynamic_cast<HitEntity*>(component);
    if (!entity || !entity->isActiveAndEnabled()) return;
    if (std::find(explodedEntities.begin(), explodedEntities.end(), entity) != explodedEntities.end()) return;
    // A sheltered entity is not recorded, so another of its colliders may still be reached later
    // in the loop. The first unsheltered collider settles the damage, even if a later one is
    // nearer.
    if (TargetIsBlocked(currentTargetPos)) return;
    // Damage comes before the throw, so the Dead checks below also see a target that this very hit
    // has killed.
    entity->OnHit(DamageType, explosionInitiator.Get(), currentDamage, currentTargetPos, currentDirection,
                  0.0f);
    explodedEntities.push_back(entity);
    // This flag gates everything below, not just people: without it ragdoll entities and vehicles
    // found here are hurt but not pushed.
    if (!ChangeHumanOnRagdoll) return;

    // The lift of one unit is added after scaling, so it stays the same at any distance. With
    // force 600 and multiplier 5 the push is 3000 along the direction plus 1 upward.
    const sky::Vector3 push = currentDirection * currentForce * ForceMultipliers.human + sky::Vec3::up;
    if (auto* human = dynamic_cast<Human*>(entity)) {
        if (!human->Dead && !human->RDExpInvul()) human->ReplaceOnRagdoll(true, push, false);
    } else if (auto* npc = dynamic_cast<HumanoidStatusNPC*>(entity)) {
        if (!npc->Dead && npc->Ragdollable) npc->ReplaceOnRagdoll(true, push);
    } else if (auto* ragdoll = dynamic_cast<RagdollStatus*>(entity)) {
        ExplodeRigidbody(ragdoll->GetComponentInParent<sky::RigidBody>(),
                         currentDirection * currentForce * ForceMultipliers.ragdoll, sky::Vec3::zero);
        KeepDown(ragdoll->GetComponent<RagdollWakeUper>());
    } else if (auto* vehicleStatus = dynamic_cast<VehicleStatus*>(entity)) {
        DrivableVehicle* vehicle = vehicleStatus->RootDrivableVehicle();
        sky::RigidBody* body = vehicle ? vehicle->MainRigidbody() : nullptr;
        if (!body) return;
        // With the default multipliers a force of 600 becomes 180 for a tank and 1200 for any
        // other vehicle.
        const float m = vehicle->GetVehicleType() == VehicleType::Tank ? ForceMultipliers.hevyVehicle
                                                                       : ForceMultipliers.car;
        const float r = sky::Random::Range(0.3f, 1.0f);
        // The spin axis is horizontal, across the blast direction, and its sign depends on whether
        // the hit point lies below the centre. The torque is multiplied by the mass so that heavy
        // vehicles turn over too, while the push is not. A blast straight up or down gives no
        // spin.
        const float s = currentDirection.y < 0.0f ? 1.0f : -1.0f;
        ExplodeRigidbody(body, m * currentForce * (currentDirection + sky::Vec3::up * r),
                         m * currentForce * s * body->mass() *
                             sky::Vec3::Cross(currentDirection, sky::Vec3::up));
    }
}

void Explosion::ExplodePDO(sky::Component* component) {
    // The shelter test has to come first, because the replacement happens whatever the force, even
    // with zero at the rim.
    if (TargetIsBlocked(currentTargetPos)) return;
    static_cast<PseudoDynamicObject*>(component)->ReplaceOnDynamic(
        currentDirection * currentForce * ForceMultipliers.PDO, sky::Vec3::zero);
}

// Each marked bone gets its own push, with no duplicate check, since the bones may be separate
// rigid bodies.
void Explosion::ExplodeRagdoll(sky::Component* component) {
    sky::SceneObject* bone = component->sceneObject();
    ExplodeRigidbody(bone->GetComponent<sky::RigidBody>(),
                     currentDirection * currentForce * ForceMultipliers.ragdoll, sky::Vec3::zero);
    // ExplodeRigidbody makes this test for its push alone and reports nothing back, so it is
    // repeated before the body is kept down.
    if (TargetIsBlocked(currentTargetPos)) return;
    // The body's own wake-up object sits below its hips: climb the bones, then look once in the root.
    for (sky::SceneObject* o = bone; o; o = o->parent()) {
        if (auto* wakeUper = o->GetComponentInChildren<RagdollWakeUper>()) {
            KeepDown(wakeUper);
            return;
        }
        // The first object with neither a rigid body nor a mark is taken as the root, and it has
        // just been searched. Climbing further could find the wake-up object of some other body.
        if (!o->GetComponent<sky::RigidBody>() && !o->GetComponent<RagdollMark>()) return;
    }
}

// Many bones lead to the same wake-up object, so it is switched off once per blast. Null is
// accepted, which lets callers pass a failed lookup.
void Explosion::KeepDown(RagdollWakeUper* wakeUper) {
    if (!wakeUper || std::find(keptDown.begin(), keptDown.end(), wakeUper) != keptDown.end()) return;
    keptDown.push_back(wakeUper);
    wakeUper->SetRagdollWakeUpStatus(false);
}

void Explosion::ExplodeRigidbody(sky::RigidBody* body, const sky::Vector3& force,
                                 const sky::Vector3& torque) {
    // Callers pass lookups unchecked, so null ends here. The mass is compared before the shelter
    // test to spare light bodies the ray cast.
    if (!body || body->mass() < MinMassToBeExploded || TargetIsBlocked(currentTargetPos)) return;
    body->AddForce(force, sky::ForceMode::Impulse);
    if (torque != sky::Vec3::zero) body->AddTorque(torque, sky::ForceMode::Impulse);
}
