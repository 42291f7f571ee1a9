/*
 * Forwards static physics calls to the PhysicsWorld of the running engine and keeps no state of
 * its own. Queries pack their geometry into a QueryShape where needed, then pass the world either
 * a place for results or null. The single-hit, collect-all and caller-buffer variants thus share a
 * few world methods and differ only in which output argument is filled in. Settings are read from
 * and written to the world itself.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace sky {

namespace {
// Looked up on each call instead of cached, so no reference outlives the engine's system. Every
// function below therefore needs the engine to exist.
PhysicsWorld& World() {
    return Engine::Get().System<PhysicsWorld>();
}

// QueryShape is shared by all shapes, and its fields change meaning with `shape`. A sphere sets
// only the centre and radius; the rest keeps its defaults.
PhysicsWorld::QueryShape Sphere(const Vector3& c, float r) {
    PhysicsWorld::QueryShape s;
    s.shape = PhysicsWorld::Shape::Sphere;
    s.a = c;
    s.radius = r;
    return s;
}

// Here `a` and `b` are the centres of the end caps, so the whole capsule is longer than their
// distance by twice the radius: caps 1 apart with radius 0.5 make it 2 long.
PhysicsWorld::QueryShape Capsule(const Vector3& a, const Vector3& b, float r) {
    PhysicsWorld::QueryShape s;
    s.shape = PhysicsWorld::Shape::Capsule;
    s.a = a;
    s.b = b;
    s.radius = r;
    return s;
}

// Here `b` holds half extents, not a second point: a box 2 wide needs 1 on that axis.
PhysicsWorld::QueryShape Box(const Vector3& c, const Vector3& half, const Quaternion& q) {
    PhysicsWorld::QueryShape s;
    s.shape = PhysicsWorld::Shape::Box;
    s.a = c;
    s.b = half;
    s.rotation = q;
    return s;
}
} // namespace

Vector3 Physics::gravity() {
    return World().gravity();
}
// Hands the vector to the world, which owns the value that gravity() reads back.
void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
// A world-wide switch: it changes the outcome for every caller that leaves its query at UseGlobal.
void Physics::SetQueriesHitTriggers(bool hit) {
    World().queriesHitTriggers = hit;
}
void Physics::SyncTransforms() {
    World().SyncTransforms();
}
bool Physics::autoSyncTransforms() {
    return World().autoSyncTransforms;
}
// Sets the flag only; it does not push poses that have already been moved, which is what
// SyncTransforms is for.
void Physics::SetAutoSyncTransforms(bool sync) {
    World().autoSyncTransforms = sync;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return World().GetIgnoreCollision(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction q) {
    return World().Raycast(origin, direction, maxDistance, layerMask, q, &hit);
}
// The null hit pointer asks the world for a yes or no only.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return World().Raycast(origin, direction, maxDistance, layerMask, q, nullptr);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
    return World().Raycast(ray.origin, ray.direction, maxDistance, layerMask, q, &hit);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    // The vector receives the hits and the empty span goes unused; RaycastNonAlloc passes the
    // opposite pair to the same method.
    World().RaycastAll(origin, direction, maxDistance, layerMask, q, &hits, {});
    return hits;
}
// Writes into the caller's memory, so repeated queries need no new vector. The size of the span is
// the capacity.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction q) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, q, nullptr, results);
}
// A segment is a ray with its length as the range: (0,0,0) to (0,0,5) casts along (0,0,5) with a
// maximum of 5. The direction is passed unnormalised, so the range has to go along separately.
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction q) {
    return World().Raycast(start, end - start, glm::length(end - start), layerMask, q, &hit);
}
bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction q) {
    return World().Raycast(start, end - start, glm::length(end - start), layerMask, q, nullptr);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction q) {
    // Exactly one of the last two arguments is set: a hit pointer for a single result here, a
    // vector for all of them in SphereCastAll.
    return World().Sweep(Sphere(origin, radius), direction, maxDistance, layerMask, q, &hit, nullptr);
}
std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits;
    World().Sweep(Sphere(origin, radius), direction, maxDistance, layerMask, q, nullptr, &hits);
    return hits;
}
bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction q) {
    return World().Sweep(Capsule(point1, point2, radius), direction, maxDistance, layerMask, q, &hit,
                         nullptr);
}

// Overlap tests have no direction or distance, so they give bare colliders instead of RaycastHit
// records.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    World().Overlap(Sphere(position, radius), layerMask, q, &out, {});
    return out;
}
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction q) {
    return World().Overlap(Sphere(position, radius), layerMask, q, nullptr, results);
}
std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    World().Overlap(Box(center, halfExtents, orientation), layerMask, q, &out, {});
    return out;
}
// Takes the results before the orientation, unlike OverlapBox, so the orientation can keep its
// default; Box() receives the same values either way.
int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                std::span<Collider*> results, const Quaternion& orientation, int layerMask,
                                QueryTriggerInteraction q) {
    return World().Overlap(Box(center, halfExtents, orientation), layerMask, q, nullptr, results);
}
std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    World().Overlap(Capsule(point0, point1, radius), layerMask, q, &out, {});
    return out;
}
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction q) {
    // One slot is enough to learn whether anything overlaps, and it avoids building a vector. Its
    // content is never read, so it can stay uninitialised.
    Collider* one[1];
    return World().Overlap(Sphere(position, radius), layerMask, q, nullptr, one) > 0;
}
// Same one-slot test as CheckSphere, with the two points as cap centres.
bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction q) {
    Collider* one[1];
    return World().Overlap(Capsule(start, end, radius), layerMask, q, nullptr, one) > 0;
}

} // namespace sky
