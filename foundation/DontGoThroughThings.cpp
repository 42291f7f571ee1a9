/*
 * Start caches the components and the first tracked point. Each physics step then casts from the
 * stored point to the present one, reacts to a hit, and stores the present point and time for the
 * next step. A missing body or a grounded controller skips the cast but not the storing.
 */
#include "foundation/DontGoThroughThings.h"

#include "character/AnimationController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

void DontGoThroughThings::SetPrevPostion() {
    previousPosition = transform().position();
}

void DontGoThroughThings::Start() {
    offset = {0.0f, 1.0f, 0.0f};
    myRigidbody = GetComponent<sky::RigidBody>();
    myCollider = GetComponent<sky::Collider>();
    controller = GetComponent<AnimationController>();
    const Vector3 at = myRigidbody ? myRigidbody->position() : transform().position();
    previousPosition = at + offset;
    if (sky::Collider* c = myCollider.Get()) {
        const Vector3 half = c->bounds().extents;
        minimumExtent = std::min({half.x, half.y, half.z});
    }
    // With half-sizes 0.5, 1.0 and 0.5 and a skinWidth of 0.1, minimumExtent is 0.5 and
    // partialExtent 0.45.
    partialExtent = minimumExtent * (1.0f - skinWidth);
    previousTime = sky::Time::fixedTime();
}

void DontGoThroughThings::FixedUpdate() {
    sky::RigidBody* body = myRigidbody.Get();
    const AnimationController* motor = controller.Get();
    const float now = sky::Time::fixedTime();
    if (body && !(motor && motor->IsGrounded()) && now - previousTime < minDeltaTime) {
        const Vector3 movement = body->position() + offset - previousPosition;
        const float distance = Vec3::Magnitude(movement);
        sky::RaycastHit hit;
        // A body that has not moved gives no direction, and the division by distance needs a value
        // above zero.
        if (distance > 0.0f &&
            sky::Physics::Raycast(previousPosition, movement / distance, hit, distance, layerMask)) {
            // A trigger does not stop the body: it gets the message by hand and position and
            // velocity stay as they are.
            if (hit.collider && hit.collider->isTrigger()) {
                if (sky::Collider* own = myCollider.Get())
                    hit.collider->sceneObject()->SendMessage("OnTriggerEnter", own);
            } else {
                body->SetPosition(hit.point - movement / distance * partialExtent);
                const Vector3 v = body->velocity();
                // Comparing squares avoids a root. The cap keeps the direction: a speed of 20
                // becomes 5, while 3 stays 3.
                if (Vec3::SqrMagnitude(v) > MaxSpeedAfterHit * MaxSpeedAfterHit)
                    body->SetVelocity(Vec3::Normalized(v) * MaxSpeedAfterHit);
            }
        }
    }
    // Stored in grounded steps too, so the first airborne step measures one step of movement and
    // not the whole walk.
    previousTime = now;
    previousPosition = (body ? body->position() : transform().position()) + offset;
}
