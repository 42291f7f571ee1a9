/*
 * Each receiver serves one ragdoll episode: RagdollStatus::Init finds or adds one on the named
 * bones and fills in its links and multiplier, and RagdollStatus::DeInit cuts them and destroys
 * it.
 */
#pragma once
// A damageable ragdoll bone: routes hits and hard impacts to the ragdoll's status, pushing the body.

#include "character/HitEntity.h"
#include "platform/core/Object.h"

class RagdollStatus;
namespace sky {
class RigidBody;
}

class RagdollDamageReciever : public HitEntity {
public:
    static constexpr float OnCollisionKnockingTreshold = 6.0f;
    static constexpr float MaxVelocityCounter = 15.0f;
    static constexpr float AppliedForceReducer = 20.0f;
    // Static, so the receivers on all bones share one set of layer numbers; -1 is not a layer
    // index.
    static inline int terrainLayerNumber = -1;
    static inline int staticObjectLayerNumber = -1;
    static inline int complexStaticObjectLayerNumber = -1;
    static inline int WaterLayerNumber = -1;

    sky::Ref<RagdollStatus> RdStatus;
    // Filled only on the chest bone; RagdollStatus::DeInit returns it to the pool.
    sky::Ref<sky::SceneObject> RecieverSensor;
    sky::Ref<sky::SceneObject> rootParent;
    float DamageMultiplier = 1.0f;

    // Speed of the bone's body.
    float Magnitude() const;
    sky::RigidBody* BodyPartRigidbody() const { return rigidBody.Get(); }

    void Awake() override;
    void Start() override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const sky::Vector3& hitPos,
               const sky::Vector3& hitVector, float defenceReduction = 0.0f) override;
    // Empty because death belongs to the whole body and is handled by RagdollStatus::OnDie.
    void OnDie() override {}
    void OnCollisionEnter(const sky::Collision& collision) override;

private:
    sky::Ref<sky::RigidBody> rigidBody;
};
