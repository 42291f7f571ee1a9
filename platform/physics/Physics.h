/*
 * Declares the static front door to the physics world: settings, collision filters, and ray, sweep
 * and overlap queries. Queries share their trailing arguments, a layer mask and a trigger choice,
 * both with defaults. Casts describe what they strike in RaycastHit, while overlaps yield only
 * colliders and checks a bool. Results hold plain pointers to scene components, so use them before
 * those components can be destroyed.
 */
#pragma once
// Scene queries and world-wide physics settings of the running engine.

#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

#include <span>
#include <vector>

namespace sky {

// Forward declarations are enough because only pointers to these types appear here; code that
// dereferences a result includes their headers itself.
class Collider;
class RigidBody;
class Transform;

// Chosen per query. UseGlobal defers to Physics::queriesHitTriggers, so its effect can change at
// run time, while the other two state the choice outright.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Describes one collider struck by a ray or sweep. A default-constructed record has a null
// collider and distance 0, so rely on the query's return value, not on the distance, to tell
// whether there was a hit.
struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // Null for a collider without a body, so test it before applying forces to what was hit.
    RigidBody* rigidbody = nullptr; // the collider's attached body
    Transform* transform = nullptr; // of the body when there is one, else of the collider
};

class Physics {
public:
    static constexpr float kInfinity = Mathf::Infinity;
    // Casts and checks default to kDefaultRaycastLayers, overlaps to kAllLayers. With default
    // arguments, OverlapSphere therefore considers a collider on layer 2 that CheckSphere at the
    // same place leaves out.
    static constexpr int kAllLayers = Layers::kAll;
    static constexpr int kDefaultRaycastLayers = Layers::kDefaultRaycast;

    static Vector3 gravity();
    // Applies to the whole world, not to a single body.
    static void SetGravity(const Vector3& g);
    // Whether queries that say UseGlobal report trigger colliders (true unless changed).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Queries read the poses of the last physics step; this pushes poses moved by hand since then.
    static void SyncTransforms();
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);

    // `ignore` defaults to true, so a call with two layers switches their collisions off; pass
    // false to restore them. The arguments are layer indices, not masks: 4 for "Water", not 16.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The same filter for a single pair of colliders, with the same default.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Rays skip colliders that contain the origin and hits at distance 0.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The range comes before the mask. A mask given as the third argument converts silently to
    // float: passing 1 << 8 there means a range of 256 on the default layers, so spell out the
    // range whenever a mask is needed.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Takes origin and direction from the ray and otherwise equals the first overload. A ray has
    // no variant without a hit record.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Fills the caller's array (one hit per collider, nearest first) and returns how many it holds.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Tests only the stretch between the two points, so there is no range argument.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The third argument is the mask here, unlike in the Raycast overload without a hit, where it
    // is the range.
    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Sweeps skip colliders the shape overlaps where it starts.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Returns every hit of the sweep, where SphereCast fills in a single one; an empty vector
    // means no hits.
    static std::vector<RaycastHit>
    SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                  float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A capsule whose cap centres are point1 and point2.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                            int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // Reports the colliders touching the volume where it stands, without sweeping it. The Overlap
    // calls have no hit points or normals to offer; use a cast when those matter.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The caller owns the array and should read only as many entries as the returned count, since
    // those beyond it are not results of this call.
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = kAllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quat::Identity(),
                                             int layerMask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The array comes before the orientation here, while OverlapBox has the orientation third.
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Collider*> results,
                                  const Quaternion& orientation = Quat::Identity(),
                                  int layerMask = kAllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask = kAllLayers,
                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The cheaper choice when only presence matters, since it gathers no list. The default mask is
    // the raycast one, not that of the overlaps.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = kDefaultRaycastLayers,
                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

} // namespace sky
