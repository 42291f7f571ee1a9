// Cost of one physics step with 200 moving bodies and 1000 rays, through the engine's physics layer
// and through plain Bullet calls on the same world, each alone and as a ratio of alternating rounds.

#include "bench/Rounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <random>
#include <vector>

namespace {

constexpr int kBodies = 200;
constexpr int kRays = 1000;
// Both worlds advance by this many seconds per step, so their costs cover the same simulated time.
constexpr float kStep = 0.02f;
constexpr float kArena = 20.0f; // half size of the closed box the bodies bounce in

// Start state shared by both worlds. The fixed seed makes each Scene built in one program hold the
// same bodies and rays, so the separate benchmarks work on equal input.
struct Scene {
    struct Body {
        sky::Vector3 position, velocity;
        bool sphere;
    };
    struct Wall {
        sky::Vector3 center, size;
    };
    std::vector<Body> bodies;
    std::vector<Wall> walls;
    std::vector<sky::Vector3> rayOrigins, rayDirections;

    Scene() {
        std::mt19937 rng(7);
        // Centres fall between -18 and 18, two units off the inner wall faces at 20, so a body
        // half a unit in radius starts clear of the walls. Overlaps between bodies are not
        // checked.
        std::uniform_real_distribution<float> pos(-kArena + 2, kArena - 2), unit(-1, 1);
        // Even indices become spheres and odd ones boxes, 100 of each. Velocity components lie
        // between -4 and 4.
        for (int i = 0; i < kBodies; ++i)
            bodies.push_back(
                {{pos(rng), pos(rng), pos(rng)}, {unit(rng) * 4, unit(rng) * 4, unit(rng) * 4}, i % 2 == 0});
        // The side s is 40 + 2 = 42, the inner width plus a wall thickness at both ends, so
        // neighbouring walls overlap at the edges and leave no gap.
        float t = 1.0f, s = 2 * kArena + 2 * t;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                sky::Vector3 c(0.0f), size(s);
                // Half a thickness beyond the arena puts the inner face exactly on its border: for
                // axis 0 and side -1 the centre is x = -20.5, the size (1, 42, 42) and the inner
                // face x = -20.
                c[axis] = side * (kArena + t * 0.5f);
                size[axis] = t;
                walls.push_back({c, size});
            }
        for (int i = 0; i < kRays; ++i) {
            rayOrigins.push_back({pos(rng), pos(rng), pos(rng)});
            // The small offset gives a draw of exactly (0, 0, 0) a direction, where normalizing it
            // would divide by zero.
            rayDirections.push_back(
                glm::normalize(sky::Vector3(unit(rng), unit(rng), unit(rng)) + sky::Vector3(1e-3f)));
        }
    }
};

// The plain library world: the same bodies and walls, stepped with the same rays.
struct RawWorld {
    // Held by reference and read again in each Step, so the Scene must outlive this world.
    const Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Keeps pointers to the four members above, so they must be declared before it: members are
    // built in this order and destroyed in reverse.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Declared before the bodies that point to them, so the shapes are freed after those bodies.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int hits = 0;

