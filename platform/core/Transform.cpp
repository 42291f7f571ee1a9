/*
 * Derives world poses from local ones by walking up the parent chain at each call; no world value
 * is stored, so the cost grows with depth. The tree itself belongs to the owning SceneObject, and
 * the parent, child and path calls go through it. World setters convert their value into the
 * parent's space and store it with the local setters, which also count the change and note it for
 * the engine.
 */
#include "platform/core/Transform.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace sky {

void Transform::NoteChangeOnce() {
    Engine* engine = Engine::Current();
    // Leaves m_changeNoted clear when nothing is listed, so a later change can still add the
    // object.
    if (!engine || !engine->m_trackChanges) return;
    m_changeNoted = true;
    engine->m_changed.push_back(m_owner);
}

Transform* Transform::parent() const {
    auto* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

Transform* Transform::root() {
    return &m_owner->root()->transform();
}

int Transform::childCount() const {
    return static_cast<int>(m_owner->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& ch = m_owner->children();
    // An index outside the children, negative ones included, gives null.
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    auto* o = m_owner->FindPath(path);
    return o ? &o->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    m_owner->SetParent(p ? p->sceneObject() : nullptr, worldPositionStays);
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

Vector3 Transform::position() const {
    Vector3 p = m_localPosition;
    // Each ancestor scales, then rotates, then shifts the point. A local (1,0,0) under an
    // unrotated parent of scale 2 at (10,0,0) ends at (12,0,0).
    for (const Transform* t = parent(); t; t = t->parent())
        p = t->m_localPosition + t->m_localRotation * (t->m_localScale * p);
    return p;
}

Quaternion Transform::rotation() const {
    Quaternion q = m_localRotation;
    // Ancestors multiply from the left, so their turn applies after the one below; quaternion
    // products don't commute.
    for (const Transform* t = parent(); t; t = t->parent())
        q = t->m_localRotation * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    // Multiplies axis by axis and ignores rotation, so under a rotated, unevenly scaled chain it
    // is only an approximation.
    for (const Transform* t = parent(); t; t = t->parent())
        s *= t->m_localScale;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    Transform* par = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    SetLocalRotation(par ? glm::normalize(glm::inverse(par->rotation()) * q) : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// An axis scaled to 0 can't be undone; it yields 0 rather than infinity or NaN.
static Vector3 SafeDiv(const Vector3& v, const Vector3& s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 r = m_localPosition + m_localRotation * (m_localScale * p);
    for (const Transform* t = parent(); t; t = t->parent())
        r = t->m_localPosition + t->m_localRotation * (t->m_localScale * r);
    return r;
}

// Undoes TransformPoint in reverse: the recursion first removes the ancestors from the root down,
// then this level's shift, rotation and scale go. With scale 2 at (10,0,0), the point (12,0,0)
// comes back as (1,0,0).
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Transform* par = parent();
    Vector3 local = par ? par->InverseTransformPoint(p) : p;
    return SafeDiv(glm::inverse(m_localRotation) * (local - m_localPosition), m_localScale);
}

// Rotates and scales like TransformPoint but leaves out positions, as a vector has no place.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = m_localRotation * (m_localScale * v);
    for (const Transform* t = parent(); t; t = t->parent())
        r = t->m_localRotation * (t->m_localScale * r);
    return r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Transform* par = parent();
    Vector3 local = par ? par->InverseTransformVector(v) : v;
    return SafeDiv(glm::inverse(m_localRotation) * local, m_localScale);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // The rightmost factor acts first, so this scales, rotates and then shifts, in the same order
    // as TransformPoint.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(Matrix4x4(1.0f), m_localScale);
    Transform* par = parent();
    return par ? par->localToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& d, Space space) {
    // In Self space the offset is turned but not scaled, so its length stays in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quat::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(m_localRotation * q));
    else
        SetRotation(glm::normalize(q * rotation()));
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        SetLocalRotation(glm::normalize(m_localRotation * Quat::AngleAxis(angle, axis)));
    else
        SetRotation(glm::normalize(Quat::AngleAxis(angle, axis) * rotation()));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quat::AngleAxis(angle, axis);
    // Turns the offset from the pivot, then the object by the same rotation, so it keeps its
    // bearing to the pivot. A half turn about the y axis through the origin takes (1,0,0) to
    // (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 d = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (Vec3::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

} // namespace sky
