#pragma once
// Joints between the body on this object and a connected body (or the world when there is none).
// A joint whose force or torque passes its break limit breaks: it announces it and removes itself.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>

namespace sky {

class RigidBody;
class PhysicsWorld;
struct JointNative;

class Joint : public Component {
public:
    ~Joint() override;

    RigidBody* connectedBody() const { return m_connectedBody.Get(); }
    void SetConnectedBody(RigidBody* body);
    // Anchor on this body, local to its object.
    const Vector3& anchor() const { return m_anchor; }
    void SetAnchor(const Vector3& a);
    // Main axis, local to this object.
    const Vector3& axis() const { return m_axis; }
    void SetAxis(const Vector3& a);
    // Anchor on the connected body (local to it, or in world space without one); by default the point
    // that coincides with `anchor` when the joint is made.
    bool autoConfigureConnectedAnchor() const { return m_autoConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool autoConfigure);
    const Vector3& connectedAnchor() const { return m_connectedAnchor; }
    void SetConnectedAnchor(const Vector3& a);
    float breakForce() const { return m_breakForce; }
    void SetBreakForce(float f);
    float breakTorque() const { return m_breakTorque; }
    void SetBreakTorque(float t);
    // Whether the two joined bodies still collide with each other.
    bool enableCollision() const { return m_enableCollision; }
    void SetEnableCollision(bool enable);
    // Force and torque the joint applied to this body in the last step (world space).
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    // Called with the force that broke the joint, before it removes itself.
    Event<float> jointBreak;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    // Settings changed: the joint is made again from them.
    void Rebuild();
    void Refresh(); // limits changed: pushed into the existing joint
    JointNative* native() const { return m_native.get(); }

private:
    friend class PhysicsWorld;
    friend struct JointBuilder;
    Ref<RigidBody> m_connectedBody;
    Vector3 m_anchor{0.0f};
    Vector3 m_axis{1.0f, 0.0f, 0.0f};
    bool m_autoConnectedAnchor = true;
    Vector3 m_connectedAnchor{0.0f};
    float m_breakForce = Mathf::Infinity;
    float m_breakTorque = Mathf::Infinity;
    bool m_enableCollision = false;
    std::unique_ptr<JointNative> m_native;
};

// Holds the two bodies in their relative pose.
class FixedJoint final : public Joint {};

struct JointLimits {
    float min = 0.0f; // degrees
    float max = 0.0f;
    float bounciness = 0.0f;
};

// Turns about `axis` only, within the limits when they are on.
class HingeJoint final : public Joint {
public:
    bool useLimits() const { return m_useLimits; }
    void SetUseLimits(bool use);
    const JointLimits& limits() const { return m_limits; }
    void SetLimits(const JointLimits& limits);
    // Current angle about the axis in degrees, 0 where the joint was made.
    float angle() const;

private:
    friend struct JointBuilder;
    bool m_useLimits = false;
    JointLimits m_limits;
};

// Pulls the anchors together with a damped spring once their distance leaves [minDistance, maxDistance].
class SpringJoint final : public Joint {
public:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

// A ball joint whose swing (about the two axes across `axis`) and twist (about `axis`) are limited;
// the limb joint of ragdolls.
class ConeTwistJoint final : public Joint {
public:
    // Second axis (across `axis`), local to this object; swing1 turns about it.
    const Vector3& swingAxis() const { return m_swingAxis; }
    void SetSwingAxis(const Vector3& a);
    // Half-angles in degrees.
    float swing1Limit() const { return m_swing1; }
    float swing2Limit() const { return m_swing2; }
    float twistLimit() const { return m_twist; }
    void SetLimits(float swing1, float swing2, float twist);

private:
    friend struct JointBuilder;
    Vector3 m_swingAxis{0.0f, 1.0f, 0.0f};
    float m_swing1 = 40.0f;
    float m_swing2 = 40.0f;
    float m_twist = 20.0f;
};

enum class JointMotion { Locked, Limited, Free };

// Six degrees of freedom, each locked, limited or free, in the frame of `axis` and `secondaryAxis`.
class ConfigurableJoint final : public Joint {
public:
    JointMotion xMotion = JointMotion::Free, yMotion = JointMotion::Free, zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free, angularYMotion = JointMotion::Free,
                angularZMotion = JointMotion::Free;
    float linearLimit = 0.0f;      // metres either way for limited linear axes
    float lowAngularXLimit = 0.0f; // degrees
    float highAngularXLimit = 0.0f;
    float angularYLimit = 0.0f; // either way, at most 90
    float angularZLimit = 0.0f;
    const Vector3& secondaryAxis() const { return m_secondaryAxis; }
    void SetSecondaryAxis(const Vector3& a);
    // Pushes changed motions and limits into the running joint.
    void ApplySettings() { Rebuild(); }

private:
    Vector3 m_secondaryAxis{0.0f, 1.0f, 0.0f};
};

} // namespace sky
