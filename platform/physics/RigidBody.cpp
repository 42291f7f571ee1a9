/*
 * Ties a scene object to a Bullet rigid body and translates between the engine's view of it and
 * Bullet's. Settings live in the component's own fields, and most setters then tell PhysicsWorld
 * so the native body can follow. Reads and pushes go through Native(), which first has the world
 * build a body that is still waiting. When there is none, getters fall back to stored values or
 * the transform, new velocities are kept as pending, and forces are dropped. Kinematic bodies
 * ignore forces and, once built, velocity changes.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsNative.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace sky {

namespace {
bool Zero(const Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// Forces wake a sleeping body but leave an awake one's sleep timer alone, so steady pushes that hold a
// body still (wheels, springs) let it fall asleep.
void Wake(btRigidBody* rb) {
    if (!rb->isActive()) rb->activate(true);
}
} // namespace

// Constructor and destructor are defined here because the header only forward-declares BodyNative,
// and the unique_ptr member needs the complete type to destroy it.
RigidBody::RigidBody() = default;

// The world lookup may give null, and then there is nothing to leave. RemoveBody can run twice for
// one body, from OnDisable and again from here.
RigidBody::~RigidBody() {
    if (auto* w = FindWorld(false)) w->RemoveBody(this);
}

void RigidBody::OnEnable() {
    FindWorld(true)->AddBody(this);
}

void RigidBody::OnDisable() {
    if (auto* w = FindWorld(false)) w->RemoveBody(this);
}

BodyNative* RigidBody::Native() const {
    if (!m_native) return nullptr;
    if (!m_native->rb)
        if (auto* w = FindWorld(false)) w->Flush();
    // A flush may still leave the body unbuilt, so callers must handle null.
    return m_native->rb ? m_native.get() : nullptr;
}

void RigidBody::SetMass(float mass) {
    // The floor keeps the mass above zero: 0 becomes 1e-7, so divisions by it, such as the wheels'
    // inverse mass, stay finite.
    m_mass = std::max(mass, 1e-7f);
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

void RigidBody::SetDrag(float drag) {
    m_drag = std::max(0.0f, drag);
}

void RigidBody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(0.0f, drag);
}

void RigidBody::SetUseGravity(bool use) {
    if (m_useGravity == use) return;
    m_useGravity = use;
    // Passing false avoids a full rebuild, since gravity leaves the mass properties alone.
    if (auto* w = FindWorld(false)) w->BodyChanged(this, false);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

void RigidBody::SetConstraints(int constraints) {
    m_constraints = constraints;
    if (auto* w = FindWorld(false)) w->BodyChanged(this, false);
}

void RigidBody::SetMaxAngularVelocity(float v) {
    m_maxAngularVelocity = std::max(0.0f, v);
}

Vector3 RigidBody::velocity() const {
    if (auto* n = Native()) return FromBt(n->rb->getLinearVelocity());
    return m_pendingVelocity;
}

void RigidBody::SetVelocity(const Vector3& v) {
    auto* n = Native();
    if (!n) {
        m_pendingVelocity = v;
        return;
    }
    if (m_isKinematic) return;
    // The linear factor masks frozen axes: a factor of (0, 1, 1) turns (3, 2, 0) into (0, 2, 0).
    n->rb->setLinearVelocity(ToBt(v) * n->rb->getLinearFactor());
    // A sleeping body would not move with its new speed, so it is woken. Unlike Wake(), this also
    // restarts the sleep timer of an awake body. Zero speed wakes nothing.
    if (!Zero(v)) n->rb->activate(true);
}

Vector3 RigidBody::angularVelocity() const {
    if (auto* n = Native()) return FromBt(n->rb->getAngularVelocity());
    return m_pendingAngularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    auto* n = Native();
    if (!n) {
        m_pendingAngularVelocity = w;
        return;
    }
    if (m_isKinematic) return;
    n->rb->setAngularVelocity(ToBt(w) * n->rb->getAngularFactor());
    if (!Zero(w)) n->rb->activate(true);
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    auto* n = Native();
    if (!n) return m_pendingVelocity;
    // Despite its name, Bullet's call takes an offset from the centre of mass in world axes and
    // adds the spin's share, w × offset, to the linear velocity.
    return FromBt(n->rb->getVelocityInLocalPoint(ToBt(worldPoint) - n->rb->getCenterOfMassPosition()));
}

Vector3 RigidBody::centerOfMass() const {
    if (auto* n = Native()) return n->comPos;
    return m_centerOfMass;
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
    // The flag, not the vector, marks the centre as set by hand, so (0, 0, 0) is a valid choice.
    m_customCenterOfMass = true;
    m_centerOfMass = local;
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

void RigidBody::ResetCenterOfMass() {
    m_customCenterOfMass = false;
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

Vector3 RigidBody::worldCenterOfMass() const {
    if (auto* n = Native()) return FromBt(n->rb->getCenterOfMassPosition());
    return transform().TransformPoint(m_centerOfMass);
}

Vector3 RigidBody::inertiaTensor() const {
    if (auto* n = Native()) return n->inertia;
    return m_inertiaTensor;
}

void RigidBody::SetInertiaTensor(const Vector3& tensor) {
    m_customInertia = true;
    // Moments must be positive to be inverted: (-2, 0, 3) is stored as (2, 1e-5, 3).
    m_inertiaTensor = glm::max(glm::abs(tensor), Vector3(1e-5f));
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

Quaternion RigidBody::inertiaTensorRotation() const {
    if (auto* n = Native()) return n->comRot;
    return m_inertiaRotation;
}

void RigidBody::SetInertiaTensorRotation(const Quaternion& q) {
    // Axes and moments have separate flags, so either can be overridden alone; ResetInertiaTensor
    // clears both.
    m_customInertiaRotation = true;
    m_inertiaRotation = glm::normalize(q);
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

void RigidBody::ResetInertiaTensor() {
    m_customInertia = false;
    m_customInertiaRotation = false;
    if (auto* w = FindWorld(false)) w->BodyChanged(this);
}

Vector3 RigidBody::position() const {
    auto* n = Native();
    if (!n) return transform().position();
    Vector3 p;
    Quaternion q;
    // Bullet's transform sits at the centre of mass, so it is converted back to the object's pose.
    NativeToBodyPose(*n, n->rb->getWorldTransform(), p, q);
    return p;
}

Quaternion RigidBody::rotation() const {
    auto* n = Native();
    if (!n) return transform().rotation();
    Vector3 p;
    Quaternion q;
    NativeToBodyPose(*n, n->rb->getWorldTransform(), p, q);
    return q;
}

// Setting the pose moves the object too; the world notices the move and places the body there.
void RigidBody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    if (auto* w = FindWorld(false)) w->SyncTransforms();
}

void RigidBody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    if (auto* w = FindWorld(false)) w->SyncTransforms();
}

void RigidBody::MovePosition(const Vector3& p) {
    // Only records the target, so a later call before it is used replaces it.
    if (auto* n = Native()) {
        n->hasMovePosition = true;
        n->movePosition = p;
    } else {
        transform().SetPosition(p);
    }
}

void RigidBody::MoveRotation(const Quaternion& q) {
    if (auto* n = Native()) {
        n->hasMoveRotation = true;
        n->moveRotation = glm::normalize(q);
    } else {
        transform().SetRotation(q);
    }
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    auto* n = Native();
    // Leaving on a zero force also keeps it from waking a sleeping body.
    if (!n || m_isKinematic || Zero(force)) return;
    btRigidBody* rb = n->rb;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rb->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass, so multiplying first cancels it: acceleration 3 on mass 4
        // goes in as force 12. Forces add up until the step integrates them, while the impulses
        // below change the velocity at once.
        rb->applyCentralForce(f * m_mass);
        break;
    case ForceMode::Impulse:
        rb->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rb->applyCentralImpulse(f * m_mass);
        break;
    }
    Wake(rb);
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    auto* n = Native();
    if (!n || m_isKinematic || Zero(force)) return;
    btRigidBody* rb = n->rb;
    btVector3 rel = ToBt(worldPoint) - rb->getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    // Mass cancels for the linear part only; the spin gained still depends on the inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= m_mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rb->applyForce(f, rel);
    else
        rb->applyImpulse(f, rel);
    Wake(rb);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    auto* n = Native();
    if (!n || m_isKinematic || Zero(torque)) return;
    btRigidBody* rb = n->rb;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Angular accelerations ignore the inertia: scale by the world inertia tensor.
        btMatrix3x3 inv = rb->getInvInertiaTensorWorld();
        // Inverting the inverse tensor gives the world inertia, which Bullet's own multiplication
        // then cancels. With a zero determinant no inverse exists and the torque goes in unscaled.
        if (inv.determinant() != 0) t = inv.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rb->applyTorque(t);
    else
        rb->applyTorqueImpulse(t);
    Wake(rb);
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void RigidBody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    float distance = Vec3::Distance(com, position);
    if (radius > 0 && distance > radius) return;
    // Fall-off uses the distance to the real position, not the lowered one: at distance 4 of
    // radius 10, a force of 500 becomes 300.
    float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // With the centre of mass at (3, 0, 0), the blast at the origin and a modifier of 4, the push
    // starts at (0, -4, 0) and points along (0.6, 0.8, 0).
    Vector3 from = position - Vec3::up * upwardsModifier;
    Vector3 dir = Vec3::Normalized(com - from);
    if (dir == Vector3(0.0f)) dir = Vec3::up;
    AddForce(dir * (force * scale), mode);
}

bool RigidBody::IsSleeping() const {
    auto* n = Native();
    return n && n->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    auto* n = Native();
    if (!n || m_isKinematic) return;
    // Speeds are cleared first so the body does not resume its old motion when woken.
    n->rb->setLinearVelocity(btVector3(0, 0, 0));
    n->rb->setAngularVelocity(btVector3(0, 0, 0));
    n->rb->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    auto* n = Native();
    if (n && !m_isKinematic) n->rb->activate(true);
}

} // namespace sky
