/*
 * Runs the simulation on a Bullet world and keeps it in step with the scene's components.
 * Components register through the facade, which mostly queues them; `Flush` builds bodies, then
 * colliders, then joints, because the later ones look up the earlier ones. `Step` pushes changed
 * transforms into Bullet, applies moves, drag, springs and wheels, steps the solver, writes poses
 * back, and finally compares this step's touches with `pairs` to send Enter, Stay and Exit. Pose
 * stamps link the two directions: they show which transforms changed since the last sync, and
 * `WriteBack` refreshes them so the simulation's own writes are not read as outside moves. Queries
 * sync or flush first, then filter Bullet's results down to single colliders.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsNative.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace sky {

// Null without a current engine, even when `create` is set, so callers have to check the result in
// both cases.
PhysicsWorld* FindWorld(bool create) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return create ? &e->System<PhysicsWorld>() : e->FindSystem<PhysicsWorld>();
}

// ---------------------------------------------------------------- conversions

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
// Bullet takes x, y, z, w while the constructor used in `FromBt` takes w first; swapping the two
// orders compiles and silently yields a wrong rotation.
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// The centre-of-mass frame is applied on the object's side of the product. An unrotated body at
// (10, 0, 0) with `comPos` (0, 1, 0) gets a native origin of (10, 1, 0).
void BodyPoseToNative(const BodyNative& n, const Vector3& p, const Quaternion& q, btTransform& out) {
    out = ToBt(p, q) * ToBt(n.comPos, n.comRot);
}

// Exact inverse of `BodyPoseToNative` for the same `comPos` and `comRot`: a native origin of (10,
// 1, 0) with `comPos` (0, 1, 0) gives back (10, 0, 0). The rotation is normalized because it has
// been through matrices, and rounding would otherwise build up in the transform it is written to.
void NativeToBodyPose(const BodyNative& n, const btTransform& t, Vector3& p, Quaternion& q) {
    btTransform pose = t * ToBt(n.comPos, n.comRot).inverse();
    p = FromBt(pose.getOrigin());
    q = glm::normalize(FromBt(pose.getRotation()));
}

namespace {

constexpr float kMaxQueryDistance = 10000.0f; // nothing in a scene lies further than this
// Ray and sweep hits at or below this distance are dropped, so a query that starts on a surface
// does not report that surface.
constexpr float kMinHitDistance = 1e-5f;
constexpr float kTouchDistance = 0.01f; // solid pairs closer than this count as touching
constexpr float kPartingSpeed = 0.1f; // m/s along the normal: an unpushed touch this fast apart is no contact
// Bullet calls `gContactAddedCallback` only for pairs where an object carries the custom material
// flag; without it the collider materials would have no effect.
constexpr int kStaticFlags =
    btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

// Changes whenever any transform from `o` up to (not including) `stop` changes.
uint64_t PoseStamp(const SceneObject* o, const SceneObject* stop = nullptr) {
    // Folds the version and the address of each object on the way up into one hash. The address
    // makes a change of parent alter the stamp even if the versions happen to match. Stamps are
    // meant for equality tests; their size says nothing about which one is newer.
    uint64_t h = 1469598103934665603ull;
    for (; o && o != stop; o = o->parent()) {
        h ^= o->transform().version() + reinterpret_cast<uintptr_t>(o);
        h *= 1099511628211ull;
    }
    return h;
}

int Depth(const SceneObject* o) {
    // A root has depth 0 and its child 1. Sorting bodies by this value puts parents ahead of their
    // children.
    int d = 0;
    for (o = o->parent(); o; o = o->parent())
        ++d;
    return d;
}

// The smaller id goes into the high half, so both orders give the same key: ids 7 and 3 as well as
// 3 and 7 become (3 << 32) | 7.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    // The larger enumerator decides, so this precedence rests on the order in which
    // `PhysicMaterialCombine` is declared. With 0.6 set to Average and 0.2 set to Minimum, Minimum
    // is used and the result is 0.2.
    auto mode = std::max(ma, mb); // Maximum wins over Multiply over Minimum over Average
    switch (mode) {
    case PhysicMaterialCombine::Average:
        return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    }
    return a;
}

// The user pointer leads to the `info` member inside a `ColliderNative` or `BodyNative`, so those
// structs must not move while their object is in the world. An object without a user pointer, such
// as the probe in `Overlap`, gives null.
const ObjectInfo* InfoOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
}

// The collider a point or hit on `info`'s object belongs to; `child` is the compound slot for bodies.
Collider* ResolveCollider(const ObjectInfo* info, int child) {
    if (!info) return nullptr;
    // Objects holding a single collider ignore `child`, which for a triangle mesh is a triangle
    // number and not a compound slot.
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    auto& list = info->body->colliders;
    // Relies on `colliders` having the same order as the compound's children, which `RebuildBody`
    // establishes. An index outside the list falls through to the next line.
    if (child >= 0 && child < static_cast<int>(list.size())) return list[static_cast<size_t>(child)];
    // Without a usable slot a lone collider is still unambiguous; with several the answer is null,
    // and callers drop the contact.
    return list.size() == 1 ? list.front() : nullptr;
}

Collider* ResolveWrapper(const btCollisionObjectWrapper* w, int index) {
    // `MakeShape` stores the collider on its shape, so a compound child identifies itself
    // directly. Shapes without that pointer, such as the single triangles Bullet tests out of a
    // mesh, fall back to the object's info.
    if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
    return ResolveCollider(InfoOf(w->getCollisionObject()), index);
}

// Replaces Bullet's combined friction and restitution with values from the two colliders'
// materials. Bullet keeps those values per object, while here the parts of one compound may each
// have their own material. If either collider can't be resolved, Bullet's values stand.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                    const btCollisionObjectWrapper* w1, int, int index1) {
    Collider* c0 = ResolveWrapper(w0, index0);
    Collider* c1 = ResolveWrapper(w1, index1);
    if (c0 && c1) {
        const auto& a = c0->material();
        const auto& b = c1->material();
        cp.m_combinedFriction =
            Combine(a.dynamicFriction, b.dynamicFriction, a.frictionCombine, b.frictionCombine);
        cp.m_combinedRestitution = Combine(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine);
    }
    return true;
}

// Weight used to share a body's mass among its colliders. Spheres get their true volume, a radius
// of 0.5 giving 4.18879 * 0.125 = 0.524; other shapes count as their bounding box. The lower bound
// keeps the sum in `ComputeMass` above zero as soon as there is one collider.
float Volume(const Collider* c, const btCollisionShape* shape) {
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 s = mx - mn;
    if (dynamic_cast<const SphereCollider*>(c)) {
        float r = s.x() * 0.5f;
        return 4.18879f * r * r * r;
    }
    return std::max(s.x() * s.y() * s.z(), 1e-9f);
}

// One pair of colliders in one step, merged from however many manifolds Bullet holds for it.
// Everything directional is stored from the side of `c0`; `MakeCollision` mirrors it for the
// other.
struct Touch {
    Collider* c0;
    Collider* c1;
    bool trigger;
    std::vector<ContactPoint> points; // as seen from c0
    Vector3 impulse0{0.0f};           // applied to c0's side
    Vector3 relativeVelocity0{0.0f};  // c1's velocity minus c0's
};

// A pair that was touching when last seen, kept between steps in `pairs`. `lastStep` tells
// `DiffPairs` which pairs were not renewed, and the `Ref`s are checked for null there before the
// colliders are used.
struct PairState {
    uint32_t id0, id1;
    Ref<Collider> c0, c1;
    bool trigger;
    int lastStep;
};

enum class ReportKind { Enter, Stay, Exit };

// Reports hold their own copy of the collision data, because the handlers they are delivered to
// may change the world while later reports still wait.
struct Report {
    ReportKind kind;
    bool trigger;
    Ref<Collider> self, other;
    Collision collision; // solid reports only
};

} // namespace

// ---------------------------------------------------------------- world state

struct PhysicsWorld::Impl {
    // Bullet asks this when two boxes start to overlap, and afterwards keeps the pair without
    // asking again. A change to layers or ignored pairs therefore takes effect on existing
    // overlaps only through `Refilter`.
    struct Filter : btOverlapFilterCallback {
        Impl* m = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
            auto* b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
            return a && b && m->PairAllowed(*a, *b);
        }
    };

    // These four are declared before `world` because it is built from their addresses; members are
    // destroyed in reverse order, so the world also goes before the parts it uses.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Static geometry sleeps for good (static objects are never woken) and its boxes are updated when it is
    // re-placed, so the library's per-step passes over every object need only the bodies and the triggers
    // riding on them; they are visited in the world's own order, as the library's passes would.
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        // Set in the constructor of `Impl`. Both overrides read it unchecked, so the world must
        // not be stepped before that.
        Impl* impl = nullptr;
        std::vector<btCollisionObject*> awake; // scratch of updateAabbs

        // Bullet derives a kinematic body's velocity here from the distance it moved since the
        // saved pose. Without this pass a body driven by a move would have no speed with which to
        // push or carry others.
        void saveKinematicState(btScalar timeStep) override {
            for (BodyNative* b : impl->bodies)
                if (btRigidBody* rb = b->rb;
                    rb && rb->getActivationState() != ISLAND_SLEEPING && rb->isKinematicObject())
                    rb->saveKinematicState(timeStep);
        }
        void updateAabbs() override {
            awake.clear();
            for (BodyNative* b : impl->bodies) {
                if (b->rb) awake.push_back(b->rb);
                for (Collider* t : b->triggers)
                    if (t->m_native && t->m_native->object) awake.push_back(t->m_native->object);
            }
            // Bullet visits objects by their index in the world; restoring that order keeps the
            // order of broadphase updates, and of the pairs that come from them, the same.
            std::sort(awake.begin(), awake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
            // Sleeping objects keep the box they have, so code that moves one has to call
            // `updateSingleAabb` itself, as `SyncTransforms` does.
            for (btCollisionObject* o : awake)
                if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
        }
    };
    World world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<ColliderNative*> colliders; // in the world
    // The same colliders by object, to find those under an object that moved.
    std::unordered_map<const SceneObject*, std::vector<ColliderNative*>> collidersOn;
    uint64_t nextColliderOrder = 0;
    // Incremented by each `SyncTransforms`. A collider whose own `checkRound` equals it is already
    // queued, which avoids clearing marks between syncs.
    uint64_t checkRound = 0;
    // This list and the two below are working storage for `SyncTransforms`, kept as members so
    // their memory is reused.
    std::vector<SceneObject*> changedObjects;
    std::vector<SceneObject*> visitStack;
    std::vector<ColliderNative*> toCheck;
    std::vector<BodyNative*> bodies; // in the world, parents before children once sorted
    std::vector<Collider*> pendingColliders;
    std::vector<RigidBody*> pendingBodies;
    // Also holds joints whose build returned false; each `Flush` tries them again.
    std::vector<Joint*> pendingJoints;
    std::vector<Joint*> joints; // built
    // The registered wheels, bound or not. A wheel with a body is in that body's `wheels` list as
    // well.
    std::vector<WheelCollider*> wheels;
    bool sortBodies = false;
    // Shared by colliders and bodies. An id stays with its native struct when the component leaves
    // the world, so the keys in `ignoredPairs` still match if it comes back.
    uint32_t nextId = 1;
    int step = 0;

    // Bit b of row a is set when layers a and b collide. `IgnoreLayerCollision` writes both rows,
    // so the table stays symmetric and tests may start from either side.
    std::array<uint32_t, 32> layerMatrix;
    std::unordered_set<uint64_t> ignoredPairs;
    std::unordered_map<uint64_t, PairState> pairs;

    Impl() {
        // `SyncTransforms` takes its list of changed objects from the engine, so tracking has to
        // be on before the first sync.
        if (Engine* e = Engine::Current()) e->TrackChanges();
        world.impl = this;
        layerMatrix.fill(~0u);
        filter.m = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Limits the box updates of each step to active objects, which `updateAabbs` depends on
        // for its savings.
        world.setForceUpdateAllAabbs(false);
        // A global of the Bullet library shared by the whole process, hence the check in the
        // destructor that it still points here before it is cleared.
        gContactAddedCallback = &OnContactAdded;
    }

    ~Impl() {
        // Joints go first, since their constraints refer to the rigid bodies that are deleted
        // below.
        for (auto* j : joints)
            JointBuilder::Destroy(*j, &world);
        // Releasing edits the list being walked, so the loop runs over a copy. Colliders go before
        // bodies because taking one out of a compound rebuilds its body, which must still exist.
        for (auto* c : std::vector<ColliderNative*>(colliders))
            ReleaseCollider(*c);
        for (auto* b : std::vector<BodyNative*>(bodies))
            ReleaseBody(*b);
        if (gContactAddedCallback == &OnContactAdded) gContactAddedCallback = nullptr;
    }

    // ------------------------------------------------------------ filtering

    bool LayerBitsCollide(uint32_t a, uint32_t b) const {
        // `bits & (bits - 1)` clears the lowest set bit, so the loop visits just the layers
        // present: for 0b101 it tests rows 0 and 2. The loop condition also keeps zero away from
        // `__builtin_ctz`, whose result is undefined for it.
        for (uint32_t bits = a; bits; bits &= bits - 1)
            if (layerMatrix[static_cast<size_t>(__builtin_ctz(bits))] & b) return true;
        return false;
    }

    // Looks up ids without creating them; a collider with no native struct has no id and so can't
    // be in an ignored pair.
    bool Ignored(const Collider* a, const Collider* b) const {
        if (ignoredPairs.empty() || !a->m_native || !b->m_native) return false;
        return ignoredPairs.count(PairKey(a->m_native->id, b->m_native->id)) > 0;
    }

    static bool IsDynamic(const ObjectInfo& i) { return i.rigid && !i.trigger && !i.rigid->isKinematic(); }

    template <class Fn> static bool AllColliderPairs(const ObjectInfo& a, const ObjectInfo& b, Fn&& fn) {
        // Stops at the first pair for which `fn` is false. An object with no colliders counts as
        // true, so a body with an empty compound passes as fully ignored once `ignoredPairs` has
        // entries.
        auto each = [](const ObjectInfo& i, auto&& f) {
            if (i.collider) return f(i.collider);
            if (i.body)
                for (auto* c : i.body->colliders)
                    if (!f(c)) return false;
            return true;
        };
        return each(a, [&](Collider* ca) { return each(b, [&](Collider* cb) { return fn(ca, cb); }); });
    }

    bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) const {
        // At least one side has to belong to a body; two static objects, triggers included, are
        // not paired.
        if (!a.rigid && !b.rigid) return false;
        // Parts of one body, including triggers riding on it, don't meet each other.
        if (a.rigid && a.rigid == b.rigid) return false;
        // Solid pairs need a dynamic side to respond. Triggers are exempt, so a kinematic body can
        // still enter one.
        if (!a.trigger && !b.trigger && !IsDynamic(a) && !IsDynamic(b)) return false;
        if (!LayerBitsCollide(a.layerBits, b.layerBits)) return false;
        // An object pair is refused here when every combination of its colliders is ignored. One
        // combination that still counts keeps the pair, and `CollectTouches` then filters the
        // reports collider by collider.
        if (!ignoredPairs.empty() &&
            AllColliderPairs(a, b, [&](Collider* x, Collider* y) { return Ignored(x, y); }))
            return false;
        return true;
    }

    // Both colliders need their native struct. The layers are the ones seen at the last sync or
    // attach, so the reports agree with the bits the broadphase was given.
    bool CollidersCollide(const Collider* a, const Collider* b) const {
        return LayerBitsCollide(1u << a->m_native->layer, 1u << b->m_native->layer) && !Ignored(a, b);
    }

    // ------------------------------------------------------------ colliders

    ColliderNative& NativeOf(Collider* c) {
        // Created on first request, so a pair can be ignored before either collider has entered
        // the world. The heap allocation also keeps the address of `info` fixed for Bullet's user
        // pointer.
        if (!c->m_native) {
            c->m_native = std::make_unique<ColliderNative>();
            c->m_native->owner = c;
            c->m_native->id = nextId++;
        }
        return *c->m_native;
    }

    BodyNative& NativeOf(RigidBody* b) {
        if (!b->m_native) {
            b->m_native = std::make_unique<BodyNative>();
            b->m_native->owner = b;
            b->m_native->id = nextId++;
        }
        return *b->m_native;
    }

    // A static or trigger collider has its own object, a solid part of a body has a slot; a
    // collider has at most one of the two.
    static bool InWorld(const ColliderNative& n) { return n.object || n.childIndex >= 0; }

    // `order` grows with each entry, so sorting by it later reproduces the order of `colliders`
    // for any subset.
    void ListCollider(ColliderNative& n) {
        n.order = ++nextColliderOrder;
        colliders.push_back(&n);
        collidersOn[n.owner->sceneObject()].push_back(&n);
    }

    // Harmless for a collider that is not listed. Empty map entries are dropped so no key outlives
    // the colliders of its scene object.
    void UnlistCollider(ColliderNative& n) {
        colliders.erase(std::remove(colliders.begin(), colliders.end(), &n), colliders.end());
        auto it = collidersOn.find(n.owner->sceneObject());
        if (it == collidersOn.end()) return;
        std::erase(it->second, &n);
        if (it->second.empty()) collidersOn.erase(it);
    }

    // Queues, once per sync, the listed colliders at or under `o`.
    void CollectUnder(SceneObject* o) {
        // The whole subtree is walked because moving a parent also moves the colliders on its
        // children.
        visitStack.clear();
        visitStack.push_back(o);
        while (!visitStack.empty()) {
            SceneObject* x = visitStack.back();
            visitStack.pop_back();
            if (auto it = collidersOn.find(x); it != collidersOn.end())
                for (ColliderNative* n : it->second)
                    if (n->checkRound != checkRound) {
                        // Marking at once means that a collider below two changed objects, say a
                        // parent and its child, is queued a single time.
                        n->checkRound = checkRound;
                        toCheck.push_back(n);
                    }
            for (SceneObject* child : x->children())
                visitStack.push_back(child);
        }
    }

    // The search starts at the collider's own object and skips bodies that are not built yet. This
    // is why `Flush` builds bodies before it attaches colliders.
    RigidBody* NearestBody(const Collider* c) const {
        for (const SceneObject* o = c->sceneObject(); o; o = o->parent())
            if (auto* b = o->GetComponent<RigidBody>())
                if (b->m_native && b->m_native->rb) return b;
        return nullptr;
    }

    static Vector3 WorldPosition(const Collider* c) { return c->worldCenter(); }

    // Scale is baked into the shape's size and recorded in `n.scale`, so a later change of scale
    // means a new shape. `inBody` turns a mesh into its convex hull, since Bullet's triangle mesh
    // shape works for static objects only. The caller owns the result.
    static btCollisionShape* MakeShape(Collider* c, ColliderNative& n, bool inBody) {
        Vector3 s = glm::abs(c->sceneObject()->transform().lossyScale());
        n.scale = s;
        btCollisionShape* shape = nullptr;
        if (auto* b = dynamic_cast<BoxCollider*>(c)) {
            // Bullet wants half extents: size (2, 4, 2) at scale (1, 0.5, 1) gives (1, 1, 1). The
            // lower bound keeps a flat box from losing its thickness entirely.
            shape = new btBoxShape(ToBt(glm::max(glm::abs(b->size()) * s * 0.5f, Vector3(1e-4f))));
        } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
            shape = new btSphereShape(std::max(sp->worldRadius(), 1e-4f));
        } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
            Vector3 a, e;
            float r;
            k->WorldSegment(a, e, r);
            r = std::max(r, 1e-4f);
            // Bullet's capsule height is the distance between the centres of the end caps. A
            // capsule 2 units tall with radius 0.5 has h = 1.
            float h = glm::length(e - a);
            if (k->direction() == 0)
                shape = new btCapsuleShapeX(r, h);
            else if (k->direction() == 2)
                shape = new btCapsuleShapeZ(r, h);
            else
                shape = new btCapsuleShape(r, h);
        } else if (auto* m = dynamic_cast<MeshCollider*>(c)) {
            const auto& verts = m->vertices();
            const auto& tris = m->triangles();
            if (verts.empty()) {
                shape = new btEmptyShape();
            } else if (m->convex() || inBody || tris.size() < 3) {
                auto* hull = new btConvexHullShape();
                // `false` puts off recomputing the bounds, which is then done once after the last
                // point.
                for (auto& v : verts)
                    hull->addPoint(ToBt(v * s), false);
                hull->recalcLocalAabb();
                hull->setMargin(0.01f);
                shape = hull;
            } else {
                // Bullet reads these arrays in place and copies nothing, so they live in `n` and
                // must stay untouched until the shape is gone.
                n.meshVertices.clear();
                for (auto& v : verts) {
                    Vector3 w = v * s;
                    n.meshVertices.insert(n.meshVertices.end(), {w.x, w.y, w.z});
                }
                // Drops a trailing incomplete triangle: 8 indices become 6, which is two
                // triangles.
                n.meshIndices.assign(tris.begin(), tris.begin() + static_cast<long>(tris.size() / 3 * 3));
                n.meshArray = new btTriangleIndexVertexArray(
                    static_cast<int>(n.meshIndices.size() / 3), n.meshIndices.data(), 3 * sizeof(int),
                    static_cast<int>(verts.size()), n.meshVertices.data(), 3 * sizeof(float));
                shape = new btBvhTriangleMeshShape(n.meshArray, true);
            }
        }
        // A collider of some other kind still gets a shape, so code that uses `n.shape` need not
        // test for null.
        if (!shape) shape = new btEmptyShape();
        // Lets `ResolveWrapper` find the collider from a compound child.
        shape->setUserPointer(c);
        return shape;
    }

    // The mesh shape refers to the array, so the shape is deleted first. Either pointer may be
    // null.
    void FreeShape(ColliderNative& n) {
        delete n.shape;
        n.shape = nullptr;
        delete n.meshArray;
        n.meshArray = nullptr;
    }

    // Takes the collider out of the world (its own object or its body's compound).
    void Detach(ColliderNative& n) {
        // Static and trigger colliders have their own object, which must leave the world before it
        // is deleted. The shape stays, because it belongs to `FreeShape`.
        if (n.object) {
            world.removeCollisionObject(n.object);
            delete n.object;
            n.object = nullptr;
            if (n.body && n.body->m_native) {
                auto& t = n.body->m_native->triggers;
                t.erase(std::remove(t.begin(), t.end(), n.owner), t.end());
            }
        } else if (n.childIndex >= 0 && n.body && n.body->m_native) {
            // The collider has to be off the list before the rebuild, which makes the compound
            // from whatever the list holds. The rebuild is needed anyway, as the slots behind the
            // removed one shift down.
            auto& list = n.body->m_native->colliders;
            list.erase(std::remove(list.begin(), list.end(), n.owner), list.end());
            n.childIndex = -1;
            RebuildBody(*n.body->m_native);
        }
        n.childIndex = -1;
        n.body = nullptr;
        UnlistCollider(n);
    }

    // The shape may be freed only after `Detach`, because the object or the compound points to it
    // until then.
    void ReleaseCollider(ColliderNative& n) {
        Detach(n);
        FreeShape(n);
    }

    // Bullet takes the pose at the collider's centre, which may be offset from the object's
    // origin. The caller updates the box if the object is already in the world.
    void PlaceObject(ColliderNative& n) {
        Collider* c = n.owner;
        btTransform t = ToBt(WorldPosition(c), c->sceneObject()->transform().rotation());
        n.object->setWorldTransform(t);
        n.object->setInterpolationWorldTransform(t);
    }

    // With `rebuild` false the body's compound is left for the caller to rebuild once (see Flush).
    void Attach(Collider* c, std::vector<BodyNative*>* touched = nullptr) {
        ColliderNative& n = NativeOf(c);
        // Attaching again is how a changed collider is refreshed: the old entry goes out
        // completely and gets a new place in the list.
        if (InWorld(n)) Detach(n);
        // Found before the shape is made, because a mesh inside a body needs a hull.
        RigidBody* body = NearestBody(c);
        FreeShape(n);
        n.shape = MakeShape(c, n, body && !c->isTrigger());
        n.layer = c->sceneObject()->layer();
        // Covers the chain up to the root, so a trigger riding on a body is placed again when that
        // body moves. For a solid part `RebuildBody` replaces it with a stamp relative to the
        // body.
        n.stamp = PoseStamp(c->sceneObject());
        n.body = body;
        n.info = ObjectInfo{};
        n.info.collider = c;
        n.info.rigid = body;
        n.info.layerBits = 1u << n.layer;
        n.info.trigger = c->isTrigger();
        ListCollider(n);
        if (body && !c->isTrigger()) {
            // Solid parts get no object of their own; they become children of the body's compound.
            // With `touched`, a body that gains 20 colliders in one flush is queued once and
            // rebuilt once.
            BodyNative& bn = *body->m_native;
            bn.colliders.push_back(c);
            n.childIndex = 0; // real slot set by the rebuild
            if (!touched)
                RebuildBody(bn);
            else if (std::find(touched->begin(), touched->end(), &bn) == touched->end())
                touched->push_back(&bn);
            return;
        }
        n.object = new btCollisionObject();
        n.object->setCollisionShape(n.shape);
        n.object->setUserPointer(&n.info);
        int flags = kStaticFlags;
        // Bullet still finds the contacts of a trigger but applies no forces for them, which lets
        // `CollectTouches` read the overlaps.
        if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        n.object->setCollisionFlags(flags);
        PlaceObject(n);
        // The installed `Filter` decides about pairs instead of Bullet's group and mask, so these
        // two values do not select anything.
        world.addCollisionObject(n.object, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        // Static geometry sleeps so resting bodies stop testing it; triggers on bodies stay awake.
        n.object->forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // Lets `updateAabbs` and `RemoveBody` find the triggers that ride on a body.
        if (body) body->m_native->triggers.push_back(c);
    }

    // ------------------------------------------------------------ bodies

    void ComputeMass(BodyNative& bn, const std::vector<btTransform>& childPoses) {
        RigidBody& b = *bn.owner;
        // Zero mass would mean an immovable object to Bullet, so a tiny positive value takes its
        // place.
        float mass = std::max(b.m_mass, 1e-7f);
        Vector3 com(0.0f);
        float total = 0.0f;
        std::vector<float> volumes;
        for (size_t i = 0; i < bn.colliders.size(); ++i) {
            float v = Volume(bn.colliders[i], bn.colliders[i]->m_native->shape);
            volumes.push_back(v);
            total += v;
            // Sums positions weighted by volume; two equal boxes at x = 0 and x = 2 give a centre
            // at x = 1.
            com += v * FromBt(childPoses[i].getOrigin());
        }
        if (total > 0) com /= total;
        // A custom centre replaces the computed one before the tensor is summed, so the inertia
        // below is taken about the point the body will really turn around.
        if (b.m_customCenterOfMass) com = b.m_centerOfMass;
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (size_t i = 0; i < bn.colliders.size(); ++i) {
            // Mass is shared by volume: 10 kg over volumes 1 and 3 gives 2.5 and 7.5.
            float m = mass * volumes[i] / total;
            btVector3 local;
            bn.colliders[i]->m_native->shape->calculateLocalInertia(m, local);
            const btMatrix3x3& r = childPoses[i].getBasis();
            btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            // Turns the part's inertia from its own axes into those of the body's object.
            tensor += r * diag * r.transpose();
            btVector3 d = childPoses[i].getOrigin() - ToBt(com);
            float dd = d.dot(d);
            // Parallel axis theorem: adds what the part contributes by sitting at distance `d`
            // from the centre of mass. A part of mass 2 at d = (3, 0, 0) adds 0 about x and 18
            // about y and z.
            tensor += btMatrix3x3(m * (dd - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
                                  -m * d.y() * d.x(), m * (dd - d.y() * d.y()), -m * d.y() * d.z(),
                                  -m * d.z() * d.x(), -m * d.z() * d.y(), m * (dd - d.z() * d.z()));
        }
        btMatrix3x3 axes;
        axes.setIdentity();
        Vector3 principal(mass / 6.0f); // a unit cube's when there is no collider
        if (!bn.colliders.empty()) {
            // Bullet stores inertia as three values along principal axes. Diagonalizing yields
            // those values in `tensor` and the axes' rotation in `axes`, which becomes `comRot`.
            tensor.diagonalize(axes, 1e-5f, 20);
            principal = {tensor[0][0], tensor[1][1], tensor[2][2]};
        }
        btQuaternion q;
        axes.getRotation(q);
        bn.comPos = com;
        bn.comRot = b.m_customInertiaRotation ? b.m_inertiaRotation : glm::normalize(FromBt(q));
        // A computed value near zero would let the slightest torque spin the body without limit,
        // hence the lower bound. A custom tensor is taken as given.
        bn.inertia = b.m_customInertia ? b.m_inertiaTensor : glm::max(principal, Vector3(1e-5f));
    }

    // Sends constraints and gravity to an existing rigid body; mass, inertia and the kinematic
    // state are the business of `RebuildBody`.
    void ApplyBodySettings(BodyNative& bn) {
        RigidBody& b = *bn.owner;
        btRigidBody* rb = bn.rb;
        int k = b.m_constraints;
        using namespace RigidbodyConstraints;
        // A factor of 0 blocks motion along that world axis and 1 leaves it free; freezing Y gives
        // (1, 0, 1).
        rb->setLinearFactor(
            btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
        rb->setAngularFactor(
            btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
        // Bullet hands out the world's gravity again when a body is added or the world's gravity
        // changes. The flag keeps it from doing so for bodies that opted out.
        int flags = rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        if (!b.m_useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
        rb->setFlags(flags);
        rb->setGravity(b.m_useGravity ? world.getGravity() : btVector3(0, 0, 0));
    }

    // Makes the body's compound, mass properties and world entry from its current colliders.
    void RebuildBody(BodyNative& bn) {
        // Works from the object's current transform, so the body also ends up where its scene
        // object is. It is used for the first build and for later changes alike.
        RigidBody& b = *bn.owner;
        const Transform& bt = b.sceneObject()->transform();
        Vector3 pose = bt.position();
        Quaternion rot = bt.rotation();
        Quaternion inv = glm::inverse(rot);
        std::vector<btTransform> childPoses;
        uint32_t bits = 0;
        for (auto* c : bn.colliders) {
            ColliderNative& cn = *c->m_native;
            // Pose of the part relative to the body: with the body at (5, 0, 0) and unrotated, a
            // part at (6, 0, 0) is stored as (1, 0, 0).
            cn.localPos = inv * (WorldPosition(c) - pose);
            cn.localRot = glm::normalize(inv * c->sceneObject()->transform().rotation());
            // The stamp stops short of the body's object, so motion of the body as a whole does
            // not look like a moved part and cause a rebuild.
            cn.stamp = PoseStamp(c->sceneObject(), b.sceneObject());
            childPoses.push_back(ToBt(cn.localPos, cn.localRot));
            bits |= 1u << cn.layer;
        }
        // Has to come before the compound is filled, because the children are placed relative to
        // the centre-of-mass frame computed here.
        ComputeMass(bn, childPoses);
        btTransform toCom = ToBt(bn.comPos, bn.comRot).inverse();
        // Bullet's internal box tree is used once there are more than 8 parts; below that a plain
        // loop over them is enough.
        auto* compound = new btCompoundShape(bn.colliders.size() > 8);
        for (size_t i = 0; i < bn.colliders.size(); ++i) {
            compound->addChildShape(toCom * childPoses[i], bn.colliders[i]->m_native->shape);
            bn.colliders[i]->m_native->childIndex = static_cast<int>(i);
        }
        btVector3 vel(0, 0, 0), ang(0, 0, 0);
        bool wasSleeping = false;
        // An existing rigid body is kept rather than replaced, so pointers to it stay valid. It
        // leaves the world while its shape changes, which also discards pairs and contacts made
        // with the old compound.
        if (bn.rb) {
            vel = bn.rb->getLinearVelocity();
            ang = bn.rb->getAngularVelocity();
            wasSleeping = bn.rb->getActivationState() == ISLAND_SLEEPING;
            world.removeRigidBody(bn.rb);
            bn.rb->setCollisionShape(compound);
        } else {
            // Velocities that were set on the component before it had a rigid body.
            vel = ToBt(b.m_pendingVelocity);
            ang = ToBt(b.m_pendingAngularVelocity);
            // Starts with no mass and no motion state: the mass is set below, and poses are passed
            // directly by `SyncTransforms` and `WriteBack`.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, compound);
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.2f;
            info.m_angularSleepingThreshold = 0.2f;
            bn.rb = new btRigidBody(info);
            bn.rb->setUserPointer(&bn.info);
        }
        // Deleted only now that the rigid body points to the new compound. The child shapes belong
        // to the colliders and survive.
        delete bn.compound;
        bn.compound = compound;
        bn.kinematic = b.m_isKinematic;
        // Assigned in place, since Bullet holds the address of `info`.
        bn.info = ObjectInfo{};
        bn.info.body = &bn;
        bn.info.rigid = &b;
        // A body without colliders takes its own object's layer, so the layer test has at least
        // one bit to work with.
        bn.info.layerBits = bits ? bits : 1u << b.sceneObject()->layer();
        int flags = (bn.rb->getCollisionFlags() &
                     ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT)) |
                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (bn.kinematic) {
            bn.rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Zero mass makes Bullet mark the body static as well as kinematic, which matters for
            // `Refilter` and for the activation state below.
            bn.rb->setMassProps(0, btVector3(0, 0, 0));
        } else {
            bn.rb->setCollisionFlags(flags);
            bn.rb->setMassProps(std::max(b.m_mass, 1e-7f), ToBt(bn.inertia));
        }
        btTransform t;
        // Uses the centre-of-mass frame just computed; even if the object has not moved, the
        // native pose changes whenever that frame does.
        BodyPoseToNative(bn, pose, rot, t);
        bn.rb->setCenterOfMassTransform(t);
        // Both transforms are set together, otherwise Bullet could read the jump between them as
        // movement and derive a velocity from it.
        bn.rb->setInterpolationWorldTransform(t);
        bn.stamp = PoseStamp(b.sceneObject());
        bn.depth = Depth(b.sceneObject());
        world.addRigidBody(bn.rb);
        // Follows the mass and `addRigidBody`: Bullet turns gravity into a force using the mass,
        // and adding the body may already have given it the world's gravity.
        ApplyBodySettings(bn);
        bn.rb->updateInertiaTensor();
        if (bn.kinematic) {
            bn.rb->setLinearVelocity(btVector3(0, 0, 0));
            bn.rb->setAngularVelocity(btVector3(0, 0, 0));
            // Adding a body marked static puts it to sleep, and `saveKinematicState` skips
            // sleepers, so without this a kinematic body would get no velocity from its moves.
            bn.rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // The factors are those just set by `ApplyBodySettings`, so speed along frozen axes is
            // dropped. A body that slept before the rebuild goes on sleeping.
            bn.rb->setLinearVelocity(vel * bn.rb->getLinearFactor());
            bn.rb->setAngularVelocity(ang * bn.rb->getAngularFactor());
            bn.rb->forceActivationState(wasSleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
            bn.rb->setDeactivationTime(0);
        }
    }

    // Leaves the body's lists of colliders, triggers and wheels alone; the caller has to have
    // emptied or released them. `bn` itself remains and can be built again.
    void ReleaseBody(BodyNative& bn) {
        if (bn.rb) {
            world.removeRigidBody(bn.rb);
            delete bn.rb;
            bn.rb = nullptr;
        }
        delete bn.compound;
        bn.compound = nullptr;
        bodies.erase(std::remove(bodies.begin(), bodies.end(), &bn), bodies.end());
    }

    void BuildBody(RigidBody* b) {
        BodyNative& bn = NativeOf(b);
        if (bn.rb) return;
        // Runs before the collider pass because `NearestBody` accepts a body only once it has a
        // rigid body.
        RebuildBody(bn);
        bodies.push_back(&bn);
        sortBodies = true;
        // Colliders already in the world below this body now belong to it.
        for (auto* c : b->sceneObject()->GetComponentsInChildren<Collider>()) {
            if (!c->m_native || !InWorld(*c->m_native)) continue;
            // A collider attached as static, or to a body higher up, moves over to this one; those
            // with a nearer body in between stay where they are.
            if (NearestBody(c) != c->m_native->body) Attach(c);
        }
        for (auto* w : b->sceneObject()->GetComponentsInChildren<WheelCollider>())
            if (w->m_body == nullptr && std::find(wheels.begin(), wheels.end(), w) != wheels.end())
                BindWheel(w);
    }

    // Moves a wheel between the lists of its old and new body. A body that is not built yet counts
    // as none, and `BuildBody` binds its wheels later.
    void BindWheel(WheelCollider* w) {
        RigidBody* body = w->GetComponentInParent<RigidBody>();
        if (body && (!body->m_native || !body->m_native->rb)) body = nullptr;
        if (w->m_body == body) return;
        if (w->m_body && w->m_body->m_native) {
            auto& list = w->m_body->m_native->wheels;
            list.erase(std::remove(list.begin(), list.end(), w), list.end());
        }
        w->m_body = body;
        if (body) body->m_native->wheels.push_back(w);
    }

    // ------------------------------------------------------------ pairs

    void ForgetPairsOf(uint32_t id) {
        // Drops the pairs silently, so no Exit is reported for them.
        for (auto it = pairs.begin(); it != pairs.end();)
            if (it->second.id0 == id || it->second.id1 == id)
                it = pairs.erase(it);
            else
                ++it;
    }

    // Re-enters an object so the broadphase asks the filter about its pairs again.
    void Refilter(btCollisionObject* o) {
        if (!o) return;
        // A kinematic body is also flagged static because of its zero mass, so it takes the second
        // branch along with static objects and triggers. Removing the object throws away its
        // cached pairs, and adding it makes the broadphase ask the filter afresh.
        if (auto* rb = btRigidBody::upcast(o);
            rb && !(rb->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT)) {
            world.removeRigidBody(rb);
            world.addRigidBody(rb);
        } else {
            // Adding an object can change its activation state, so the earlier one is put back:
            // sleeping for static geometry, always awake for triggers on bodies and for kinematic
            // bodies.
            int state = o->getActivationState();
            world.removeCollisionObject(o);
            world.addCollisionObject(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
            o->forceActivationState(state);
        }
    }

    // Solid parts of bodies have a null `object` and are skipped in the first loop; their body is
    // handled in the second.
    void RefilterAll() {
        for (auto* c : colliders)
            Refilter(c->object);
        for (auto* b : bodies)
            Refilter(b->rb);
    }

    // ------------------------------------------------------------ structure

    void Flush() {
        if (pendingBodies.empty() && pendingColliders.empty() && pendingJoints.empty()) return;
        // Bodies come first so that the colliders below find the nearest one. The list is moved
        // out, so anything queued while building waits for the next flush instead of disturbing
        // this loop.
        auto newBodies = std::move(pendingBodies);
        pendingBodies.clear();
        for (auto* b : newBodies)
            BuildBody(b);
        auto newColliders = std::move(pendingColliders);
        pendingColliders.clear();
        // Gathers the bodies that gained colliders so each is rebuilt once after the loop. Until
        // then their new parts hold the provisional slot 0.
        std::vector<BodyNative*> touched;
        for (auto* c : newColliders)
            Attach(c, &touched);
        for (auto* b : touched)
            RebuildBody(*b);
        // Joints come last because they connect finished bodies. One that can't be built yet goes
        // back to the queue, which also keeps the early return above from skipping it next time.
        std::vector<Joint*> waiting;
        for (auto* j : pendingJoints)
            if (JointBuilder::Build(*j, world))
                joints.push_back(j);
            else
                waiting.push_back(j);
        pendingJoints = std::move(waiting);
    }

    // Brings Bullet up to date with transforms, scales and layers changed from outside: bodies
    // first, then colliders with their own object, then whatever had to be queued for rebuilding.
    // It runs at the start of a step and, with `autoSyncTransforms`, before a query.
    void SyncTransforms() {
        Flush();
        bool refilter = false;
        for (auto* b : bodies) {
            SceneObject* o = b->owner->sceneObject();
            uint64_t s = PoseStamp(o);
            bool rebuild = false;
            for (auto* c : b->colliders) {
                ColliderNative& cn = *c->m_native;
                // A part on the body's own object can't shift relative to it, so only deeper parts
                // need the stamp test.
                if (c->sceneObject() == o) continue;
                if (PoseStamp(c->sceneObject(), o) != cn.stamp) rebuild = true;
            }
            for (auto* c : b->colliders)
                if (glm::abs(c->sceneObject()->transform().lossyScale()) != c->m_native->scale) {
                    // The old compound still points to the freed shape until `RebuildBody`
                    // replaces it, so the rebuild below must follow before the world is stepped or
                    // queried.
                    FreeShape(*c->m_native);
                    c->m_native->shape = MakeShape(c, *c->m_native, true);
                    rebuild = true;
                }
            if (rebuild) {
                // The rebuild already sets pose, stamp and depth, so the rest of the loop body is
                // not needed.
                RebuildBody(*b);
                sortBodies = true;
                continue;
            }
            // Equal stamps mean nobody but the simulation has moved this body since `WriteBack`.
            if (s == b->stamp) continue;
            b->stamp = s;
            b->depth = Depth(o);
            sortBodies = true;
            btTransform t;
            BodyPoseToNative(*b, o->transform().position(), o->transform().rotation(), t);
            // An outside change of transform is a jump: both poses are set so it creates no
            // velocity, while the speed the body had is kept.
            b->rb->setCenterOfMassTransform(t);
            b->rb->setInterpolationWorldTransform(t);
            b->rb->activate(true);
            // The next step would refresh the box, but a query may come sooner and searches by
            // box.
            world.updateSingleAabb(b->rb);
        }
        // Only a collider at or under an object whose pose, parent or layer changed can need placing; they
        // are handled in list order, as a pass over the whole list would.
        if (Engine* e = Engine::Current()) e->TakeChanges(changedObjects);
        // A new round makes the marks of the previous sync stale, so `CollectUnder` queues those
        // colliders again.
        ++checkRound;
        toCheck.clear();
        for (SceneObject* o : changedObjects)
            if (o) CollectUnder(o);
        std::sort(toCheck.begin(), toCheck.end(),
                  [](const ColliderNative* a, const ColliderNative* b) { return a->order < b->order; });
        for (auto* c : toCheck) {
            SceneObject* o = c->owner->sceneObject();
            if (o->layer() != c->layer) {
                c->layer = o->layer();
                c->info.layerBits = 1u << c->layer;
                // A collider with its own object is filtered again at once. For a solid part the
                // bits belong to the body and are put together after the loop, once per body.
                if (c->object)
                    Refilter(c->object);
                else if (c->body)
                    refilter = true;
            }
            // Solid parts were covered by the loop over bodies.
            if (!c->object) continue;
            uint64_t s = PoseStamp(o);
            if (s == c->stamp) continue;
            c->stamp = s;
            // Scale is part of the shape, so moving the object is not enough. The collider is
            // queued, and the `Flush` further down attaches it again with a new shape.
            if (glm::abs(o->transform().lossyScale()) != c->scale) {
                pendingColliders.push_back(c->owner);
                continue;
            }
            PlaceObject(*c);
            // Static objects sleep and are passed over by `updateAabbs`, so their box has to be
            // refreshed here.
            world.updateSingleAabb(c->object);
        }
        if (refilter)
            for (auto* b : bodies) {
                uint32_t bits = 0;
                for (auto* c : b->colliders)
                    bits |= 1u << c->m_native->layer;
                // Zero means that the body has no colliders; it then keeps the bits of its own
                // layer from `RebuildBody`.
                if (bits && bits != b->info.layerBits) {
                    b->info.layerBits = bits;
                    Refilter(b->rb);
                }
            }
        Flush();
        if (sortBodies) {
            // Parents must come before children so that `WriteBack` can set a child's world pose
            // after its parent's; the other way round, the parent's write would drag the child
            // along. Ids settle ties, which keeps the order repeatable.
            std::stable_sort(bodies.begin(), bodies.end(), [](BodyNative* a, BodyNative* b) {
                return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
            });
            sortBodies = false;
        }
    }

    void PrepareBodies(float dt) {
        for (auto* b : bodies) {
            RigidBody& r = *b->owner;
            btRigidBody* rb = b->rb;
            if (b->hasMovePosition || b->hasMoveRotation) {
                Vector3 p;
                Quaternion q;
                // Starts from the current pose, so asking for a position alone keeps the rotation
                // and the reverse.
                NativeToBodyPose(*b, rb->getWorldTransform(), p, q);
                if (b->hasMovePosition) p = b->movePosition;
                if (b->hasMoveRotation) q = b->moveRotation;
                btTransform t;
                BodyPoseToNative(*b, p, q, t);
                if (b->kinematic) {
                    rb->setWorldTransform(t); // the step derives the body's velocity from this move
                } else {
                    rb->setCenterOfMassTransform(t);
                    rb->activate(true);
                }
                // Sleeping bodies are not refreshed by the step's own pass, and nothing else would
                // carry the new pose to the broadphase.
                world.updateSingleAabb(rb);
            }
            // Taken before drag and the solver change them, because `PreStepVelocity` needs the
            // speed at impact and not the one after the bounce.
            b->preVelocity = FromBt(rb->getLinearVelocity());
            b->preAngularVelocity = FromBt(rb->getAngularVelocity());
            if (b->kinematic || !rb->isActive()) continue;
            // Drag 2 at dt 0.02 leaves a factor of 0.96. The lower limit of 0 stops a large drag
            // from reversing the motion.
            btVector3 v = rb->getLinearVelocity() * std::max(0.0f, 1.0f - r.m_drag * dt);
            btVector3 w = rb->getAngularVelocity() * std::max(0.0f, 1.0f - r.m_angularDrag * dt);
            float len = w.length();
            // Shortens the vector but keeps its axis: with a limit of 7, a spin of 14 is halved.
            if (len > r.m_maxAngularVelocity && len > 0) w *= r.m_maxAngularVelocity / len;
            rb->setLinearVelocity(v);
            rb->setAngularVelocity(w);
        }
    }

    void WriteBack() {
        for (auto* b : bodies) {
            btRigidBody* rb = b->rb;
            bool moved = b->hasMovePosition || b->hasMoveRotation;
            // Cleared for all bodies ahead of the early exit, so a requested move is carried out
            // in one step only.
            b->hasMovePosition = b->hasMoveRotation = false;
            // A kinematic transform is written back just when a move was requested, since
            // otherwise its scene object is the source. Sleeping bodies are skipped and their
            // transforms stay untouched.
            if (b->kinematic ? !moved : !rb->isActive()) continue;
            if (!b->kinematic) {
                btVector3 w = rb->getAngularVelocity();
                // Applied a second time because the solver may have added spin after
                // `PrepareBodies` limited it.
                float max = b->owner->m_maxAngularVelocity, len = w.length();
                if (len > max && len > 0) rb->setAngularVelocity(w * (max / len));
            }
            Vector3 p;
            Quaternion q;
            NativeToBodyPose(*b, rb->getWorldTransform(), p, q);
            b->owner->sceneObject()->transform().SetPositionAndRotation(p, q);
        }
        // A separate loop, because writing a parent changes the stamps of the bodies below it.
        // Stamps taken during the first loop could already be stale and would look like outside
        // moves at the next sync.
        for (auto* b : bodies)
            b->stamp = PoseStamp(b->owner->sceneObject());
    }

    // ------------------------------------------------------------ reports

    static bool Asleep(const RigidBody* r) {
        // No body counts as asleep, so a sleeping body resting on static ground is treated as a
        // pair at rest.
        return !r || !r->m_native || !r->m_native->rb || !r->m_native->rb->isActive();
    }

    std::vector<Touch> CollectTouches() {
        std::vector<Touch> touches;
        // Maps a pair to its position in `touches`; positions stay valid while the vector grows,
        // pointers would not.
        std::unordered_map<uint64_t, size_t> index;
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const ObjectInfo* i0 = InfoOf(m->getBody0());
            const ObjectInfo* i1 = InfoOf(m->getBody1());
            if (!i0 || !i1) continue;
            bool trigger = i0->trigger || i1->trigger;
            if (!trigger && !IsDynamic(*i0) && !IsDynamic(*i1)) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // Triggers need real overlap. A solid point counts when it is within 0.01 or when
                // the solver pushed on it: a gap of 0.02 with an impulse is a touch, the same gap
                // without one is not.
                if (trigger ? pt.getDistance() >= 0
                            : (pt.getDistance() > kTouchDistance && pt.getAppliedImpulse() <= 0))
                    continue;
                Collider* c0 = ResolveCollider(i0, pt.m_index0);
                Collider* c1 = ResolveCollider(i1, pt.m_index1);
                // The broadphase judged whole objects; this repeats the layer and ignore tests for
                // the two colliders that really meet.
                if (!c0 || !c1 || !c0->m_native || !c1->m_native || !CollidersCollide(c0, c1)) continue;
                uint64_t key = PairKey(c0->m_native->id, c1->m_native->id);
                auto [it, fresh] = index.emplace(key, touches.size());
                // The side seen first becomes `c0` for the whole step, and later manifolds of the
                // same pair are turned round to match.
                if (fresh) touches.push_back(Touch{c0, c1, trigger, {}, Vector3(0.0f), Vector3(0.0f)});
                Touch& t = touches[it->second];
                if (trigger) continue;
                bool flip = t.c0 != c0; // same pair seen from the other side in another manifold
                // Bullet's normal points from the second body to the first, that is towards `c0`
                // once flipped where needed. The summed impulses below are then the push on `c0`.
                Vector3 normal = FromBt(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
                Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                t.points.push_back({point, normal, pt.getDistance(), t.c0, t.c1});
                t.impulse0 += normal * pt.getAppliedImpulse();
                // The relative velocity is taken at the first point and stands for the whole
                // touch.
                if (t.points.size() == 1) {
                    Vector3 v0 = PreStepVelocity(t.c0, point), v1 = PreStepVelocity(t.c1, point);
                    t.relativeVelocity0 = v1 - v0;
                }
            }
        }
        // Bodies that only came within touching distance while already drawing apart (a jump off the
        // ground the body hovered over) met nothing: the solver pushed nothing, and reporting them would
        // make a fresh collision out of a parting.
        std::erase_if(touches, [](const Touch& t) {
            if (t.trigger || t.points.empty() || Vec3::SqrMagnitude(t.impulse0) > 0.0f) return false;
            // An overlap deeper than 0.01 is kept as a touch even if the bodies are separating.
            for (const ContactPoint& p : t.points)
                if (p.separation < -kTouchDistance) return false;
            // The normal points towards `c0`, so a negative product means parting. If `c0` leaves
            // the ground at 2 m/s with normal (0, 1, 0), the relative velocity is (0, -2, 0), the
            // product -2, and the touch is dropped.
            return Vec3::Dot(t.relativeVelocity0, t.points.front().normal) < -kPartingSpeed;
        });
        return touches;
    }

    // Speed of a point on the body before the step: linear velocity plus spin times lever arm. A
    // spin of (0, 0, 2) at 1 unit along x adds (0, 2, 0). Colliders without a built body give
    // zero.
    static Vector3 PreStepVelocity(const Collider* c, const Vector3& point) {
        RigidBody* r = c->m_native->body;
        if (!r || !r->m_native || !r->m_native->rb) return Vector3(0.0f);
        const BodyNative& b = *r->m_native;
        Vector3 com = FromBt(b.rb->getCenterOfMassPosition());
        return b.preVelocity + glm::cross(b.preAngularVelocity, point - com);
    }

    // The touch is stored as `c0` sees it. For `second` the receiver is `c1`, so the other
    // collider becomes `c0` and velocity, impulse and normals change sign.
    static Collision MakeCollision(const Touch& t, bool second) {
        Collision c;
        c.collider = second ? t.c0 : t.c1;
        c.rigidbody = c.collider->m_native->body;
        c.relativeVelocity = second ? -t.relativeVelocity0 : t.relativeVelocity0;
        c.impulse = second ? -t.impulse0 : t.impulse0;
        c.contacts = t.points;
        if (second)
            for (auto& p : c.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        return c;
    }

    // Compares this step's touches with the remembered pairs: new ones give Enter, known ones
    // Stay, missing ones Exit. Reports are only gathered here, so `pairs` is settled before any
    // handler runs.
    std::vector<Report> DiffPairs(const std::vector<Touch>& touches) {
        ++step;
        std::vector<Report> reports;
        // Adds two reports, one for each side. An Exit has no touch to draw on, so its collision
        // gets just the other collider and its body.
        auto add = [&](ReportKind kind, const Touch* t, Collider* a, Collider* b, bool trigger) {
            reports.push_back({kind, trigger, a, b, {}});
            if (t && !trigger) reports.back().collision = MakeCollision(*t, false);
            reports.push_back({kind, trigger, b, a, {}});
            if (t && !trigger) reports.back().collision = MakeCollision(*t, true);
            if (!t && !trigger) {
                reports[reports.size() - 2].collision.collider = b;
                reports[reports.size() - 2].collision.rigidbody = b->attachedRigidbody();
                reports.back().collision.collider = a;
                reports.back().collision.rigidbody = a->attachedRigidbody();
            }
        };
        for (auto& t : touches) {
            uint32_t a = t.c0->m_native->id, b = t.c1->m_native->id;
            auto [it, fresh] = pairs.try_emplace(PairKey(a, b), PairState{a, b, t.c0, t.c1, t.trigger, step});
            PairState& s = it->second;
            // A collider that became a trigger, or stopped being one, starts over with an Enter of
            // the new kind; the old kind gets no Exit.
            if (!fresh && s.trigger != t.trigger) { // the pair changed kind: a fresh touch
                s = PairState{a, b, t.c0, t.c1, t.trigger, step};
                fresh = true;
            }
            // Set even if no Stay follows, as this is what keeps the pair from counting as gone
            // below.
            s.lastStep = step;
            if (fresh)
                add(ReportKind::Enter, &t, t.c0, t.c1, t.trigger);
            else if (!(Asleep(t.c0->m_native->body) && Asleep(t.c1->m_native->body)))
                add(ReportKind::Stay, &t, t.c0, t.c1, t.trigger);
        }
        // Keys are collected first because erasing would disturb the walk over the map. Sorting
        // them makes the order of Exits independent of the map's internal order.
        std::vector<uint64_t> gone;
        for (auto& [key, s] : pairs)
            if (s.lastStep != step) gone.push_back(key);
        std::sort(gone.begin(), gone.end());
        for (uint64_t key : gone) {
            PairState& s = pairs[key];
            Collider* a = s.c0.Get();
            Collider* b = s.c1.Get();
            if (a && b && a->m_native && b->m_native && Asleep(a->m_native->body) &&
                Asleep(b->m_native->body) && InWorld(*a->m_native) && InWorld(*b->m_native)) {
                s.lastStep = step; // resting pairs keep touching without being tested
                continue;
            }
            // Copied out because erasing the entry leaves `s` dangling.
            bool trigger = s.trigger;
            pairs.erase(key);
            // If either collider no longer exists the pair is forgotten without an Exit.
            if (a && b) add(ReportKind::Exit, nullptr, a, b, trigger);
        }
        return reports;
    }

    // Calls the handlers on the collider's own object and then, if it is a different one, on the
    // object of its body.
    static void Deliver(const Report& r) {
        Collider* self = r.self.Get();
        Collider* other = r.other.Get();
        // Nothing reaches, or comes from, what was switched off earlier in this step.
        if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) return;
        SceneObject* targets[2] = {self->sceneObject(), nullptr};
        if (RigidBody* body = self->attachedRigidbody(); body && body->sceneObject() != targets[0])
            targets[1] = body->sceneObject();
        for (SceneObject* o : targets) {
            if (!o) continue;
            // Handlers may add or remove components, so the loop runs over references collected
            // beforehand and skips those that have gone.
            std::vector<Ref<Component>> comps;
            for (auto& c : o->components())
                comps.emplace_back(c.get());
            for (auto& ref : comps) {
                // Checked before each call, because the previous handler may have switched off or
                // destroyed either side.
                if (!o->activeInHierarchy() || !r.other.Get() || !other->isActiveAndEnabled()) return;
                Component* c = ref.Get();
                if (!c || c->IsDestroying()) continue;
                // An exception derived from `std::exception` is logged and the remaining handlers
                // still run.
                try {
                    if (r.trigger) {
                        if (r.kind == ReportKind::Enter) c->OnTriggerEnter(other);
                        if (r.kind == ReportKind::Stay) c->OnTriggerStay(other);
                        if (r.kind == ReportKind::Exit) c->OnTriggerExit(other);
                    } else {
                        if (r.kind == ReportKind::Enter) c->OnCollisionEnter(r.collision);
                        if (r.kind == ReportKind::Stay) c->OnCollisionStay(r.collision);
                        if (r.kind == ReportKind::Exit) c->OnCollisionExit(r.collision);
                    }
                } catch (const std::exception& e) {
                    Log::Exception(e.what());
                }
            }
        }
    }

    void BreakJoints() {
        // Collected first, since the second loop removes entries from `joints`.
        std::vector<Joint*> broken;
        for (auto* j : joints)
            if (JointBuilder::Broken(*j)) broken.push_back(j);
        for (auto* j : broken) {
            // The `jointBreak` handler may destroy the joint itself; the reference shows
            // afterwards whether there is still something to destroy. The force is read beforehand
            // for the same reason.
            Ref<Joint> ref(j);
            float force = j->breakForce();
            JointBuilder::Destroy(*j, &world);
            joints.erase(std::remove(joints.begin(), joints.end(), j), joints.end());
            j->jointBreak.Invoke(force);
            if (ref) Engine::Get().Destroy(j);
        }
    }

    // The order matters: outside changes go in before forces are worked out, forces before the
    // solver, and poses are back in the scene before any handler runs, so handlers see the result
    // of this step.
    void Step(float dt) {
        SyncTransforms();
        PrepareBodies(dt);
        std::vector<Joint*> brokenSprings;
        for (auto* j : joints)
            if (!JointBuilder::StepSpring(*j, dt)) brokenSprings.push_back(j);
        // Wheels act through forces on their body, so they run before the solver; a kinematic body
        // would not respond to them.
        for (auto* b : bodies)
            if (!b->wheels.empty() && !b->kinematic) WheelCollider::SimulateBody(*b->owner, b->wheels, dt);
        // With 0 substeps Bullet advances by exactly `dt` and neither splits nor interpolates the
        // time, so the caller decides the step length.
        world.stepSimulation(dt, 0, dt);
        WriteBack();
        BreakJoints();
        // Springs that broke before the solver ran are announced only here, when the bodies have
        // their final poses for the step.
        for (auto* j : brokenSprings) {
            Ref<Joint> ref(j);
            JointBuilder::Destroy(*j, &world);
            joints.erase(std::remove(joints.begin(), joints.end(), j), joints.end());
            j->jointBreak.Invoke(j->breakForce());
            if (ref) Engine::Get().Destroy(j);
        }
        // Reports are complete before the first is delivered, so a handler that changes the world
        // can't upset the manifolds being read.
        auto reports = DiffPairs(CollectTouches());
        for (auto& r : reports)
            Deliver(r);
    }
};

// ---------------------------------------------------------------- facade

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}
// Defined here because the `unique_ptr` needs the complete `Impl` to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float dt) {
    m->Step(dt);
}

void PhysicsWorld::OnSceneUnloading() {}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(m->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    m->world.setGravity(ToBt(g));
    // Bullet passes new gravity on only to bodies that are awake, so it is set on each body
    // directly. Waking them lets a resting body react to the new direction.
    for (auto* b : m->bodies) {
        m->ApplyBodySettings(*b);
        b->rb->activate(true);
    }
}

void PhysicsWorld::SyncTransforms() {
    m->SyncTransforms();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error(fmt::format("Layer numbers must be between 0 and 31 (got {0} and {1}).", a, b));
        return;
    }
    uint32_t ba = 1u << a, bb = 1u << b;
    auto& ma = m->layerMatrix[static_cast<size_t>(a)];
    auto& mb = m->layerMatrix[static_cast<size_t>(b)];
    uint32_t oldA = ma, oldB = mb;
    // Both rows change together to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 of row
    // 3 and bit 3 of row 5. With a equal to b both references name the same row and the second
    // write changes nothing more.
    ma = ignore ? ma & ~bb : ma | bb;
    mb = ignore ? mb & ~ba : mb | ba;
    // Re-entering every object is costly and discards contacts, so it is done only when a bit
    // really changed.
    if (ma != oldA || mb != oldB) m->RefilterAll();
}

// A layer outside 0 to 31 gives false here and in `LayersCollide` too, so the two are opposites
// only for valid layers.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !(m->layerMatrix[static_cast<size_t>(a)] & (1u << b));
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (m->layerMatrix[static_cast<size_t>(a)] & (1u << b)) != 0;
}

void PhysicsWorld::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b) {
        Log::Error("IgnoreCollision needs two colliders.");
        return;
    }
    auto* ca = const_cast<Collider*>(a);
    auto* cb = const_cast<Collider*>(b);
    // Creates the native structs if needed, so the setting can be made before the colliders enter
    // the world and holds once they do.
    uint64_t key = PairKey(m->NativeOf(ca).id, m->NativeOf(cb).id);
    bool changed = ignore ? m->ignoredPairs.insert(key).second : m->ignoredPairs.erase(key) > 0;
    if (!changed) return;
    if (ignore) m->pairs.erase(key); // an ignored pair stops touching without an exit
    // The broadphase keeps its earlier answer for pairs that overlap already, so both sides are
    // entered again. A collider not yet in the world needs nothing, as the filter will be asked
    // when it arrives.
    for (auto* c : {ca, cb}) {
        ColliderNative& n = *c->m_native;
        if (n.object)
            m->Refilter(n.object);
        else if (n.body && n.body->m_native && n.body->m_native->rb)
            m->Refilter(n.body->m_native->rb);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    return a && b && m->Ignored(a, b);
}

void PhysicsWorld::Flush() {
    m->Flush();
}

// Counts built bodies; those still waiting for a flush are not included, and the same goes for
// `colliderCount`.
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(m->bodies.size());
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(m->colliders.size());
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider* c) {
    // Building waits for the next `Flush`, so colliders and bodies added together can be attached
    // in the right order whichever came first.
    m->NativeOf(c);
    if (std::find(m->pendingColliders.begin(), m->pendingColliders.end(), c) == m->pendingColliders.end())
        m->pendingColliders.push_back(c);
}

// Takes effect at once, unlike adding. The native struct and its id remain, and the collider's
// pairs are dropped without an Exit.
void PhysicsWorld::RemoveCollider(Collider* c) {
    auto& p = m->pendingColliders;
    p.erase(std::remove(p.begin(), p.end(), c), p.end());
    if (!c->m_native) return;
    m->ReleaseCollider(*c->m_native);
    m->ForgetPairsOf(c->m_native->id);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    // A collider that is still queued needs nothing, because it will be built from its values at
    // the time of the flush.
    if (!c->m_native || !Impl::InWorld(*c->m_native)) return;
    // When a collider with its own object switches between solid and trigger, its old pairs no
    // longer describe it. Forgetting them makes the next touch an Enter of the new kind.
    if (c->m_native->object && c->isTrigger() != c->m_native->info.trigger) m->ForgetPairsOf(c->m_native->id);
    m->Attach(c);
}

void PhysicsWorld::AddBody(RigidBody* b) {
    m->NativeOf(b);
    if (std::find(m->pendingBodies.begin(), m->pendingBodies.end(), b) == m->pendingBodies.end())
        m->pendingBodies.push_back(b);
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
    auto& p = m->pendingBodies;
    p.erase(std::remove(p.begin(), p.end(), b), p.end());
    BodyNative* bn = b->m_native.get();
    if (!bn || !bn->rb) return;
    // Constraints must go before the rigid body they refer to. The joints return to the queue and
    // are built again when their bodies allow it; the copy is needed because the loop edits
    // `joints`.
    for (auto* j : std::vector<Joint*>(m->joints)) {
        JointNative* jn = j->native();
        if (jn && (jn->a == bn || jn->b == bn)) {
            JointBuilder::Destroy(*j, &m->world);
            m->joints.erase(std::remove(m->joints.begin(), m->joints.end(), j), m->joints.end());
            m->pendingJoints.push_back(j);
        }
    }
    std::vector<Collider*> orphans = bn->colliders;
    orphans.insert(orphans.end(), bn->triggers.begin(), bn->triggers.end());
    // Done by hand rather than through `Detach`, which would rebuild the compound of this dying
    // body once for each collider. The shapes stay with their colliders and are replaced when
    // those are attached again.
    for (auto* c : orphans) {
        ColliderNative& n = *c->m_native;
        if (n.object) {
            m->world.removeCollisionObject(n.object);
            delete n.object;
            n.object = nullptr;
        }
        n.childIndex = -1;
        n.body = nullptr;
        m->UnlistCollider(n);
    }
    bn->colliders.clear();
    bn->triggers.clear();
    // An unbound wheel stays registered, so `BuildBody` can bind it again later.
    for (auto* w : bn->wheels)
        w->m_body = nullptr;
    bn->wheels.clear();
    m->ReleaseBody(*bn);
    // What the body held goes to the next body up, or becomes static, at the next flush.
    for (auto* c : orphans)
        if (c->isActiveAndEnabled()) m->pendingColliders.push_back(c);
}

void PhysicsWorld::BodyChanged(RigidBody* b, bool massProperties) {
    if (!b->m_native || !b->m_native->rb) return;
    // Mass, inertia and the kinematic state reach Bullet only through a rebuild; the path below
    // covers constraints and gravity.
    if (massProperties) {
        m->RebuildBody(*b->m_native);
        return;
    }
    m->ApplyBodySettings(*b->m_native);
    btRigidBody* rb = b->m_native->rb;
    // Removes the speed the body still has along axes that have just been frozen.
    rb->setLinearVelocity(rb->getLinearVelocity() * rb->getLinearFactor());
    rb->setAngularVelocity(rb->getAngularVelocity() * rb->getAngularFactor());
    if (!b->isKinematic()) rb->activate(true);
}

void PhysicsWorld::AddJoint(Joint* j) {
    if (std::find(m->pendingJoints.begin(), m->pendingJoints.end(), j) == m->pendingJoints.end())
        m->pendingJoints.push_back(j);
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    auto& p = m->pendingJoints;
    p.erase(std::remove(p.begin(), p.end(), j), p.end());
    auto it = std::find(m->joints.begin(), m->joints.end(), j);
    if (it == m->joints.end()) return;
    // A joint that was only queued has no Bullet side and has already returned above.
    m->joints.erase(it);
    JointBuilder::Destroy(*j, &m->world);
}

// Rebuilds by going through the queue, so the joint is missing from the world until the next
// `Flush`. One that is still queued picks up its new settings when it is built.
void PhysicsWorld::JointChanged(Joint* j) {
    if (std::find(m->joints.begin(), m->joints.end(), j) == m->joints.end()) return;
    RemoveJoint(j);
    AddJoint(j);
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
    // The wheel binds to built bodies only, so a body added just before has to be built first.
    m->Flush();
    if (std::find(m->wheels.begin(), m->wheels.end(), w) == m->wheels.end()) m->wheels.push_back(w);
    m->BindWheel(w);
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
    m->wheels.erase(std::remove(m->wheels.begin(), m->wheels.end(), w), m->wheels.end());
    if (w->m_body && w->m_body->m_native) {
        auto& list = w->m_body->m_native->wheels;
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
    }
    w->m_body = nullptr;
}

// ---------------------------------------------------------------- queries

namespace {

// Used in two stages: `Object` rejects whole objects in the broadphase, and `Accept` then judges
// the exact collider that was hit. Both are needed, since a body's `layerBits` joins the layers of
// all its parts.
struct QueryFilter {
    int mask;
    bool hitTriggers;
    const RigidBody* ignoreBody;

    bool Object(const btCollisionObject* o) const {
        const ObjectInfo* i = InfoOf(o);
        if (!i || !(i->layerBits & static_cast<uint32_t>(mask))) return false;
        if (i->trigger && !hitTriggers) return false;
        return !(ignoreBody && i->rigid == ignoreBody);
    }
    bool Accept(const Collider* c) const {
        // Masking with 31 keeps the shift within the 32 bits of the mask.
        return c && (static_cast<uint32_t>(mask) & (1u << (c->sceneObject()->layer() & 31))) &&
               (hitTriggers || !c->isTrigger()) && !(ignoreBody && c->attachedRigidbody() == ignoreBody);
    }
};

struct Hit {
    Collider* collider;
    float distance;
    Vector3 point, normal;
};

// Keeps the nearest hit per collider, in a growing vector or in a fixed span.
struct HitSink {
    // When `out` is null, results go to `buffer`, whose used length is `count`; with `out` set,
    // `count` is not used.
    std::vector<RaycastHit>* out;
    std::span<RaycastHit> buffer;
    int count = 0;

    // Returns the place to write the hit to, or null when it should be dropped. A collider that is
    // already listed, such as a mesh struck on several triangles, is overwritten only by a nearer
    // hit.
    RaycastHit* Slot(Collider* c, float distance) {
        RaycastHit* items = out ? out->data() : buffer.data();
        int size = out ? static_cast<int>(out->size()) : count;
        for (int i = 0; i < size; ++i)
            if (items[i].collider == c) return distance < items[i].distance ? &items[i] : nullptr;
        if (out) {
            out->emplace_back();
            return &out->back();
        }
        if (count < static_cast<int>(buffer.size())) return &buffer[static_cast<size_t>(count++)];
        // Full: the farthest kept hit makes room for a nearer one.
        auto far =
            std::max_element(buffer.begin(), buffer.end(), [](const RaycastHit& a, const RaycastHit& b) {
                return a.distance < b.distance;
            });
        // With distances 3 and 8 in a full buffer of two, a hit at 5 replaces the 8 while one at 9
        // is dropped. An empty buffer ends up here as well and yields null.
        return far != buffer.end() && far->distance > distance ? &*far : nullptr;
    }
    void Add(const Hit& h) {
        if (RaycastHit* slot = Slot(h.collider, h.distance)) {
            RigidBody* body = h.collider->attachedRigidbody();
            *slot = {h.point,    h.normal, h.distance,
                     h.collider, body,     body ? &body->transform() : &h.collider->transform()};
        }
    }
    // Hits arrive in no useful order, so they are sorted by distance at the end; in a span only
    // the first `count` entries are valid.
    int Finish() {
        auto less = [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
        if (out) {
            std::sort(out->begin(), out->end(), less);
            return static_cast<int>(out->size());
        }
        std::sort(buffer.begin(), buffer.begin() + count, less);
        return count;
    }
};

// What ray and sweep callbacks share: filtering, and keeping either the nearest hit or all of them.
struct HitCollector {
    QueryFilter filter;
    HitSink* sink = nullptr; // all hits; otherwise the nearest one is kept
    Hit nearest{nullptr, 0, {}, {}};

    bool Passes(const btBroadphaseProxy* proxy) const {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    // Returns the fraction the search goes on to look below.
    btScalar Take(const Hit& h, btScalar fraction, btScalar& closest) {
        // Leaving `closest` unchanged makes Bullet search the full length, so farther hits are
        // still reported.
        if (sink) {
            sink->Add(h);
            return closest;
        }
        nearest = h;
        // Lowering the limit lets Bullet skip whatever lies beyond this hit, so the last one taken
        // is the nearest.
        closest = fraction;
        return fraction;
    }
    // Bullet reports some normals in the space of the struck object; those are turned by its
    // rotation first.
    static Vector3 WorldNormal(const btVector3& n, bool inWorld, const btCollisionObject* o) {
        return Vec3::Normalized(FromBt(inWorld ? n : o->getWorldTransform().getBasis() * n));
    }
};

struct RayCallback : btCollisionWorld::RayResultCallback, HitCollector {
    Vector3 origin, rayDir;
    float length;

    RayCallback(const QueryFilter& f, const Vector3& o, const Vector3& d, float len)
        : HitCollector{f}, origin(o), rayDir(d), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound Bullet puts the child's slot into the triangle index, which is what
        // `ResolveCollider` expects; without shape info -1 stands for unknown.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(InfoOf(r.m_collisionObject), child);
        // The fraction is relative to the tested length: 0.25 of a 40 unit ray is a distance of
        // 10.
        float distance = r.m_hitFraction * length;
        // Colliders that contain the origin are not hit from inside. Returning the old fraction
        // tells Bullet to go on as if this result had not occurred.
        if (!filter.Accept(c) || distance <= kMinHitDistance || c->ContainsPoint(origin))
            return m_closestHitFraction;
        if (!sink) m_collisionObject = r.m_collisionObject;
        return Take({c, distance, origin + rayDir * distance,
                     WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_collisionObject)},
                    r.m_hitFraction, m_closestHitFraction);
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback, HitCollector {
    float length;

    SweepCallback(const QueryFilter& f, float len) : HitCollector{f}, length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ResolveCollider(InfoOf(r.m_hitCollisionObject), child);
        float distance = r.m_hitFraction * length;
        // A shape that overlaps something at the start reports it at distance 0, so such colliders
        // are left out; `Overlap` is the query that finds them.
        if (!filter.Accept(c) || distance <= kMinHitDistance) return m_closestHitFraction;
        return Take({c, distance, FromBt(r.m_hitPointLocal),
                     WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, r.m_hitCollisionObject)},
                    r.m_hitFraction, m_closestHitFraction);
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*>* out;
    std::span<Collider*> buffer;
    int count = 0;

    OverlapCallback(const QueryFilter& f, const btCollisionObject* p, std::vector<Collider*>* o,
                    std::span<Collider*> b)
        : filter(f), probe(p), out(o), buffer(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points that are merely close; a positive distance means there is a
        // gap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe on either side, so the collider is taken from the other one.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        Collider* c = firstIsProbe ? ResolveWrapper(w1, i1) : ResolveWrapper(w0, i0);
        if (!filter.Accept(c)) return 0;
        Collider** items = out ? out->data() : buffer.data();
        int size = out ? static_cast<int>(out->size()) : count;
        // One collider can yield many contact points but is listed once. When the buffer is full,
        // further colliders are left out.
        if (std::find(items, items + size, c) != items + size) return 0;
        if (out)
            out->push_back(c);
        else if (count < static_cast<int>(buffer.size()))
            buffer[static_cast<size_t>(count++)] = c;
        return 0;
    }
};

// Reads the fields by kind: `a` is the centre, or one end of a capsule, and `b` is the capsule's
// other end or the box's half extents. Lower bounds keep the shapes from being degenerate.
std::unique_ptr<btConvexShape> MakeQueryShape(const PhysicsWorld::QueryShape& s, btTransform& pose) {
    switch (s.shape) {
    case PhysicsWorld::Shape::Sphere:
        pose = ToBt(s.a, Quat::Identity());
        return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    case PhysicsWorld::Shape::Capsule: {
        Vector3 axis = s.b - s.a;
        float h = glm::length(axis);
        // Bullet's capsule lies along y, so up is turned onto the line from `a` to `b`. When the
        // ends coincide there is no direction to turn to, and the capsule acts as a sphere.
        pose =
            ToBt((s.a + s.b) * 0.5f, h > 1e-6f ? Quat::FromToRotation(Vec3::up, axis / h) : Quat::Identity());
        return std::make_unique<btCapsuleShape>(std::max(s.radius, 1e-4f), h);
    }
    case PhysicsWorld::Shape::Box:
        pose = ToBt(s.a, s.rotation);
        return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(s.b), Vector3(1e-4f))));
    }
    return nullptr;
}

} // namespace

static bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// Fails for a direction that normalizes to zero and for a distance that is not positive; written
// as a negation, the test also catches NaN. An infinite distance is cut to 10000, so the end point
// of the ray stays finite.
static bool PrepareRay(const Vector3& direction, float& maxDistance, Vector3& dir) {
    dir = Vec3::Normalized(direction);
    if (dir == Vector3(0.0f) || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

static void FillHit(const Hit& h, RaycastHit* hit) {
    if (!hit) return;
    RigidBody* body = h.collider->attachedRigidbody();
    *hit = {h.point,    h.normal, h.distance,
            h.collider, body,     body ? &body->transform() : &h.collider->transform()};
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction q, RaycastHit* hit, const RigidBody* ignoreBody) {
    Vector3 dir;
    if (!PrepareRay(direction, maxDistance, dir)) return false;
    // Without automatic sync the query still builds queued components, but does not see transforms
    // changed since the last sync.
    if (autoSyncTransforms)
        m->SyncTransforms();
    else
        m->Flush();
    RayCallback cb({layerMask, HitTriggers(*this, q), ignoreBody}, origin, dir, maxDistance);
    m->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    if (!cb.nearest.collider) return false;
    FillHit(cb.nearest, hit);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction q, std::vector<RaycastHit>* out,
                             std::span<RaycastHit> buffer) {
    Vector3 dir;
    // Cleared before the arguments are checked, so an invalid ray leaves no results from an
    // earlier call behind.
    if (out) out->clear();
    if (!PrepareRay(direction, maxDistance, dir)) return 0;
    if (autoSyncTransforms)
        m->SyncTransforms();
    else
        m->Flush();
    HitSink sink{out, buffer};
    RayCallback cb({layerMask, HitTriggers(*this, q), nullptr}, origin, dir, maxDistance);
    cb.sink = &sink;
    m->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
    return sink.Finish();
}

bool PhysicsWorld::Sweep(const QueryShape& shape, const Vector3& direction, float maxDistance, int layerMask,
                         QueryTriggerInteraction q, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    Vector3 dir;
    if (all) all->clear();
    if (!PrepareRay(direction, maxDistance, dir)) return false;
    if (autoSyncTransforms)
        m->SyncTransforms();
    else
        m->Flush();
    btTransform from;
    auto probe = MakeQueryShape(shape, from);
    btTransform to = from;
    // Only the origin differs, so the shape slides along the ray without turning.
    to.setOrigin(from.getOrigin() + ToBt(dir * maxDistance));
    HitSink sink{all, {}};
    SweepCallback cb({layerMask, HitTriggers(*this, q), nullptr}, maxDistance);
    // Without a sink the callback keeps just the nearest hit and lets Bullet cut the search short.
    if (all) cb.sink = &sink;
    m->world.convexSweepTest(probe.get(), from, to, cb);
    if (all) return sink.Finish() > 0;
    if (!cb.nearest.collider) return false;
    FillHit(cb.nearest, nearest);
    return true;
}

int PhysicsWorld::Overlap(const QueryShape& shape, int layerMask, QueryTriggerInteraction q,
                          std::vector<Collider*>* out, std::span<Collider*> buffer) {
    if (out) out->clear();
    if (autoSyncTransforms)
        m->SyncTransforms();
    else
        m->Flush();
    btTransform pose;
    auto probeShape = MakeQueryShape(shape, pose);
    // A temporary object that is not added to the world. It has no user pointer, so other code
    // can't mistake it for a collider.
    btCollisionObject probe;
    probe.setCollisionShape(probeShape.get());
    probe.setWorldTransform(pose);
    OverlapCallback cb({layerMask, HitTriggers(*this, q), nullptr}, &probe, out, buffer);
    m->world.contactTest(&probe, cb);
    // With a span the result is the number of entries written, which is capped at the size of the
    // buffer.
    return out ? static_cast<int>(out->size()) : cb.count;
}

} // namespace sky
