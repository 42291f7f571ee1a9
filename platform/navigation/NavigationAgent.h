#pragma once
// Walks its object over the navigation mesh towards a destination, or only plans and steers while the
// owner moves the body itself (`updatePosition` off: the agent then follows the body and tells where it
// wants to go). Paths asked for by SetDestination are planned after the frame's updates.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/Navigation.h"

#include <memory>

namespace sky {

struct AgentNative;

class NavigationAgent final : public Component {
public:
    NavigationAgent();
    ~NavigationAgent() override;

    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s²
    float angularSpeed = 120.0f; // degrees per second, when it turns its object
    float stoppingDistance = 0.0f;
    // The walker's size: how far round its object the mesh is looked for (the mesh is baked for one size).
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f; // object's height above the mesh
    bool autoBraking = true; // slows down to stop at the end of the path
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = Navigation::kAllAreas;
    bool isStopped = false; // keeps the path but stands still

    // Asks for a path to `target` (planned after this frame's updates); false when the agent is not on the
    // mesh or no mesh is near the target.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    // Takes a path found by CalculatePath over as it is.
    bool SetPath(const NavigationPath& path);
    // A path from where the agent is, over its areas; the agent's own path does not change.
    bool CalculatePath(const Vector3& target, NavigationPath& path) const;
    void ResetPath();

    bool hasPath() const;
    bool pathPending() const;
    NavigationPathStatus pathStatus() const;
    // The current path from the agent's position on.
    const NavigationPath& path() const;
    // Along the path to its end; 0 without a path.
    float remainingDistance() const;
    // The next corner of the path (the agent's position without a path).
    Vector3 steeringTarget() const;
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // Where the agent is after the last step, on the mesh (plus `baseOffset`).
    Vector3 nextPosition() const;
    // Puts the agent and its object at the mesh point nearest `position`; the path is dropped.
    bool Warp(const Vector3& position);
    bool isOnMesh() const;
    // Follows the path up to `maxDistance`; true when the path ended or reached an area outside `areaMask`
    // first. `hit` holds the point reached and its area.
    bool SamplePathPosition(int areaMask, float maxDistance, NavigationHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    std::unique_ptr<AgentNative> m;
};

} // namespace sky
