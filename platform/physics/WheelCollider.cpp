/*
 * Simulates wheels as downward rays with a spring, with no separate rigid body per wheel.
 * SimulateBody takes the wheels of one body together, turns each ray's compression into a load and
 * the load into grip limits, then solves sideways grip and brakes on a predicted copy of the
 * body's velocity. Only at the end do the resulting forces reach the real body and the ground, so
 * it has to run before the step that integrates them. Contact and spin stay on each wheel for
 * GetGroundHit and GetWorldPose.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsNative.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sky {

namespace {
// Each wheel's impulse disturbs the speed at the others, so several passes are needed for them to
// agree.
constexpr int kFrictionIterations = 8;

// One grounded wheel during a single SimulateBody call. The load is a force, but the Max values,
// drive and the j values are impulses over one step, so they can be compared and added directly.
struct WheelContact {
    WheelCollider* wheel;
    Vector3 point, up, forward, side, arm, groundVelocity;
    RigidBody* ground;
    float load, latMax, longMax, brakeMax, drive;
    float jLat = 0.0f, jBrake = 0.0f;
    float vLongBefore = 0.0f, vLatBefore = 0.0f;
};

// Velocities of the body as the friction solve predicts them, with its inverse inertia in world space.
struct BodyState {
    float invMass;
    Quaternion axes;
    Vector3 invInertia;
    Vector3 com, v, w;

    // Turns the vector into the principal axes, where the inertia is three plain factors, scales
    // it and turns it back.
    Vector3 InvI(const Vector3& t) const { return axes * ((glm::inverse(axes) * t) * invInertia); }
    void Apply(const Vector3& impulse, const Vector3& arm) {
        v += impulse * invMass;
        w += InvI(glm::cross(arm, impulse));
    }
    Vector3 PointVelocity(const Vector3& arm) const { return v + glm::cross(w, arm); }
    // The mass the body seems to have when pushed at this point along dir. A push in line with the
    // centre of mass meets the full mass; one off centre also spins the body and meets less.
    float EffectiveMass(const Vector3& dir, const Vector3& arm) const {
        float k = invMass + Vec3::Dot(dir, glm::cross(InvI(glm::cross(arm, dir)), arm));
        return k > 0 ? 1.0f / k : 0.0f;
    }
};

float SolveRow(BodyState& s, const WheelContact& c, const Vector3& dir, float& accumulated, float lo,
               float hi) {
    float vel = Vec3::Dot(s.PointVelocity(c.arm) - c.groundVelocity, dir);
    // Clamps the running total, not the single correction, so a later pass can take back earlier
    // impulse. With a total of 8, a limit of 10 and a wanted correction of 5, only 2 is applied.
    float next = Mathf::Clamp(accumulated - vel * s.EffectiveMass(dir, c.arm), lo, hi);
    s.Apply(dir * (next - accumulated), c.arm);
    accumulated = next;
    return vel;
}
} // namespace

void WheelCollider::SetRadius(float r) {
    // The radius is a divisor in the torque and spin formulas, so it must stay above zero.
    m_radius = std::max(0.01f, r);
}

RigidBody* WheelCollider::attachedRigidbody() const {
    return m_body ? m_body : GetComponentInParent<RigidBody>();
}

void WheelCollider::OnEnable() {
    FindWorld(true)->AddWheel(this);
}

void WheelCollider::OnDisable() {
    if (auto* w = Engine::Current() ? Engine::Current()->FindSystem<PhysicsWorld>() : nullptr)
        w->RemoveWheel(this);
    // Without this GetGroundHit would keep reporting the last contact.
    m_grounded = false;
}

WheelCollider::Frame WheelCollider::WorldFrame() const {
    const Transform& t = transform();
    Quaternion steered = t.rotation() * Quat::AngleAxis(steerAngle, Vec3::up);
    return {t.TransformPoint(center), t.up(), steered * Vec3::forward, steered * Vec3::right};
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!m_grounded) return false;
    hit = m_hit;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Frame f = WorldFrame();
    // With radius 0.3, suspension 0.2 and ground at 0.4, the wheel hangs 0.1 below its origin; in
    // the air it hangs at full travel.
    float drop =
        m_grounded ? Mathf::Clamp(m_hitDistance - m_radius, 0.0f, suspensionDistance) : suspensionDistance;
    position = f.origin - f.up * drop;
    rotation = transform().rotation() * Quat::AngleAxis(steerAngle, Vec3::up) *
               Quat::AngleAxis(m_spinAngle, Vec3::right);
}

// Expects dt above zero, since impulses are divided by it at the end.
void WheelCollider::SimulateBody(RigidBody& body, const std::vector<WheelCollider*>& wheels, float dt) {
    bool driven = false;
    for (auto* w : wheels)
        driven = driven || w->motorTorque != 0.0f;
    if (body.IsSleeping() && !driven) return; // a parked body stays asleep
    PhysicsWorld& world = Engine::Get().System<PhysicsWorld>();
    // The mask comes from the body's layer, so the layers of the wheels' own objects play no part.
    int mask = 0;
    int layer = body.sceneObject()->layer();
    for (int l = 0; l < 32; ++l)
        if (world.LayersCollide(layer, l)) mask |= 1 << l;

    BodyState s;
    s.invMass = 1.0f / body.mass();
    s.axes = body.rotation() * body.inertiaTensorRotation();
    s.invInertia = 1.0f / body.inertiaTensor();
    s.com = body.worldCenterOfMass();
    s.v = body.velocity();
    s.w = body.angularVelocity();
    // Suspension damping and slip use these speeds, without gravity or the other wheels' pushes,
    // so they do not depend on wheel order.
    Vector3 currentV = s.v, currentW = s.w;
    // The step adds gravity after the wheels act; counting it here lets brakes hold on slopes.
    if (body.useGravity()) s.v += world.gravity() * dt;

    std::vector<WheelContact> contacts;
    for (auto* w : wheels) {
        if (!w->isActiveAndEnabled()) continue;
        Frame f = w->WorldFrame();
        float rayLength = w->suspensionDistance + w->m_radius;
        // Solid disc, ½·m·r²: mass 20 and radius 0.3 give 0.9.
        float inertia = 0.5f * w->mass * w->m_radius * w->m_radius;
        RaycastHit hit;
        w->m_grounded =
            world.Raycast(f.origin, -f.up, rayLength, mask, QueryTriggerInteraction::Ignore, &hit, &body);
        if (!w->m_grounded) {
            w->m_hitDistance = rayLength;
            w->m_hit = WheelHit{};
            float brake = (std::max(0.0f, w->brakeTorque) + w->wheelDampingRate) / inertia * dt;
            w->m_angularVelocity += w->motorTorque / inertia * dt;
            float spin = std::fabs(w->m_angularVelocity);
            // Braking stops at zero instead of reversing the spin: with a brake step of 8, a speed
            // of 12 becomes 4 and a speed of 5 becomes 0.
            w->m_angularVelocity =
                spin <= brake ? 0.0f : w->m_angularVelocity - Mathf::Sign(w->m_angularVelocity) * brake;
            w->m_spinAngle =
                Mathf::Repeat(w->m_spinAngle + w->m_angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
            continue;
        }
        WheelContact c{};
        c.wheel = w;
        c.point = hit.point;
        c.up = f.up;
        c.arm = hit.point - s.com;
        c.ground = hit.rigidbody;
        c.groundVelocity = c.ground ? c.ground->GetPointVelocity(hit.point) : Vector3(0.0f);
        Vector3 rel = currentV + glm::cross(currentW, c.arm) - c.groundVelocity;
        float compression = rayLength - hit.distance;
        float compressionSpeed = -Vec3::Dot(rel, f.up);
        const JointSpring& sp = w->suspensionSpring;
        // The ground can only push, hence the floor at zero. With spring 35000, target 0.5,
        // suspension 0.2 and a steady compression of 0.15, the load is 35000 × 0.05 = 1750.
        c.load = std::max(0.0f, sp.spring * (compression - sp.targetPosition * w->suspensionDistance) +
                                    sp.damper * compressionSpeed);
        c.forward = Vec3::Normalized(Vec3::ProjectOnPlane(f.forward, hit.normal));
        if (c.forward == Vector3(0.0f)) c.forward = f.forward;
        c.side = Vec3::Normalized(glm::cross(hit.normal, c.forward));
        c.latMax = w->sidewaysFriction.extremumValue * w->sidewaysFriction.stiffness * c.load * dt;
        c.longMax = w->forwardFriction.extremumValue * w->forwardFriction.stiffness * c.load * dt;
        c.brakeMax = (std::max(0.0f, w->brakeTorque) + w->wheelDampingRate) / w->m_radius * dt;
        // Drive beyond the grip limit is cut here and goes into wheel spin further down.
        c.drive = Mathf::Clamp(w->motorTorque / w->m_radius * dt, -c.longMax, c.longMax);
        c.vLongBefore = Vec3::Dot(rel, c.forward);
        c.vLatBefore = Vec3::Dot(rel, c.side);
        s.Apply(f.up * (c.load * dt), c.arm);
        s.Apply(c.forward * c.drive, c.arm);
        w->m_hitDistance = hit.distance;
        w->m_hit =
            WheelHit{hit.point, hit.normal, c.forward, c.side, c.load, 0.0f, c.vLatBefore, hit.collider};
        contacts.push_back(c);
    }

    // Grip and brakes are velocity constraints with bounded impulses: any torque stays stable.
    for (int it = 0; it < kFrictionIterations; ++it)
        for (auto& c : contacts) {
            SolveRow(s, c, c.side, c.jLat, -c.latMax, c.latMax);
            // Drive and brake share one grip limit. With longMax 60, drive 50 and brakeMax 30, the
            // brake may range from -30 to 10, so their sum stays within 60.
            float lo = std::max(-c.brakeMax, -c.longMax - c.drive);
            float hi = std::min(c.brakeMax, c.longMax - c.drive);
            SolveRow(s, c, c.forward, c.jBrake, std::min(lo, 0.0f), std::max(hi, 0.0f));
        }

    for (auto& c : contacts) {
        WheelCollider* w = c.wheel;
        Vector3 impulse = c.up * (c.load * dt) + c.forward * (c.drive + c.jBrake) + c.side * c.jLat;
        // Dividing by dt makes a force that the step turns back into this impulse. Gravity is left
        // out because the step adds it itself.
        body.AddForceAtPosition(impulse / dt, c.point);
        if (c.ground && !c.ground->isKinematic()) c.ground->AddForceAtPosition(-impulse / dt, c.point);
        float inertia = 0.5f * w->mass * w->m_radius * w->m_radius;
        float vLong = Vec3::Dot(s.PointVelocity(c.arm) - c.groundVelocity, c.forward);
        // An unused drive impulse of 30 at radius 0.3 and inertia 0.9 adds 10 rad/s.
        float spinUp =
            (w->motorTorque / w->m_radius * dt - c.drive) * w->m_radius / inertia; // drive the tyre lost
        // The wheel locks when braking has used all the grip and the brake could still give more;
        // the small margin absorbs rounding.
        bool locked =
            w->brakeTorque > 0 && std::fabs(c.jBrake) >= c.longMax - 1e-6f && c.longMax < c.brakeMax;
        w->m_angularVelocity = locked ? 0.0f : vLong / w->m_radius + spinUp;
        // Slip is a speed difference, not a ratio: a wheel locked at a forward speed of 10 gives
        // -10.
        w->m_hit.forwardSlip = w->m_angularVelocity * w->m_radius - c.vLongBefore;
        w->m_spinAngle = Mathf::Repeat(w->m_spinAngle + w->m_angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
    }
}

} // namespace sky
