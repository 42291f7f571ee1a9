#pragma once
// A pooled, instantaneous radial blast: whoever wants one takes it from the pool, places it and calls
// Init. In that one call it hurts every damageable thing in range (damage falling off linearly to nothing
// at the rim), throws humans into their ragdolls when it is set to, and goes back to the pool. Here the
// damageable targets; props, body parts, ragdoll marks, vehicles and the shared explosion effect join with
// the rest of the combat side.

#include "character/Defence.h"
#include "combat/ForceMultipliers.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

class HitEntity;
namespace sky {
class Collider;
}

enum class ExplodableTypes : int {
    None = 0,
    Rigidbody = 1,
    HitEntity = 2,
    BodyPartDMGReceiver = 3,
    PDO = 4,
    Ragdoll = 5
};

// Base of pooled effects.
class Effect : public sky::Component {
public:
    virtual void Init() {}
    virtual void DeInit() {}
};

class Explosion : public Effect {
public:
    static constexpr float MinMassToBeExploded = 4.5f;

    int AffectedLayerMask = 0;
    int ExplosionBlockerLayerMask = 0;
    float ExplosionRange = 10.0f;
    float MaxDamage = 100.0f;
    ::DamageType DamageType = ::DamageType::Explosion;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000.0f;
    ::ForceMultipliers ForceMultipliers;

    sky::Ref<HitEntity> explosionInitiator;
    sky::Vector3 currentTargetPos{0.0f};
    sky::Vector3 currentDirection{0.0f};
    float currentMaxDamage = 0.0f;
    float currentForce = 0.0f;
    float currentDistance = 0.0f;
    float currentDamage = 0.0f;

    using Effect::Init;
    // The blast with this instance's present damage and range.
    void Init(HitEntity* initiator, const std::vector<sky::SceneObject*>& ignored);
    void Init(HitEntity* initiator, float maxDamage, float explosionRange,
              const std::vector<sky::SceneObject*>& ignored);
    void Init(HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
              const std::vector<sky::SceneObject*>& ignored);

    void ExplosionProcess(const std::vector<sky::SceneObject*>& ignored);
    ExplodableTypes GetExplodableType(sky::Collider* col, sky::Component*& component) const;
    // Whether `object` is one of `ignored` or below one of them.
    static bool OneOfThem(const std::vector<sky::SceneObject*>& ignored, const sky::SceneObject* object);
    bool TargetIsBlocked(const sky::Vector3& targetPos) const;

private:
    void ExplodeHitEntity(sky::Component* component);

    std::vector<sky::Ref<HitEntity>> explodedEntities;
};
