#pragma once
// A wheel of a rigid body: a ray-cast suspension with a spring and damper, and tyre friction that drives,
// brakes and steers the body. The wheel sits on a child object of the body; the suspension runs down the
// object's up axis from its position (plus `center`), the wheel rolls about its right axis.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace sky {

class Collider;
class RigidBody;
class PhysicsWorld;

struct JointSpring {
    float spring = 35000.0f; // N/m
    float damper = 4500.0f;  // N·s/m
    // Fraction of the travel the wheel hangs below the top before the spring pushes.
    float targetPosition = 0.5f;
};

// Grip of the tyre along one direction: the friction force is limited to extremumValue × stiffness × load.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;
};

struct WheelHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Vector3 forwardDir{0.0f};
    Vector3 sidewaysDir{0.0f};
    float force = 0.0f; // suspension load, N
    // Slip speeds at the contact (m/s): rim speed minus ground speed, and the sideways ground speed.
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider final : public Component {
public:
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    Vector3 center{0.0f};
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    float radius() const { return m_radius; }
    void SetRadius(float r);
    float motorTorque = 0.0f; // N·m
    float brakeTorque = 0.0f; // N·m, never negative in effect
    float steerAngle = 0.0f;  // degrees about the wheel's up axis

    bool isGrounded() const { return m_grounded; }
    float rpm() const { return m_angularVelocity * 60.0f / (2.0f * Mathf::PI); }
    bool GetGroundHit(WheelHit& hit) const;
    // Pose of the wheel: hanging on the suspension, steered and turned by its rolling.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    RigidBody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The wheels of one body are solved together, once per physics step before the bodies move.
    static void SimulateBody(RigidBody& body, const std::vector<WheelCollider*>& wheels, float dt);

private:
    friend class PhysicsWorld;
    struct Frame {
        Vector3 origin, up, forward, right;
    };
    Frame WorldFrame() const;

    float m_radius = 0.5f;
    bool m_grounded = false;
    float m_angularVelocity = 0.0f; // rad/s
    float m_spinAngle = 0.0f;       // degrees
    float m_hitDistance = 0.0f;     // along the suspension ray from the top
    WheelHit m_hit;
    RigidBody* m_body = nullptr;
};

} // namespace sky
