#pragma once
// A pooled, instantaneous radial blast: in one Init call it shows its effect and sound, hurts every
// damageable thing in range with damage falling off linearly to the rim, pushes bodies, throws people into
// their ragdolls, and goes back to the pool.

#include "character/Defence.h"
#include "combat/Effect.h"
#include "combat/ForceMultipliers.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace sky {
class Collider;
class RigidBody;
} // namespace sky
class HitEntity;
class RagdollWakeUper;

enum class ExplodableTypes {
    None = 0,
    Rigidbody = 1,
    HitEntity = 2,
    BodyPartDMGReceiver = 3,
    PDO = 4,
    Ragdoll = 5
};

class Explosion : public Effect {
public:
    static constexpr float MinMassToBeExploded = 4.5f; // lighter bodies are not pushed

    int AffectedLayerMask = 0;         // layers searched for targets
    int ExplosionBlockerLayerMask = 0; // layers that shelter a target
    std::string ExplosionFxPrefab;     // effect template; empty for the shared burst
    float ExplosionRange = 10.0f;
    float MaxDamage = 100.0f;
    ::DamageType DamageType = ::DamageType::Explosion;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000.0f;
    ::ForceMultipliers ForceMultipliers;

    using Objects = std::vector<sky::SceneObject*>;

    using Effect::Init;
    // With the template's own damage, range and force.
    void Init(HitEntity* initiator, const Objects& ignored);
    // With the template's own force.
    void Init(HitEntity* initiator, float maxDamage, float explosionRange, const Objects& ignored);
    void Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
              const Objects& ignored);

    void ExplosionProcess(const Objects& ignored);
    ExplodableTypes GetExplodableType(sky::Collider* col, sky::Component*& component) const;
    // True when the object is one of the array's or a descendant of one.
    static bool OneOfThem(const Objects& ignored, const sky::SceneObject* object);
    // Whether something on the blocker layers, other than the target itself, lies on the line to the point.
    bool TargetIsBlocked(const sky::Vector3& targetPos) const;

    void Awake() override;

    // What the last processed target got (kept after the blast).
    const sky::Vector3& CurrentTargetPos() const { return currentTargetPos; }
    float CurrentDamage() const { return currentDamage; }
    float CurrentForce() const { return currentForce; }

private:
    void ExplodeHitEntity(sky::Component* component);
    void ExplodeBodyPart(sky::Component* component);
    void ExplodePDO(sky::Component* component);
    void ExplodeRagdoll(sky::Component* component);
    void ExplodeRigidbody(sky::RigidBody* body, const sky::Vector3& force, const sky::Vector3& torque);
    void KeepDown(RagdollWakeUper* wakeUper);

    sky::Ref<HitEntity> explosionInitiator;
    sky::Vector3 currentTargetPos{0.0f};
    sky::Vector3 currentDirection{0.0f};
    float currentMaxDamage = 0.0f;
    float currentForce = 0.0f;
    float currentDistance = 0.0f;
    float currentDamage = 0.0f;
    std::vector<HitEntity*> explodedEntities;
    // What the blast does without arguments: the template's own values, as made.
    float templateDamage = 100.0f;
    float templateRange = 10.0f;
    float templateForce = 1000.0f;
    // The collider being processed, which never shelters itself.
    sky::Collider* currentCollider = nullptr;
    std::vector<RagdollWakeUper*> keptDown;
};
