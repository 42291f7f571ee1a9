/*
 * Turns joint components into Bullet constraints, keeps those in step with the settings and takes
 * them down again. An enabled joint registers with the PhysicsWorld; a later setting change either
 * asks the world to remake the joint or is pushed into the live constraint. JointBuilder does the
 * native work on the joint's JointNative record, which Build fills and Destroy empties, so limits
 * and readings have an effect only between the two. A SpringJoint gets no constraint: StepSpring
 * applies its force to the bodies directly.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsNative.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

namespace sky {

namespace {
// Rotation whose first column is `primary` and second is `secondary` made perpendicular to it.
Quaternion Basis(const Vector3& primary, const Vector3& secondary) {
    Vector3 x = Vec3::Normalized(primary);
    if (x == Vector3(0.0f)) x = Vec3::right;
    Vector3 y = secondary - x * Vec3::Dot(secondary, x);
    // Nothing is left of the secondary when it is parallel to the primary, so a world axis well
    // away from x replaces it. With both at (0,1,0) the remainder is zero, x.y is 1, and y becomes
    // (1,0,0).
    if (Vec3::SqrMagnitude(y) < 1e-8f)
        y = std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) - x * x.y : Vector3(1, 0, 0) - x * x.x;
    y = Vec3::Normalized(y);
    // The order x cross y keeps the matrix right-handed; swapped, it would be a reflection, which
    // no quaternion can represent.
    Vector3 z = glm::cross(x, y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// Object pose without scale.
btTransform ObjectPose(const SceneObject& o) {
    return ToBt(o.transform().position(), o.transform().rotation());
}

float Rad(float degrees) {
    return degrees * Mathf::Deg2Rad;
}
} // namespace

// Null covers both a missing body and one whose native side does not exist yet; Build tells the
// two apart for the connected body.
BodyNative* JointBuilder::BodyOf(const RigidBody* body) {
    return body && body->m_native && body->m_native->rb ? body->m_native.get() : nullptr;
}

// Returns false, with the joint unchanged, while a body it needs is not ready. The constraint
// pointer is overwritten without being freed, so an earlier constraint has to go through Destroy
// first.
bool JointBuilder::Build(Joint& j, btDiscreteDynamicsWorld& world) {
    RigidBody* bodyA = j.GetComponent<RigidBody>();
    BodyNative* a = BodyOf(bodyA);
    if (!a) return false;
    RigidBody* bodyB = j.connectedBody();
    BodyNative* b = BodyOf(bodyB);
    // A connected body without its native half must not fall through to the null case below, which
    // would pin the joint to the world.
    if (bodyB && !b) return false;

    const SceneObject& objA = *j.sceneObject();
    Vector3 worldAnchor = objA.transform().TransformPoint(j.m_anchor);
    Vector3 worldAxis = objA.transform().TransformDirection(j.m_axis);
    Vector3 secondary = Vec3::up;
    if (auto* c = dynamic_cast<ConeTwistJoint*>(&j)) secondary = c->swingAxis();
    if (auto* c = dynamic_cast<ConfigurableJoint*>(&j)) secondary = c->secondaryAxis();
    Quaternion frameRot = Basis(worldAxis, objA.transform().TransformDirection(secondary));
    // Basis puts the axis in the first column, but Bullet's hinge turns about the third, so the
    // frame is built anew around z. For an axis of (1,0,0), x is (0,0,-1) and y is (0,1,0).
    if (dynamic_cast<HingeJoint*>(&j)) { // the hinge turns about its frame's third axis
        Vector3 z = Vec3::Normalized(worldAxis);
        Vector3 x = Vec3::Normalized(glm::cross(std::fabs(z.y) < 0.9f ? Vec3::up : Vec3::right, z));
        frameRot = glm::normalize(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
    }
    btTransform worldFrame = ToBt(worldAnchor, frameRot);
    if (bodyB) {
        // Recomputed on each build, so with the automatic anchor on, a rebuild joins the bodies
        // where they are now.
        if (j.m_autoConnectedAnchor)
            j.m_connectedAnchor = bodyB->transform().InverseTransformPoint(worldAnchor);
    } else if (j.m_autoConnectedAnchor) {
        j.m_connectedAnchor = worldAnchor;
    }
    Vector3 anchorB = bodyB ? bodyB->transform().TransformPoint(j.m_connectedAnchor) : j.m_connectedAnchor;
    btTransform worldFrameB = ToBt(anchorB, frameRot);

    // Bullet measures constraint frames from the centre of mass, not the object's origin, so both
    // poses are undone in turn. Without rotation, an object at (10,0,0) with its centre of mass at
    // (0,1,0) and an anchor at world (10,3,0) gives a frame origin of (0,2,0).
    btTransform frameA = ToBt(a->comPos, a->comRot).inverse() * ObjectPose(objA).inverse() * worldFrame;
    btTransform frameB =
        b ? ToBt(b->comPos, b->comRot).inverse() * ObjectPose(*bodyB->sceneObject()).inverse() * worldFrameB
          : worldFrameB;
    btRigidBody& rbA = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();

    if (!j.m_native) j.m_native = std::make_unique<JointNative>();
    JointNative& n = *j.m_native;
    n.a = a;
    n.b = b;
    // Clears the last reading, so a remade spring does not report the force of its earlier setup.
    n.springForce = Vector3(0.0f);
    if (dynamic_cast<SpringJoint*>(&j)) return true; // a force, not a constraint

    btTypedConstraint* c = nullptr;
    if (dynamic_cast<HingeJoint*>(&j)) {
        c = new btHingeConstraint(rbA, rbB, frameA, frameB);
    } else if (dynamic_cast<ConeTwistJoint*>(&j)) {
        c = new btConeTwistConstraint(rbA, rbB, frameA, frameB);
    } else if (dynamic_cast<ConfigurableJoint*>(&j)) {
        c = new btGeneric6DofSpring2Constraint(rbA, rbB, frameA, frameB);
    } else {
        c = new btFixedConstraint(rbA, rbB, frameA, frameB);
    }
    n.constraint = c;
    // Bullet only writes into the feedback struct and does not own it; Destroy frees it.
    n.feedback = new btJointFeedback();
    c->setJointFeedback(n.feedback);
    c->enableFeedback(true);
    // Bullet has one impulse threshold per constraint, so the lower limit governs. Force times
    // step time gives the impulse: 500 with a 0.02 s step is 10. Infinite limits leave Bullet's
    // unbreakable default.
    float limit = std::min(j.m_breakForce, j.m_breakTorque);
    if (std::isfinite(limit)) c->setBreakingImpulseThreshold(limit * Engine::Get().settings().fixedDeltaTime);
    ApplyLimits(j);
    // The second argument disables collisions between the linked bodies, hence the negation.
    world.addConstraint(c, !j.m_enableCollision);
    // Sleeping bodies are not simulated, so both are woken to react to the new constraint.
    rbA.activate(true);
    if (b) b->rb->activate(true);
    return true;
}

void JointBuilder::ApplyLimits(Joint& j) {
    if (!j.m_native || !j.m_native->constraint) return;
    btTypedConstraint* c = j.m_native->constraint;
    if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
        auto* hinge = static_cast<btHingeConstraint*>(c);
        if (h->m_useLimits)
            hinge->setLimit(Rad(h->m_limits.min), Rad(h->m_limits.max), 0.9f, 0.3f,
                            Mathf::Clamp01(1.0f - h->m_limits.bounciness));
        else
            hinge->setLimit(1.0f, -1.0f); // lower above upper: free
    } else if (auto* k = dynamic_cast<ConeTwistJoint*>(&j)) {
        // The library's first swing turns about the frame's third axis, the second about its second.
        static_cast<btConeTwistConstraint*>(c)->setLimit(Rad(k->m_swing2), Rad(k->m_swing1), Rad(k->m_twist));
    } else if (auto* g = dynamic_cast<ConfigurableJoint*>(&j)) {
        auto* six = static_cast<btGeneric6DofSpring2Constraint*>(c);
        // Bullet reads equal bounds as locked and a lower bound above the upper as free, for
        // linear and angular axes alike.
        auto range = [](JointMotion m, float lo, float hi) {
            if (m == JointMotion::Locked) return std::pair{0.0f, 0.0f};
            if (m == JointMotion::Free) return std::pair{1.0f, -1.0f};
            return std::pair{lo, hi};
        };
        float l = std::fabs(g->linearLimit);
        auto [x0, x1] = range(g->xMotion, -l, l);
        auto [y0, y1] = range(g->yMotion, -l, l);
        auto [z0, z1] = range(g->zMotion, -l, l);
        six->setLinearLowerLimit(btVector3(x0, y0, z0));
        six->setLinearUpperLimit(btVector3(x1, y1, z1));
        // The middle Euler angle is only unambiguous within 90 degrees either way, so the limit
        // stops just short: 120 becomes 89.
        float ay = Rad(std::min(std::fabs(g->angularYLimit), 89.0f));
        float az = Rad(std::fabs(g->angularZLimit));
        auto [ax0, ax1] = range(g->angularXMotion, Rad(g->lowAngularXLimit), Rad(g->highAngularXLimit));
        auto [ay0, ay1] = range(g->angularYMotion, -ay, ay);
        auto [az0, az1] = range(g->angularZMotion, -az, az);
        six->setAngularLowerLimit(btVector3(ax0, ay0, az0));
        six->setAngularUpperLimit(btVector3(ax1, ay1, az1));
    }
}

void JointBuilder::Destroy(Joint& j, btDiscreteDynamicsWorld* world) {
    if (!j.m_native) return;
    JointNative& n = *j.m_native;
    if (n.constraint) {
        // The world keeps a raw pointer to the constraint, so it is taken out before the delete.
        if (world) world->removeConstraint(n.constraint);
        delete n.constraint;
        n.constraint = nullptr;
    }
    delete n.feedback;
    n.feedback = nullptr;
    // Cleared body pointers make StepSpring and Refresh skip this joint until the next Build.
    n.a = n.b = nullptr;
}

// Bullet disables a constraint whose impulse reaches its threshold. Springs have none and report a
// break through StepSpring's result instead.
bool JointBuilder::Broken(const Joint& j) {
    return j.m_native && j.m_native->constraint && !j.m_native->constraint->isEnabled();
}

// Returns false only when the spring breaks; other joint types and unbuilt springs return true.
bool JointBuilder::StepSpring(Joint& j, float) {
    auto* s = dynamic_cast<SpringJoint*>(&j);
    if (!s || !j.m_native || !j.m_native->a) return true;
    JointNative& n = *j.m_native;
    RigidBody* bodyA = n.a->owner;
    RigidBody* bodyB = n.b ? n.b->owner : nullptr;
    Vector3 pA = j.transform().TransformPoint(j.m_anchor);
    Vector3 pB = bodyB ? bodyB->transform().TransformPoint(j.m_connectedAnchor) : j.m_connectedAnchor;
    Vector3 d = pB - pA;
    float len = glm::length(d);
    float lo = std::min(s->minDistance, s->maxDistance), hi = std::max(s->minDistance, s->maxDistance);
    // Signed distance outside the range: with a range of 1 to 2, a length of 3 gives 1 and pulls,
    // 0.5 gives -0.5 and pushes apart.
    float stretch = len > hi ? len - hi : (len < lo ? len - lo : 0.0f);
    n.springForce = Vector3(0.0f);
    if (stretch == 0.0f || len < 1e-6f) return true;
    Vector3 dir = d / len;
    Vector3 vA = bodyA->GetPointVelocity(pA);
    Vector3 vB = bodyB ? bodyB->GetPointVelocity(pB) : Vector3(0.0f);
    // `dir` points from this body to the other, so a positive force pulls this one towards it. The
    // damper adds pull while the anchors separate and takes it away while they close.
    Vector3 f = dir * (s->spring * stretch + s->damper * Vec3::Dot(vB - vA, dir));
    n.springForce = f;
    // Tested before the force is applied, so a breaking spring leaves its force in springForce but
    // does not move the bodies.
    if (glm::length(f) > j.m_breakForce) return false;
    bodyA->AddForceAtPosition(f, pA);
    if (bodyB) bodyB->AddForceAtPosition(-f, pB);
    return true;
}

// ---------------------------------------------------------------- component

Joint::Joint() = default;

// Defined here, where JointNative is a complete type, as its unique_ptr needs. The world may
// already be gone at shutdown, hence the lookup that can yield null.
Joint::~Joint() {
    if (auto* w = FindWorld(false)) w->RemoveJoint(this);
}

void Joint::OnEnable() {
    FindWorld(true)->AddJoint(this);
}

void Joint::OnDisable() {
    if (auto* w = FindWorld(false)) w->RemoveJoint(this);
}

void Joint::Rebuild() {
    if (auto* w = FindWorld(false)) w->JointChanged(this);
}

// Changes the limits without remaking the constraint, so the hinge's zero angle and the anchors
// stay put. The body is woken, since a sleeping one would not respond.
void Joint::Refresh() {
    JointBuilder::ApplyLimits(*this);
    if (m_native && m_native->a) m_native->a->rb->activate(true);
}

void Joint::SetConnectedBody(RigidBody* body) {
    m_connectedBody.Reset(body);
    Rebuild();
}

void Joint::SetAnchor(const Vector3& a) {
    m_anchor = a;
    Rebuild();
}

void Joint::SetAxis(const Vector3& a) {
    m_axis = a;
    Rebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool autoConfigure) {
    m_autoConnectedAnchor = autoConfigure;
    Rebuild();
}

void Joint::SetConnectedAnchor(const Vector3& a) {
    m_connectedAnchor = a;
    // Left on, the automatic anchor would overwrite this value in the rebuild that follows.
    m_autoConnectedAnchor = false;
    Rebuild();
}

void Joint::SetBreakForce(float f) {
    m_breakForce = f;
    Rebuild();
}

void Joint::SetBreakTorque(float t) {
    m_breakTorque = t;
    Rebuild();
}

void Joint::SetEnableCollision(bool enable) {
    m_enableCollision = enable;
    Rebuild();
}

// Constraints report through Bullet's feedback; springs have none and fall back to the force
// StepSpring stored.
Vector3 Joint::currentForce() const {
    if (!m_native) return Vector3(0.0f);
    if (m_native->feedback) return FromBt(m_native->feedback->m_appliedForceBodyA);
    return m_native->springForce;
}

Vector3 Joint::currentTorque() const {
    if (!m_native || !m_native->feedback) return Vector3(0.0f);
    return FromBt(m_native->feedback->m_appliedTorqueBodyA);
}

void HingeJoint::SetUseLimits(bool use) {
    m_useLimits = use;
    Refresh();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    m_limits = limits;
    Refresh();
}

float HingeJoint::angle() const {
    if (!native() || !native()->constraint) return 0.0f;
    return static_cast<btHingeConstraint*>(native()->constraint)->getHingeAngle() * Mathf::Rad2Deg;
}

// The swing axis sets the orientation of the constraint frames, which are fixed at construction,
// so this needs a rebuild where limits need only a refresh.
void ConeTwistJoint::SetSwingAxis(const Vector3& a) {
    m_swingAxis = a;
    Rebuild();
}

void ConeTwistJoint::SetLimits(float swing1, float swing2, float twist) {
    m_swing1 = std::fabs(swing1);
    m_swing2 = std::fabs(swing2);
    m_twist = std::fabs(twist);
    Refresh();
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
    m_secondaryAxis = a;
    Rebuild();
}

} // namespace sky
