#pragma once
// A two-bone arm solver placed on an upper-arm bone: after the animation of each frame it bends the upper
// arm and forearm so the hand reaches the target, blended with the animated pose.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class RealFixedJoint : public sky::Component {
public:
    bool Debug = false;
    sky::Ref<sky::SceneObject> Forearm;
    sky::Ref<sky::SceneObject> Hand;
    sky::Ref<sky::SceneObject> Target;
    sky::Ref<sky::SceneObject> RooTransform;
    sky::Vector3 OfsetRotation{90, 0, 0};
    sky::Vector3 ForearmOfsetRotation{90, 0, 0};
    sky::Vector3 HandOfsetRotation{90, 0, 0};
    float Transition = 0.1f;
    float elbowAngle = 0.0f;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Turns `bone` toward the target keeping its twist, through the pivot looking from `from` at `toward`.
    void TurnToward(sky::Transform& bone, const sky::Vector3& toward, const sky::Vector3& target);

    sky::Ref<sky::SceneObject> jointStart; // the aiming pivot
    sky::Ref<sky::SceneObject> jointEnd;   // its child, the orientation carrier
    float upperArmLength = 0.0f;
    float forearmLength = 0.0f;
    float armLength = 0.0f;
};
