#pragma once
// The physics facility of the engine: owns the simulated world, keeps it in step with the scene's
// transforms, runs one simulation step per physics step and sends contact and trigger reports.
// Reached through sky::Engine::Get().System<PhysicsWorld>(); game code normally uses Physics:: instead.

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <span>
#include <vector>

namespace sky {

class Collider;
class RigidBody;
class Joint;
class WheelCollider;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void Simulate(float dt) override;
    void OnSceneUnloading() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    void SyncTransforms();

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    // Whether colliders on these layers may touch.
    bool LayersCollide(int a, int b) const;
    void IgnoreCollision(const Collider* a, const Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    // Query kernels behind Physics::. `ignoreBody` leaves out the colliders of one body.
    // Nearest hit of a ray; false when nothing is hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction q, RaycastHit* hit, const RigidBody* ignoreBody = nullptr);
    // Hits of a ray, one per collider, nearest first; into `out` or, when `out` is null, into `buffer`.
    int RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction q, std::vector<RaycastHit>* out, std::span<RaycastHit> buffer);
    enum class Shape { Sphere, Capsule, Box };
    struct QueryShape {
        Shape shape = Shape::Sphere;
        Vector3 a{0.0f}, b{0.0f}; // sphere centre / capsule cap centres / box centre and half extents
        float radius = 0.0f;
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    bool Sweep(const QueryShape& shape, const Vector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction q, RaycastHit* nearest, std::vector<RaycastHit>* all);
    // Colliders overlapping the shape; into `out` or, when `out` is null, into `buffer`.
    int Overlap(const QueryShape& shape, int layerMask, QueryTriggerInteraction q,
                std::vector<Collider*>* out, std::span<Collider*> buffer);

    // Registration by the components' enable and disable hooks.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c); // shape, trigger flag or material
    void AddBody(RigidBody* b);
    void RemoveBody(RigidBody* b);
    // Mass properties or the kinematic flag changed (rebuilds the body), or only gravity and freezes.
    void BodyChanged(RigidBody* b, bool massProperties = true);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void JointChanged(Joint* j);
    void AddWheel(WheelCollider* w);
    void RemoveWheel(WheelCollider* w);
    // Builds what was added since the last step (done before every step and query).
    void Flush();

    int bodyCount() const;
    int colliderCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

} // namespace sky
