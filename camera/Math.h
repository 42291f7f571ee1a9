#pragma once
// Direction and rotation helpers of the camera code.

#include "platform/core/Math.h"

namespace CharacterUtils {

class Math {
public:
    // Yaw (about Y, from +Z towards +X) and pitch of a direction, in radians.
    static void ToSpherical(const sky::Vector3& dir, float& rotX, float& rotY);
    static void ToCartesian(float rotX, float rotY, sky::Vector3& dir);
    // The horizontal part of v, normalised; zero for a (near) vertical or zero vector.
    static sky::Vector3 VectorXZ(const sky::Vector3& v);
    // Removes roll: keeps the forward direction and turns the up towards world up.
    static void CorrectRotationUp(sky::Quaternion& q);
    // Critically damped spring; the clamp bounds the change to maxSpeed × smoothTime. A step of 0 leaves the
    // value and velocity as they are.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float dt);
    static sky::Vector3 SmoothDamp(const sky::Vector3& current, const sky::Vector3& target,
                                   sky::Vector3& velocity, float smoothTime, float maxSpeed, float dt);
};

} // namespace CharacterUtils
