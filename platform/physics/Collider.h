#pragma once
// Collision shapes on scene objects. A collider under a rigid body (on its object or a child) is part of
// that body; one without a body is static. A trigger reports overlaps instead of colliding.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {

class RigidBody;
class PhysicsWorld;
struct ColliderNative;

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    const PhysicMaterial& material() const { return m_material; }
    void SetMaterial(const PhysicMaterial& material);
    // The body this collider belongs to, or null for a static collider.
    RigidBody* attachedRigidbody() const;
    // World-space box around the shape (empty while the collider is not in the world).
    Bounds bounds() const;
    // Nearest point of the shape to `position`; the position itself when it is inside.
    virtual Vector3 ClosestPoint(const Vector3& position) const;
    // World position of the shape's centre.
    virtual Vector3 worldCenter() const;
    // Whether a world point lies inside the shape (used to keep rays out of their own casters).
    virtual bool ContainsPoint(const Vector3& /*position*/) const { return false; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    // Shape dimensions changed: rebuilds the shape in the world.
    void ShapeChanged();
    // Collider pose in world space (object pose with the collider's local centre applied).
    Vector3 WorldCenter(const Vector3& center) const;
    Vector3 AbsScale() const;

private:
    friend class PhysicsWorld;
    bool m_isTrigger = false;
    PhysicMaterial m_material;
    std::unique_ptr<ColliderNative> m_native;
};

class BoxCollider final : public Collider {
public:
    Vector3 worldCenter() const override { return WorldCenter(m_center); }
    const Vector3& center() const { return m_center; }
    const Vector3& size() const { return m_size; }
    void SetCenter(const Vector3& c);
    void SetSize(const Vector3& s);
    Vector3 ClosestPoint(const Vector3& position) const override;
    bool ContainsPoint(const Vector3& position) const override;

private:
    Vector3 m_center{0.0f};
    Vector3 m_size{1.0f};
};

class SphereCollider final : public Collider {
public:
    Vector3 worldCenter() const override { return WorldCenter(m_center); }
    const Vector3& center() const { return m_center; }
    float radius() const { return m_radius; }
    void SetCenter(const Vector3& c);
    void SetRadius(float r);
    // Radius in world units (the largest scale axis applies).
    float worldRadius() const;
    Vector3 ClosestPoint(const Vector3& position) const override;
    bool ContainsPoint(const Vector3& position) const override;

private:
    Vector3 m_center{0.0f};
    float m_radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    Vector3 worldCenter() const override { return WorldCenter(m_center); }
    const Vector3& center() const { return m_center; }
    float radius() const { return m_radius; }
    // Full height, caps included.
    float height() const { return m_height; }
    // Axis of the capsule in local space: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_direction; }
    void SetCenter(const Vector3& c);
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);
    // World-space centres of the two caps and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& radius) const;
    Vector3 ClosestPoint(const Vector3& position) const override;
    bool ContainsPoint(const Vector3& position) const override;

private:
    Vector3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

// A mesh given as local vertices and triangle indices. Convex meshes use their hull; a non-convex mesh is
// for static (or kinematic) geometry and collides as a hull when it belongs to a moving body.
class MeshCollider final : public Collider {
public:
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    const std::vector<int>& triangles() const { return m_triangles; }
    bool convex() const { return m_convex; }
    void SetConvex(bool convex);

private:
    std::vector<Vector3> m_vertices;
    std::vector<int> m_triangles;
    bool m_convex = false;
};

} // namespace sky
