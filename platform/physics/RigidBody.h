#pragma once
// A simulated body. Its colliders are those on its object and on children that have no nearer body.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace sky {

class PhysicsWorld;
struct BodyNative;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
} // namespace RigidbodyConstraints

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return m_mass; }
    void SetMass(float mass);
    // Linear drag: velocity shrinks by drag × step each step. Angular drag likewise for spin.
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_isKinematic; }
    void SetKinematic(bool kinematic);
    int constraints() const { return m_constraints; }
    void SetConstraints(int constraints);
    // Rad/s; the spin is clamped to it every step.
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void SetMaxAngularVelocity(float v);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Rad/s in world space.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Local to the body's object; computed from the colliders until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments and the rotation of their axes relative to the body's object.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& tensor);
    Quaternion inertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternion& q);
    void ResetInertiaTensor();

    // Pose of the simulated body (the object's world pose after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves a kinematic body there during the next step (contacts see the motion); teleports a dynamic one.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, scaled down linearly to nothing at `radius` (radius 0: no fall-off);
    // the push starts `upwardsModifier` below the position so bodies get thrown upwards.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct JointBuilder;
    BodyNative* Native() const; // builds the body when it is waiting to be added
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    int m_constraints = RigidbodyConstraints::None;
    float m_maxAngularVelocity = 7.0f;
    bool m_customCenterOfMass = false;
    Vector3 m_centerOfMass{0.0f};
    bool m_customInertia = false;
    bool m_customInertiaRotation = false;
    Vector3 m_inertiaTensor{1.0f};
    Quaternion m_inertiaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Values set while the body is not in the world, applied when it is added.
    Vector3 m_pendingVelocity{0.0f};
    Vector3 m_pendingAngularVelocity{0.0f};
    std::unique_ptr<BodyNative> m_native;
};

} // namespace sky
