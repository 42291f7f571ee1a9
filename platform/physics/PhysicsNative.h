#pragma once
// Private to platform/physics: the simulation state behind the components. Only the .cpp files of this
// folder include it; the library types are named here but never defined.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btTransform;
class btTriangleIndexVertexArray;
class btTypedConstraint;
class btVector3;
struct btJointFeedback;

namespace sky {

class Collider;
class Joint;
class PhysicsWorld;
class RigidBody;
class WheelCollider;
struct BodyNative;

// The world of the running engine; made on first use when `create`, else null until then.
PhysicsWorld* FindWorld(bool create);

btVector3 ToBt(const Vector3& v);
btQuaternion ToBt(const Quaternion& q);
btTransform ToBt(const Vector3& p, const Quaternion& q);
Vector3 FromBt(const btVector3& v);
Quaternion FromBt(const btQuaternion& q);

// User data of every collision object of the world.
struct ObjectInfo {
    Collider* collider = nullptr; // the one collider of a static or trigger object
    BodyNative* body = nullptr;   // set on a body's own object
    RigidBody* rigid = nullptr;   // the body the object moves with, if any
    uint32_t layerBits = 0;       // layers of the colliders the object holds
    bool trigger = false;
};

struct ColliderNative {
    Collider* owner = nullptr;
    uint32_t id = 0;
    btCollisionShape* shape = nullptr;
    btCollisionObject* object = nullptr; // own object while static or a trigger
    ObjectInfo info;
    RigidBody* body = nullptr; // attached body
    int childIndex = -1;       // slot in the body's compound
    uint64_t stamp = 0;        // pose stamp of the last sync
    uint64_t order = 0;        // when it entered the world's list (the list is in this order)
    uint64_t checkRound = 0;   // the last sync that looked at it
    int layer = 0;
    Vector3 scale{1.0f};
    Vector3 localPos{0.0f}; // pose in the body's object frame, while part of a body
    Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<float> meshVertices; // scaled copies the mesh shape reads
    std::vector<int> meshIndices;
    btTriangleIndexVertexArray* meshArray = nullptr;
};

struct BodyNative {
    RigidBody* owner = nullptr;
    uint32_t id = 0;
    btRigidBody* rb = nullptr;
    btCompoundShape* compound = nullptr;
    ObjectInfo info;
    // Frame of the centre of mass and principal axes, in the body's object frame.
    Vector3 comPos{0.0f};
    Quaternion comRot{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 inertia{1.0f};
    std::vector<Collider*> colliders; // solid ones, in compound order
    std::vector<Collider*> triggers;
    std::vector<WheelCollider*> wheels;
    uint64_t stamp = 0;
    int depth = 0;
    bool kinematic = false;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 preVelocity{0.0f}, preAngularVelocity{0.0f};
};

struct JointNative {
    btTypedConstraint* constraint = nullptr;
    btJointFeedback* feedback = nullptr;
    BodyNative* a = nullptr;
    BodyNative* b = nullptr;
    Vector3 springForce{0.0f};
};

// Builds and tears down the library side of joints; the world calls it when bodies are in place.
struct JointBuilder {
    static bool Build(Joint& joint, btDiscreteDynamicsWorld& world);
    static void Destroy(Joint& joint, btDiscreteDynamicsWorld* world);
    static void ApplyLimits(Joint& joint);
    // Springs are forces, computed before the step; returns false when the joint broke.
    static bool StepSpring(Joint& joint, float dt);
    // True when the solver switched the joint off for passing its break limit.
    static bool Broken(const Joint& joint);
    static BodyNative* BodyOf(const RigidBody* body);
};

// The Bullet body's pose is at the centre of mass; these convert from and to the object's pose.
void BodyPoseToNative(const BodyNative& n, const Vector3& p, const Quaternion& q, btTransform& out);
void NativeToBodyPose(const BodyNative& n, const btTransform& t, Vector3& p, Quaternion& q);

} // namespace sky