    explicit RawWorld(const Scene& s) : scene(s) {
        world.setGravity(btVector3(0, 0, 0));
        // Bullet boxes take half extents, hence the 0.5: a wall of (1, 42, 42) becomes (0.5, 21,
        // 21). Mass 0 makes it static.
        for (auto& w : scene.walls)
            Add(new btBoxShape(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f), w.center, 0,
                sky::Vector3(0.0f));
        for (auto& b : scene.bodies)
            Add(b.sphere ? static_cast<btCollisionShape*>(new btSphereShape(0.5f))
                         : new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)),
                b.position, 1.0f, b.velocity);
    }
    ~RawWorld() {
        // The bodies are freed before the world member is, so they have to leave it here or it
        // would be left with dangling pointers.
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
    // Takes ownership of the shape and creates one body for it. A mass of 0 keeps zero inertia,
    // which Bullet treats as immovable.
    void Add(btCollisionShape* shape, const sky::Vector3& p, float mass, const sky::Vector3& v) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // Without a motion state the body takes its start pose from m_startWorldTransform, set on
        // the next line.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        // Bullet multiplies the values of two touching bodies by default: 1 * 1 keeps the full
        // bounce and 0 * 0 leaves no friction.
        info.m_restitution = 1.0f;
        info.m_friction = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(btVector3(v.x, v.y, v.z));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    // Casts the rays first, so they meet the positions left by the previous step. A ray ends after
    // 50 units and can miss: from (-18, -18, -18) the far corner at (20, 20, 20) is about 65.8
    // away.
    void Step() {
        for (int i = 0; i < kRays; ++i) {
            btVector3 from(scene.rayOrigins[i].x, scene.rayOrigins[i].y, scene.rayOrigins[i].z);
            btVector3 to = from + btVector3(scene.rayDirections[i].x, scene.rayDirections[i].y,
                                            scene.rayDirections[i].z) *
                                      50.0f;
            // Needs to be new for each ray, because it keeps the closest hit fraction and would
            // cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        // With zero substeps Bullet runs exactly one step of the given length, with no accumulated
        // time or interpolation.
        world.stepSimulation(kStep, 0, kStep);
    }
};

// The same through the engine's layer; the engine must be running.
struct LayerWorld {
    const Scene& scene;
    int hits = 0;

    explicit LayerWorld(const Scene& s) : scene(s) {
        sky::Physics::SetGravity(sky::Vector3(0.0f));
        sky::PhysicMaterial bouncy;
        bouncy.bounciness = 1.0f;
        bouncy.dynamicFriction = 0.0f;
        // Walls and bodies share this material, so a contact combines to friction min(0, 0) = 0
        // and bounce max(1, 1) = 1, the same as the products in the raw world.
        bouncy.frictionCombine = sky::PhysicMaterialCombine::Minimum;
        bouncy.bounceCombine = sky::PhysicMaterialCombine::Maximum;
        for (auto& w : scene.walls) {
            auto* o = sky::SceneObject::Create("Wall");
            o->transform().SetPosition(w.center);
            auto* c = o->AddComponent<sky::BoxCollider>();
            c->SetSize(w.size);
            c->SetMaterial(bouncy);
        }
        for (auto& b : scene.bodies) {
            auto* o = sky::SceneObject::Create("Body");
            o->transform().SetPosition(b.position);
            sky::Collider* c = nullptr;
            if (b.sphere)
                c = o->AddComponent<sky::SphereCollider>();
            else
                c = o->AddComponent<sky::BoxCollider>();
            c->SetMaterial(bouncy);
            auto* body = o->AddComponent<sky::RigidBody>();
            // Matches the raw bodies, whose construction info leaves damping at its default of
            // zero.
            body->SetAngularDrag(0);
            body->SetVelocity(b.velocity);
        }
    }
    // Same order and ray length as the raw step. The physics advances through a whole engine
    // frame, so whatever else that frame does counts as layer cost.
    void Step() {
        sky::RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
            hits += sky::Physics::Raycast(scene.rayOrigins[i], scene.rayDirections[i], hit, 50.0f);
        sky::Engine::Get().Frame(kStep);
    }
};

void BM_PhysicsStepRawBullet(benchmark::State& state) {
    Scene scene;
    RawWorld raw(scene);
    for (auto _ : state)
        raw.Step();
    // Uses the hit sum, so the compiler can't drop the ray work as dead code.
    benchmark::DoNotOptimize(raw.hits);
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepEngineLayer(benchmark::State& state) {
    Scene scene;
    // Has to exist before LayerWorld, whose constructor already sets gravity and creates objects.
    sky::Engine engine;
    LayerWorld layer(scene);
    for (auto _ : state)
        layer.Step();
    benchmark::DoNotOptimize(layer.hits);
}
BENCHMARK(BM_PhysicsStepEngineLayer)->Unit(benchmark::kMicrosecond);

// "overhead_ratio": a step through the engine's layer over the same step through plain library calls,
// both worlds side by side, in alternating rounds; the median round counts.
void BM_PhysicsLayerOverhead(benchmark::State& state) {
    constexpr int kSteps = 100;
    Scene scene;
    sky::Engine engine;
    RawWorld raw(scene);
    LayerWorld layer(scene);
    // Generic over the world type, so both sides are timed by the same loop of kSteps steps.
    auto batch = [](auto& world) {
        return bench::Seconds([&] {
            for (int i = 0; i < kSteps; ++i)
                world.Step();
        });
    };
    bench::RoundsResult result;
    for (auto _ : state)
        result = bench::AlternatingRounds(
            static_cast<int>(state.range(0)), [&] { return batch(raw); }, [&] { return batch(layer); });
    benchmark::DoNotOptimize(raw.hits + layer.hits);
    state.counters["overhead_ratio"] = result.ratio;
    // Side A is the raw world and B the layer. Seconds per batch become microseconds per step:
    // 0.05 s / 100 * 1e6 = 500.
    state.counters["raw_step_us"] = result.secondsA / kSteps * 1e6;
    state.counters["layer_step_us"] = result.secondsB / kSteps * 1e6;
}
// The argument is the number of rounds; an odd count has a single middle one. One iteration
// suffices, since the rounds do the repeating.
BENCHMARK(BM_PhysicsLayerOverhead)->Arg(11)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
