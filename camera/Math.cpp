/*
 * Converts directions to angles and back, and eases values towards a goal. The two SmoothDamp
 * overloads share DampStep, which works out the factors that depend on time alone and then
 * advances one axis; the caller keeps the velocity between calls.
 */
#include "camera/Math.h"

#include <algorithm>
#include <cmath>

namespace CharacterUtils {

// The length of dir does not matter, so ToCartesian gives back its unit vector: (2, 0, 0) becomes
// yaw pi/2 and pitch 0, then (1, 0, 0).
void Math::ToSpherical(const sky::Vector3& dir, float& rotX, float& rotY) {
    rotX = std::atan2(dir.x, dir.z);
    rotY = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

void Math::ToCartesian(float rotX, float rotY, sky::Vector3& dir) {
    dir = {std::sin(rotX) * std::cos(rotY), std::sin(rotY), std::cos(rotX) * std::cos(rotY)};
}

sky::Vector3 Math::VectorXZ(const sky::Vector3& v) {
    sky::Vector3 flat(v.x, 0.0f, v.z);
    float length = glm::length(flat);
    return length > 0.00001f ? flat / length : sky::Vector3(0.0f);
}

void Math::CorrectRotationUp(sky::Quaternion& q) {
    q = sky::Quat::LookRotation(q * sky::Vec3::forward, sky::Vec3::up);
}

namespace {

struct DampStep {
    float omega, decay;
    DampStep(float smoothTime, float dt) {
        omega = 2.0f / std::max(0.0001f, smoothTime);
        float x = omega * dt;
        // Approximates exp(-x): a smooth time of 0.2 and a step of 0.02 give omega 10, x 0.2 and a
        // decay of about 0.819.
        decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
    // One axis, with `change` already clamped; snaps to the goal instead of overshooting it.
    float Apply(float current, float target, float change, float& velocity, float dt) const {
        // The clamp can put this goal short of the target: from 0 to 10 with a change clamped to
        // -1 it is 1.
        float goal = current - change;
        float temp = (velocity + omega * change) * dt;
        velocity = (velocity - omega * temp) * decay;
        float out = goal + (change + temp) * decay;
        if ((target - current > 0.0f) == (out > target)) {
            out = target;
            velocity = 0.0f;
        }
        return out;
    }
};

} // namespace

float Math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                       float dt) {
    DampStep step(smoothTime, dt);
    float maxChange = maxSpeed * smoothTime;
    float change = sky::Mathf::Clamp(current - target, -maxChange, maxChange);
    return step.Apply(current, target, change, velocity, dt);
}

sky::Vector3 Math::SmoothDamp(const sky::Vector3& current, const sky::Vector3& target, sky::Vector3& velocity,
                              float smoothTime, float maxSpeed, float dt) {
    DampStep step(smoothTime, dt);
    // Clamps the length of the whole vector, not each axis, so a limited step keeps its direction.
    sky::Vector3 change = sky::Vec3::ClampMagnitude(current - target, maxSpeed * smoothTime);
    sky::Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = step.Apply(current[i], target[i], change[i], velocity[i], dt);
    return out;
}

} // namespace CharacterUtils
