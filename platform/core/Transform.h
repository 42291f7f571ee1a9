#pragma once
// Pose of a scene object relative to its parent; world values are composed through the parent chain.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace sky {

class SceneObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(SceneObject* owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject* sceneObject() const { return m_owner; }
    Transform* parent() const;
    Transform* root();
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or by a "a/b/c" path below this transform.
    Transform* Find(const std::string& path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    const Vector3& localPosition() const { return m_localPosition; }
    const Quaternion& localRotation() const { return m_localRotation; }
    const Vector3& localScale() const { return m_localScale; }
    void SetLocalPosition(const Vector3& p) {
        m_localPosition = p;
        Touch();
    }
    void SetLocalRotation(const Quaternion& q) {
        m_localRotation = q;
        Touch();
    }
    void SetLocalScale(const Vector3& s) {
        m_localScale = s;
        Touch();
    }
    Vector3 localEulerAngles() const { return Quat::EulerAngles(m_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up) {
        LookAt(target.position(), worldUp);
    }

    // Bumped on every change of this transform's local pose (used to notice moves made by hand).
    uint32_t version() const { return m_version; }
    bool hasChanged = false;

    // Lists the object, once, among those whose pose, parent or layer changed since the engine's change
    // list was last taken (see Engine::TakeChanges).
    void NoteChange() {
        if (s_changesTracked && !m_changeNoted) NoteChangeOnce();
    }

private:
    friend class Engine;
    void Touch() {
        ++m_version;
        hasChanged = true;
        NoteChange();
    }
    void NoteChangeOnce();
    // Whether the running engine keeps its change list (so a scene without physics pays nothing).
    static inline bool s_changesTracked = false;
    SceneObject* m_owner;
    bool m_changeNoted = false;
    Vector3 m_localPosition{0.0f};
    Quaternion m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_localScale{1.0f};
    uint32_t m_version = 0;
};

} // namespace sky
