/*
 * Solves a two-bone arm with the law of cosines. Start measures the bone lengths and creates a
 * pivot with a child; LateUpdate aims the upper arm at the target, bends it off that line, aims
 * the forearm, and blends the result with the animated rotations. TurnToward does each aiming
 * through the shared pivot, so LateUpdate does nothing until both helper objects exist.
 */
#include "character/RealFixedJoint.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <cmath>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

void RealFixedJoint::Start() {
    jointStart = sky::SceneObject::Create("JointStart");
    jointEnd = sky::SceneObject::Create("JointEnd", jointStart.Get());
    const Vector3 shoulder = transform().position();
    const Vector3 elbow = Forearm ? Forearm->transform().position() : shoulder;
    const Vector3 wrist = Hand ? Hand->transform().position() : elbow;
    upperArmLength = Vec3::Distance(shoulder, elbow);
    forearmLength = Vec3::Distance(elbow, wrist);
    armLength = upperArmLength + forearmLength;
}

// The carrier takes the bone's rotation while the pivot faces `toward`. As the pivot's child it is
// swung along when the pivot turns to the target, and the bone copies the result.
void RealFixedJoint::TurnToward(sky::Transform& bone, const Vector3& toward, const Vector3& target) {
    sky::Transform& pivot = jointStart->transform();
    sky::Transform& carrier = jointEnd->transform();
    pivot.SetPosition(bone.position());
    pivot.LookAt(toward);
    carrier.SetRotation(bone.rotation());
    pivot.LookAt(target);
    bone.SetRotation(carrier.rotation());
}

void RealFixedJoint::LateUpdate() {
    sky::SceneObject* forearmObject = Forearm.Get();
    const sky::SceneObject* handObject = Hand.Get();
    const sky::SceneObject* targetObject = Target.Get();
    sky::SceneObject* rootObject = RooTransform.Get();
    if (!forearmObject || !handObject || !targetObject || !jointStart || !jointEnd) return;
    sky::Transform& bone = transform();
    sky::Transform& forearm = forearmObject->transform();
    const Vector3 target = targetObject->transform().position();

    const sky::Quaternion boneRest = bone.rotation();
    const sky::Quaternion forearmRest = forearm.rotation();
    const sky::Quaternion rootRest = rootObject ? rootObject->transform().rotation() : sky::Quat::Identity();
    if (rootObject) rootObject->transform().SetRotation(sky::Quat::Euler(OfsetRotation));

    TurnToward(bone, forearm.position(), target);

    // Keeping d 0.1 short of full reach leaves a bend for a far target. With both bones 0.3 long
    // and a target 1 away, d is 0.5, the cosine about 0.83 and the angle about 34 degrees.
    const float d = std::min(Vec3::Distance(bone.position(), target), armLength - 0.1f);
    const float cosine = (upperArmLength * upperArmLength - forearmLength * forearmLength + d * d) /
                         (2.0f * d) / upperArmLength;
    const float shoulderAngle = std::acos(cosine) * sky::Mathf::Rad2Deg;
    // A target too close for the arm ends this frame's solving; the root's turn is still undone, or it
    // would be remembered as the root's own rotation next frame.
    if (std::isnan(shoulderAngle)) {
        if (rootObject) rootObject->transform().SetRotation(rootRest);
        return;
    }

    bone.Rotate(Vec3::forward, -shoulderAngle, sky::Space::Self);
    TurnToward(forearm, handObject->transform().position(), target);
    // Turning about the line from shoulder to target swings the elbow around it without changing
    // the aim.
    bone.Rotate(target - bone.position(), elbowAngle, sky::Space::World);

    Transition = sky::Mathf::Clamp01(Transition);
    // Transition 0 keeps the animated rotation and 1 takes the solved one. The offsets below are
    // added after the blend, so they apply in full at any Transition.
    bone.SetRotation(sky::Quat::Slerp(boneRest, bone.rotation(), Transition));
    forearm.SetRotation(sky::Quat::Slerp(forearmRest, forearm.rotation(), Transition));
    forearm.SetEulerAngles(forearm.eulerAngles() + ForearmOfsetRotation);
    bone.SetEulerAngles(bone.eulerAngles() + HandOfsetRotation);

    if (rootObject) rootObject->transform().SetRotation(rootRest);
}

void RealFixedJoint::OnDestroy() {
    if (sky::SceneObject* pivot = jointStart.Get()) sky::Destroy(pivot);
}
