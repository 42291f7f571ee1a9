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

private:
    sky::Ref<sky::RigidBody> mainRigidbody;
};
