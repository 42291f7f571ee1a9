#pragma once
// What a contact report carries to the components of one side of a touching pair.

#include "platform/core/Math.h"

#include <vector>

namespace sky {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};
    // From the other collider towards this side.
    Vector3 normal{0.0f};
    // Negative while the shapes overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;   // the other collider
    RigidBody* rigidbody = nullptr; // the other collider's body, if any
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus this side's, taken before the solver ran.
    Vector3 relativeVelocity{0.0f};
    // Impulse the solver applied to this side in the step; its length is the total.
    Vector3 impulse{0.0f};

    SceneObject* sceneObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace sky
