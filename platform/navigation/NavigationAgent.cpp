/*
 * Hands path requests, resets and warps to the nav functions together with the current engine's
 * navigation world, and answers velocity, status and steering queries straight from AgentNative.
 * OnEnable adds the agent to the world and OnDisable takes it out. Requests for a path or a warp
 * made while unregistered return false, and position queries fall back to the object's own
 * position.
 */
#include "platform/navigation/NavigationAgent.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationNative.h"

namespace sky {

namespace {

// Null without an engine or a navigation system, so callers test it; OnEnable instead goes through
// Engine::Get().
NavigationWorld* World() {
    Engine* e = Engine::Current();
    return e ? e->FindSystem<NavigationWorld>() : nullptr;
}

} // namespace

NavigationAgent::NavigationAgent() : m(std::make_unique<AgentNative>()) {}

NavigationAgent::~NavigationAgent() {
    // An agent destroyed while still registered leaves the world here, so no dangling pointer
    // stays behind.
    if (m->registered)
        if (auto* w = World()) w->RemoveAgent(this);
}

void NavigationAgent::OnEnable() {
    Engine::Get().System<NavigationWorld>().AddAgent(this);
}

void NavigationAgent::OnDisable() {
    if (auto* w = World()) w->RemoveAgent(this);
}

bool NavigationAgent::SetDestination(const Vector3& target) {
    if (auto* w = World(); w && m->registered) return nav::SetDestination(*w, *this, target);
    nav::LogOffMesh(*this, "SetDestination");
    return false;
}

Vector3 NavigationAgent::destination() const {
    return m->hasDestination ? m->destination : transform().position();
}

bool NavigationAgent::SetPath(const NavigationPath& path) {
    if (auto* w = World(); w && m->registered) return nav::SetPath(*w, *this, path);
    nav::LogOffMesh(*this, "SetPath");
    return false;
}

bool NavigationAgent::CalculatePath(const Vector3& target, NavigationPath& path) const {
    // Cleared first, so an early failure leaves an empty path, not the caller's old one.
    path.Clear();
    auto* w = World();
    return w && m->registered && nav::CalculatePath(*w, const_cast<NavigationAgent&>(*this), target, path);
}

void NavigationAgent::ResetPath() {
    if (auto* w = World()) nav::ResetPath(*w, *this);
}

bool NavigationAgent::hasPath() const {
    return m->hasPath;
}
bool NavigationAgent::pathPending() const {
    return m->pending;
}
NavigationPathStatus NavigationAgent::pathStatus() const {
    return m->hasPath ? m->status : NavigationPathStatus::Invalid;
}

const NavigationPath& NavigationAgent::path() const {
    // Refreshed on each call; the returned reference is to this agent's cache, so a later call can
    // change what it shows.
    if (auto* w = World()) nav::FillPathCache(*w, *this);
    return m->pathCache;
}

float NavigationAgent::remainingDistance() const {
    if (!m->hasPath) return 0.0f;
    if (auto* w = World()) nav::FillPathCache(*w, *this);
    return m->remainingCache;
}

Vector3 NavigationAgent::steeringTarget() const {
    return m->placed ? m->steering : transform().position();
}
Vector3 NavigationAgent::velocity() const {
    return m->velocity;
}
Vector3 NavigationAgent::desiredVelocity() const {
    return m->desired;
}
Vector3 NavigationAgent::nextPosition() const {
    return m->placed ? m->next + Vec3::up * baseOffset : transform().position();
}

bool NavigationAgent::Warp(const Vector3& position) {
    auto* w = World();
    return w && m->registered && nav::Warp(*w, *this, position);
}

bool NavigationAgent::isOnMesh() const {
    auto* w = World();
    // The version must match too: an agent placed on an earlier mesh is not on the current one.
    return w && m->registered && m->placed && w->hasMesh() && m->meshVersion == w->meshVersion();
}

bool NavigationAgent::SamplePathPosition(int mask, float maxDistance, NavigationHit& hit) const {
    if (auto* w = World(); w && m->registered)
        return nav::SamplePathPosition(*w, *this, mask, maxDistance, hit);
    // Without a world the walk ends where it starts: the object's position is reported as an
    // immediate hit.
    hit = NavigationHit{};
    hit.position = transform().position();
    hit.hit = true;
    return true;
}

} // namespace sky
