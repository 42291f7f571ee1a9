/*
 * Floats a body toward a set height on each physics step, once Init has armed it with a body and
 * that height. A spring-like force and a direct position correction work together, while sideways
 * drift is limited and spin about the vertical axis removed.
 */
#include "city/RagdollDrowning.h"

#include "character/PlayerManager.h"
#include "foundation/PoolManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

void RagdollDrowning::Init(sky::RigidBody* hipsBody, float height) {
    isInit = true;
    waterHight = height;
    hips = hipsBody;
    if (hipsBody) hipsBody->SetVelocity(sky::Vec3::zero);
}

void RagdollDrowning::FixedUpdate() {
    sky::RigidBody* body = hips.Get();
    if (!isInit || !body) return;
    PlayerManager* pm = PlayerManager::Find();
    if (!pm || !pm->OnPlayerSignline(transform())) {
        // Out of the hero's sight the body is given back; one the pool does not hold stays.
        if (PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(sceneObject());
        return;
    }
    const float height = body->position().y;
    // The force follows the signed gap: 0.5 below the height gives 550 upward, 0.5 above it gives
    // 550 downward.
    body->AddForce(sky::Vec3::up * (FloatingForсe * (waterHight - height)));
    sky::Vector3 v = body->velocity();
    v.x = std::clamp(v.x, -ClampVelocity, ClampVelocity);
    v.z = std::clamp(v.z, -ClampVelocity, ClampVelocity);
    body->SetVelocity(v);
    sky::Vector3 w = body->angularVelocity();
    w.y = 0.0f;
    body->SetAngularVelocity(w);
    sky::Vector3 p = body->position();
    // Closes a share of the remaining gap equal to the step time, 2% for a 0.02 s step; the clamp
    // prevents overshoot.
    p.y += (waterHight - p.y) * sky::Mathf::Clamp01(sky::Time::deltaTime());
    body->SetPosition(p);
}
