// Cost of one physics step with 200 moving bodies and 1000 rays, through the engine's physics layer
// and through plain Bullet calls on the same world, so the layer's overhead reads as a ratio.

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kBodies = 200;
constexpr int kRays = 1000;
constexpr float kStep = 0.02f;
constexpr float kArena = 20.0f; // half size of the closed box the bodies bounce in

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
        std::uniform_real_distribution<float> pos(-kArena + 2, kArena - 2), unit(-1, 1);
        for (int i = 0; i < kBodies; ++i)
            bodies.push_back(
                {{pos(rng), pos(rng), pos(rng)}, {unit(rng) * 4, unit(rng) * 4, unit(rng) * 4}, i % 2 == 0});
        float t = 1.0f, s = 2 * kArena + 2 * t;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                sky::Vector3 c(0.0f), size(s);
                c[axis] = side * (kArena + t * 0.5f);
                size[axis] = t;
                walls.push_back({c, size});
            }
        for (int i = 0; i < kRays; ++i) {
            rayOrigins.push_back({pos(rng), pos(rng), pos(rng)});
            rayDirections.push_back(
                glm::normalize(sky::Vector3(unit(rng), unit(rng), unit(rng)) + sky::Vector3(1e-3f)));
        }
    }
};

double g_rawSecondsPerStep = 0;

void BM_PhysicsStepRawBullet(benchmark::State& state) {
    Scene scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](btCollisionShape* shape, const sky::Vector3& p, float mass, const sky::Vector3& v) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_restitution = 1.0f;
        info.m_friction = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(btVector3(v.x, v.y, v.z));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    };
    for (auto& w : scene.walls)
        add(new btBoxShape(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f), w.center, 0, sky::Vector3(0.0f));
    for (auto& b : scene.bodies)
        add(b.sphere ? static_cast<btCollisionShape*>(new btSphereShape(0.5f))
                     : new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)),
            b.position, 1.0f, b.velocity);
    int hits = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            btVector3 from(scene.rayOrigins[i].x, scene.rayOrigins[i].y, scene.rayOrigins[i].z);
            btVector3 to = from + btVector3(scene.rayDirections[i].x, scene.rayDirections[i].y,
                                            scene.rayDirections[i].z) *
                                      50.0f;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        world.stepSimulation(kStep, 0, kStep);
    }
    g_rawSecondsPerStep = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(hits);
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepEngineLayer(benchmark::State& state) {
    Scene scene;
    sky::Engine engine;
    sky::Physics::SetGravity(sky::Vector3(0.0f));
    sky::PhysicMaterial bouncy;
    bouncy.bounciness = 1.0f;
    bouncy.dynamicFriction = 0.0f;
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
        body->SetAngularDrag(0);
        body->SetVelocity(b.velocity);
    }
    int hits = 0;
    auto start = std::chrono::steady_clock::now();
    sky::RaycastHit hit;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i)
            hits += sky::Physics::Raycast(scene.rayOrigins[i], scene.rayDirections[i], hit, 50.0f);
        engine.Frame(kStep);
    }
    double perStep = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(hits);
    if (g_rawSecondsPerStep > 0) state.counters["overhead_ratio"] = perStep / g_rawSecondsPerStep;
}
BENCHMARK(BM_PhysicsStepEngineLayer)->Unit(benchmark::kMicrosecond);

} // namespace
