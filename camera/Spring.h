#pragma once
// A damped spring integrated once per frame; the camera effects that push the camera use it.

namespace CharacterUtils {

class Spring {
public:
    float mass = 1.0f;
    float distance = 0.0f; // displacement from rest
    float springConstant = 0.0f;
    float damping = 0.0f;
    float acceleration = 0.0f;
    float velocity = 0.0f;
    float springForce = 0.0f;

    Spring() = default;
    Spring(float mass_, float distance_, float springConstant_, float damping_)
        : mass(mass_), distance(distance_), springConstant(springConstant_), damping(damping_) {}

    void Step(float dt) {
        springForce = -springConstant * distance - velocity * damping;
        // A massless spring (an authoring slip) would turn the camera's pose into NaN; it just doesn't move.
        acceleration = mass > 0.0f ? springForce / mass : 0.0f;
        velocity += dt * acceleration;
        distance += dt * velocity;
    }
};

} // namespace CharacterUtils
