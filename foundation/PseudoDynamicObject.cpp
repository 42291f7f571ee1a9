/*
 * Turns scenery that is struck hard into loose bodies and puts it back when its object is switched
 * off. The base OnCollisionEnter weighs a hit by its impulse and calls the virtual
 * ReplaceOnDynamic, whose override decides whether the prop gains a body, swaps its mesh as well,
 * or gives way to fragments. LateUpdate then caps the new body's speed while a timer runs, and
 * OnDisable restores the pose recorded in Awake. For a wall, Start has to set up the fragments
 * before it looks for neighbours, since that search reads the vertices collected in SetUp.
 */
#include "foundation/PseudoDynamicObject.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

using sky::Vector3;
namespace Vec3 = sky::Vec3;

namespace {
constexpr const char* SleepHandler = "Sleep";
constexpr float kSlowest = 0.00001f;
} // namespace

// ---------------------------------------------------------------- the plain prop

void PseudoDynamicObject::Awake() {
    initialPosition = transform().position();
    initialRotation = transform().rotation();
    if (auto* mesh = GetComponent<sky::MeshCollider>()) mesh->SetConvex(true);
}

// A hit below StayImpulse is ignored: with the default of 1000, an impulse of 999 leaves the prop
// standing and 1000 knocks it loose.
void PseudoDynamicObject::OnCollisionEnter(const sky::Collision& collision) {
    if (alreadyDynamic || !collision.rigidbody) return;
    const float impulse = Vec3::Magnitude(collision.impulse);
    if (IsDebug) sky::Log::InfoFormat("PDO collision impule = {0}", impulse);
    if (impulse < StayImpulse) return;
    // Needed here as well as in ReplaceOnDynamic, because the wall's override does not call the
    // base version.
    if (isAnimated) SetAnimationEnabled(false);
    // The car or body that hit it keeps going as if the prop had not stopped it.
    collision.rigidbody->SetVelocity(collision.relativeVelocity);
    ReplaceOnDynamic(Vec3::zero, Vec3::zero);
}

// May be called again on a loose prop: body, mass and timer are set up once, but the impulses are
// added on each call. An impulse of 500 on the default mass of 100 adds 5 to the speed.
void PseudoDynamicObject::ReplaceOnDynamic(const Vector3& force, const Vector3& direction) {
    if (isAnimated) SetAnimationEnabled(false);
    if (!alreadyDynamic) {
        alreadyDynamic = true;
        auto* body = sceneObject()->AddComponent<sky::RigidBody>();
        body->SetMass(static_cast<float>(BodyMass));
        ownRigidbody = body;
        clampTimeLeft = RigidbodyClampSpeedPeriod;
    }
    if (sky::RigidBody* body = ownRigidbody.Get()) {
        body->AddForce(force, sky::ForceMode::Impulse);
        body->AddTorque(direction, sky::ForceMode::Impulse);
    }
    sky::Log::Info("NeBro");
}

void PseudoDynamicObject::LateUpdate() {
    if (clampTimeLeft <= 0.0f) return;
    // Counted down before the check, so the frame in which the time runs out is still capped.
    clampTimeLeft -= sky::Time::deltaTime();
    sky::RigidBody* body = ownRigidbody.Get();
    if (!alreadyDynamic || !body) return;
    const Vector3 v = body->velocity();
    const float speed = Vec3::Magnitude(v);
    // Scaling keeps the direction: under a cap of 75, (60, 0, 80) has speed 100 and becomes (45,
    // 0, 60). The zero branch avoids dividing by a tiny speed, which can matter just when the cap
    // itself is below kSlowest.
    if (speed > MaxVelocity) body->SetVelocity(speed <= kSlowest ? Vec3::zero : v / speed * MaxVelocity);
}

bool PseudoDynamicObject::LeavingWorld() const {
    return !sceneObject()->activeInHierarchy();
}

void PseudoDynamicObject::OnDisable() {
    // Disabling the component alone leaves the object active, so a loose prop then stays loose.
    if (!LeavingWorld() || !ownRigidbody) return;
    sky::Engine::Get().DestroyImmediate(ownRigidbody.Get());
    ownRigidbody = nullptr;
    alreadyDynamic = false;
    transform().SetPositionAndRotation(initialPosition, initialRotation);
    if (isAnimated) SetAnimationEnabled(true);
    clampTimeLeft = 0.0f;
}

void PseudoDynamicObject::SetAnimationEnabled(bool enabled) {
    if (auto* animator = GetComponent<sky::Animator>()) animator->SetEnabled(enabled);
}

// ---------------------------------------------------------------- the prop with a broken mesh

sky::MeshFilter* SimplePseudoDynamicObject::Filter() {
    if (!meshFilter) meshFilter = GetComponent<sky::MeshFilter>();
    return meshFilter.Get();
}

void SimplePseudoDynamicObject::OnCollisionEnter(const sky::Collision& collision) {
    Filter();
    PseudoDynamicObject::OnCollisionEnter(collision);
    if (collision.contactCount() > 0) lastCollisionPoint = collision.GetContact(0).point;
}

void SimplePseudoDynamicObject::ReplaceOnDynamic(const Vector3&, const Vector3&) {
    if (sky::MeshFilter* filter = Filter()) filter->sharedMesh = BrokenMesh;
    PseudoDynamicObject::ReplaceOnDynamic(Vec3::zero, Vec3::zero);
}

void SimplePseudoDynamicObject::OnDisable() {
    if (sky::MeshFilter* filter = Filter()) filter->sharedMesh = UnBrokenMesh;
    PseudoDynamicObject::OnDisable();
}

// ---------------------------------------------------------------- fragments

