/*
 * Ties collider components to the physics world and answers point queries about their shapes.
 * Enabling registers a collider, disabling or destroying it removes it, and the shape setters
 * store their value and then report through ShapeChanged. Box, sphere and capsule compute their
 * point queries from their own fields and the current transform, so these work without a native
 * shape. Only bounds() and the base ClosestPoint built on it need the collider to be in the world.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsNative.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletCollisionCommon.h>

namespace sky {

namespace {
// Closest point of segment [a, b] to p.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = Vec3::Dot(ab, ab);
    // A capsule squeezed to a sphere passes a equal to b; the zero length then gives t = 0 and the
    // result a, not a division by zero.
    float t = len2 > 0 ? Mathf::Clamp01(Vec3::Dot(p - a, ab) / len2) : 0.0f;
    return a + ab * t;
}
} // namespace

SceneObject* Collision::sceneObject() const {
    return collider ? collider->sceneObject() : nullptr;
}

// Prefers the body's transform, so for a collider on a child object this can be a different object
// from the one sceneObject() returns.
Transform* Collision::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

Collider::Collider() = default;

Collider::~Collider() {
    // The derived part is already destroyed here, so virtual calls on this collider reach only the
    // base versions.
    if (auto* w = FindWorld(false)) w->RemoveCollider(this);
}

void Collider::OnEnable() {
    FindWorld(true)->AddCollider(this);
}

void Collider::OnDisable() {
    if (auto* w = FindWorld(false)) w->RemoveCollider(this);
}

void Collider::SetTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    m_material = material; // read by every new contact
}

void Collider::ShapeChanged() {
    // With no world there is nothing to notify; the new values stay in the fields.
    if (auto* w = FindWorld(false)) w->ColliderChanged(this);
}

RigidBody* Collider::attachedRigidbody() const {
    // A collider in the world has either its own collision object or a child slot (childIndex of 0
    // or more), and the recorded body is the answer. Otherwise the hierarchy is searched.
    if (m_native && (m_native->object || m_native->childIndex >= 0)) return m_native->body;
    return GetComponentInParent<RigidBody>();
}

Bounds Collider::bounds() const {
    // Must run before m_native is read.
    if (auto* w = FindWorld(false)) w->Flush();
    if (!m_native || !m_native->shape || !(m_native->object || m_native->childIndex >= 0)) return {};
    btTransform pose = ToBt(worldCenter(), transform().rotation());
    btVector3 mn, mx;
    m_native->shape->getAabb(pose, mn, mx);
    Bounds out;
    out.SetMinMax(FromBt(mn), FromBt(mx));
    return out;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    // Measures against the axis-aligned world box, not the true surface. MeshCollider does not
    // override this, so it gets the box answer.
    return bounds().ClosestPoint(position);
}

Vector3 Collider::worldCenter() const {
    return transform().position();
}

Vector3 Collider::WorldCenter(const Vector3& center) const {
    return transform().TransformPoint(center);
}

Vector3 Collider::AbsScale() const {
    return glm::abs(transform().lossyScale());
}

// ---------------------------------------------------------------- box

void BoxCollider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    m_size = s;
    ShapeChanged();
}

Vector3 BoxCollider::ClosestPoint(const Vector3& position) const {
    const Transform& t = transform();
    Quaternion rot = t.rotation();
    Vector3 half = glm::abs(m_size) * AbsScale() * 0.5f;
    Vector3 c = WorldCenter(m_center);
    // In the box's unrotated frame the nearest point is a per-axis clamp: with half extents of 1,
    // local (3, 0.5, 0) becomes (1, 0.5, 0).
    Vector3 local = glm::inverse(rot) * (position - c);
    return c + rot * glm::clamp(local, -half, half);
}

bool BoxCollider::ContainsPoint(const Vector3& position) const {
    Vector3 half = glm::abs(m_size) * AbsScale() * 0.5f;
    Vector3 local = glm::abs(glm::inverse(transform().rotation()) * (position - WorldCenter(m_center)));
    // Strict comparison: a point on a face is outside, and a box with a zero side contains
    // nothing.
    return local.x < half.x && local.y < half.y && local.z < half.z;
}

// ---------------------------------------------------------------- sphere

void SphereCollider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    m_radius = r;
    ShapeChanged();
}

float SphereCollider::worldRadius() const {
    Vector3 s = AbsScale();
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    return std::fabs(m_radius) * std::max({s.x, s.y, s.z});
}

Vector3 SphereCollider::ClosestPoint(const Vector3& position) const {
    Vector3 c = WorldCenter(m_center);
    Vector3 d = position - c;
    float r = worldRadius();
    // Also catches a point at the exact centre, so the zero vector is never normalized below.
    if (Vec3::SqrMagnitude(d) <= r * r) return position;
    return c + Vec3::Normalized(d) * r;
}

bool SphereCollider::ContainsPoint(const Vector3& position) const {
    float r = worldRadius();
    return Vec3::SqrMagnitude(position - WorldCenter(m_center)) < r * r;
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::SetCenter(const Vector3& c) {
    m_center = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    m_radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    m_height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // WorldSegment indexes vectors with this value, so it must stay within 0 to 2.
    m_direction = Mathf::Clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& radius) const {
    Vector3 s = AbsScale();
    int ax = m_direction;
    float across = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
    radius = std::fabs(m_radius) * across;
    // The caps are part of the height, so the radius comes off each half: height 2 and radius 0.5
    // at scale 1 put the cap centres 0.5 from the middle. With a Y axis and scale (2, 1, 1) the
    // radius grows to 1, half becomes 0 and the capsule is a sphere.
    float half = std::max(0.0f, std::fabs(m_height) * s[ax] * 0.5f - radius);
    Vector3 axis(0.0f);
    axis[ax] = 1.0f;
    Vector3 c = WorldCenter(m_center);
    Vector3 d = transform().rotation() * axis * half;
    a = c - d;
    b = c + d;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& position) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vector3 onAxis = ClosestOnSegment(a, b, position);
    Vector3 d = position - onAxis;
    if (Vec3::SqrMagnitude(d) <= r * r) return position;
    return onAxis + Vec3::Normalized(d) * r;
}

bool CapsuleCollider::ContainsPoint(const Vector3& position) const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    return Vec3::SqrMagnitude(position - ClosestOnSegment(a, b, position)) < r * r;
}

// ---------------------------------------------------------------- mesh

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Checked before anything is moved, so a throw leaves the previous mesh in place.
    for (int i : triangles)
        if (i < 0 || i >= static_cast<int>(vertices.size()))
            throw std::invalid_argument("MeshCollider triangle index out of range on " + name());
    m_vertices = std::move(vertices);
    m_triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (m_convex == convex) return;
    m_convex = convex;
    ShapeChanged();
}

} // namespace sky
