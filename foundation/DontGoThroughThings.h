#pragma once
// Tunnelling guard of a fast airborne body (the hero, the transforming robot): each physics step it casts
// a ray along the way the body went since the previous step. A solid collider on that way puts the body
// back just in front of it and slows it down; a trigger volume on it is told that the body entered.
// Whoever moves the body by hand sets previousPosition to the new place, so the jump is not taken for a
// movement.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Physics.h"

class AnimationController;
namespace sky {
class Collider;
class RigidBody;
} // namespace sky

class DontGoThroughThings : public sky::Component {
public:
    // A longer gap between steps skips the check, so a hitch cannot drag the body back.
    static constexpr float minDeltaTime = 0.3f;
    static constexpr float MaxSpeedAfterHit = 5.0f;

    int layerMask = sky::Physics::kAllLayers;
    float skinWidth = 0.1f; // share of the smallest half-size left as a gap in front of a hit
    bool sendTriggerMessage = false;

    float minimumExtent = 0.0f;
    float partialExtent = 0.0f;
    sky::Vector3 offset{0.0f, 1.0f, 0.0f}; // the tracked point above the body's position
    sky::Vector3 previousPosition{0.0f};
    float previousTime = 0.0f;

    void SetPrevPostion();
    void SetPrevPostion(const sky::Vector3& position) { previousPosition = position; }

    void Start() override;
    void FixedUpdate() override;

private:
    sky::Ref<sky::RigidBody> myRigidbody;
    sky::Ref<sky::Collider> myCollider;
    sky::Ref<AnimationController> controller;
};