void Fragment::SetUp() {
    // The world points below are taken once, so SetUp has to run while the piece stands in its
    // place in the wall.
    startPosition = transform().position();
    startRotation = transform().rotation();
    auto* mesh = GetComponent<sky::MeshCollider>();
    if (!mesh) mesh = sceneObject()->AddComponent<sky::MeshCollider>();
    mesh->SetConvex(true);
    meshCollider = mesh;
    body = GetComponent<sky::RigidBody>();
    vertices = mesh->vertices();
    vertWordPoint.clear();
    noRepeatVert.clear();
    for (const Vector3& v : vertices) {
        const Vector3 p = transform().TransformPoint(v);
        vertWordPoint.push_back(p);
        // Dropping repeats shortens the pairwise search in FindNeighbours: two cubes stored with
        // 24 vertices each need at most 64 comparisons instead of 576.
        if (std::find(noRepeatVert.begin(), noRepeatVert.end(), p) == noRepeatVert.end())
            noRepeatVert.push_back(p);
    }
}

void Fragment::AddNeighbour(Fragment* other) {
    // FindNeighbours reports a pair once for each matching vertex, so repeats are dropped here.
    for (const auto& n : CollisionObject)
        if (n.Get() == other) return;
    CollisionObject.emplace_back(other);
}

void Fragment::Contact(const sky::Collision& collision) {
    if (Vec3::Magnitude(collision.impulse) < StayImpulse || !collision.rigidbody) return;
    if (!body) body = sceneObject()->AddComponent<sky::RigidBody>();
    // Set before the neighbours are asked, because CheckNeighbours counts this flag.
    isDynamics = true;
    for (const auto& n : CollisionObject)
        if (Fragment* neighbour = n.Get()) neighbour->CheckNeighbours();
    collision.rigidbody->SetVelocity(collision.relativeVelocity);
    // Once per loose episode: a piece rattling against others keeps its first count-down.
    if (sleeping) return;
    sleeping = true;
    Invoke(SleepHandler, SleepTime, [this] { sceneObject()->SetActive(false); });
}

void Fragment::CheckNeighbours() {
    if (CollisionObject.empty()) return;
    int loose = 0;
    for (const auto& n : CollisionObject)
        if (n && n->isDynamics) ++loose;
    // Integer division gives 1 just when all are loose: 3 of 4 gives 0, 4 of 4 gives 1. An empty
    // reference still counts in the size and keeps the result at 0.
    if (loose / static_cast<int>(CollisionObject.size()) != 1) return;
    if (auto* renderer = GetComponent<sky::Renderer>())
        if (auto material = renderer->material()) material->SetColor(sky::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void Fragment::ResetFragment() {
    // A switch-off still pending would otherwise hide the piece after the wall has been restored
    // and broken again.
    CancelInvoke(SleepHandler);
    sleeping = false;
    transform().SetPositionAndRotation(startPosition, startRotation);
    // Stays off until the wall's ReplaceOnDynamic enables it for the next break.
    if (sky::MeshCollider* mesh = meshCollider.Get()) mesh->SetEnabled(false);
    if (sky::RigidBody* b = body.Get()) sky::Engine::Get().DestroyImmediate(b);
    body = nullptr;
    isDynamics = false;
}

// ---------------------------------------------------------------- the composite wall

void СompositePseudoDynamicObject::Start() {
    fullObject = GetComponentInChildren<Wall>(true);
    fragments.clear();
    for (Fragment* f : sceneObject()->GetComponentsInChildren<Fragment>(true))
        fragments.emplace_back(f);
    mainCollider = GetComponent<sky::Collider>();
    for (const auto& f : fragments)
        f->SetUp();
    SwitchActive(true);
    FindNeighbours();
}

void СompositePseudoDynamicObject::FindNeighbours() {
    // Both orders of a pair come up, so two touching pieces end up in each other's lists.
    for (const auto& a : fragments)
        for (const auto& b : fragments) {
            if (a.Get() == b.Get()) continue;
            for (const Vector3& vb : b->DistinctWorldVertices())
                for (const Vector3& va : a->DistinctWorldVertices())
                    if (Vec3::Distance(va, vb) < DistanceForSelectVertic) {
                        a->AddNeighbour(b.Get());
                        break;
                    }
        }
}

void СompositePseudoDynamicObject::SwitchActive(bool active) {
    if (sky::Collider* c = mainCollider.Get()) c->SetTrigger(!active);
    if (Wall* whole = fullObject.Get()) whole->sceneObject()->SetActive(active);
    for (const auto& f : fragments)
        if (f) f->sceneObject()->SetActive(!active);
}

void СompositePseudoDynamicObject::OnCollisionEnter(const sky::Collision& collision) {
    PseudoDynamicObject::OnCollisionEnter(collision);
    lastContacts.clear();
    for (const auto& c : collision.contacts)
        lastContacts.push_back(c.point);
    if (collision.rigidbody) collision.rigidbody->SetVelocity(collision.relativeVelocity);
}

// The base version is not called, so ownRigidbody stays empty and the speed cap does not run for a
// wall.
void СompositePseudoDynamicObject::ReplaceOnDynamic(const Vector3&, const Vector3&) {
    sky::Log::Info("Bro");
    SwitchActive(false);
    for (const auto& f : fragments) {
        if (!f) continue;
        if (sky::MeshCollider* mesh = f->MeshCollider()) mesh->SetEnabled(true);
        f->StayImpulse = StayImpulse;
    }
}

void СompositePseudoDynamicObject::OnDisable() {
    if (!LeavingWorld()) return;
    for (const auto& f : fragments)
        if (f) f->ResetFragment();
    SwitchActive(true);
}
