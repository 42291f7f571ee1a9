#pragma once
// The humanoid body on the damageable base: the hero's and any person's. Here what the motor and the
// sensors read of it: swimming and drowning, the attack request and the main rigid body.

#include "character/AttackState.h"
#include "character/HitEntity.h"
#include "platform/core/Object.h"

namespace sky {
class RigidBody;
}

class Human : public HitEntity {
public:
    bool IsSwiming = false;
    bool IsDrowning = false;
    // Height of the swimming body relative to the water surface.
    float SwimOffset = -1.6f;
    float SwimLerpMult = 5.0f;
    float DamagePerDrow = 10.0f;
    bool IsTransformer = false;

    // The attack request of this step.
    AttackState attackState;

    // The body's rigid body, looked up once.
    sky::RigidBody* MainRigidbody();

    // Counted explosion invulnerability: on while the count is above 0.
    bool RDExpInvul() const { return rdExpInvul; }
    // Swaps the body for its ragdoll and pushes the ragdoll's hips by `forceVector` (an impulse). The
    // swap itself joins with the ragdoll body.
    virtual void ReplaceOnRagdoll(bool /*canWakeUp*/, const sky::Vector3& /*forceVector*/,
                                  bool /*isDrowning*/) {}

protected:
    bool rdExpInvul = false;
    int rdExpInvulCount = 0;

private:
    sky::Ref<sky::RigidBody> mainRigidbody;
};
