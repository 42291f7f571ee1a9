#pragma once
// The navigation facility of the engine: the baked mesh in tiles, the carving obstacles that rebuild its
// tiles, and the agents it steers after every frame's updates. Reached through
// sky::Engine::Get().System<NavigationWorld>(); game code normally uses Navigation:: and the components.

#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/LayerMask.h"

#include <memory>

namespace sky {

class NavigationAgent;
class NavigationObstacle;

struct NavigationBakeSettings {
    // The walker the mesh is made for: it keeps `agentRadius` from walls, needs `agentHeight` of head room,
    // steps up `agentClimb` and walks slopes up to `agentSlope` degrees.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    // Voxel size across and up; finer is closer to the geometry and slower to bake.
    float cellSize = 0.25f;
    float cellHeight = 0.2f;
    // Cells along a tile's side; carving rebuilds whole tiles.
    int tileSize = 64;
    // Layers whose static colliders are baked.
    int layerMask = Layers::kAll;
    // Worker threads for the bake (at least one).
    int threads = 4;
};

struct NavigationBakeReport {
    int colliders = 0; // static colliders baked
    int tiles = 0;     // tile layers of the mesh
    int polygons = 0;
    double seconds = 0.0; // wall time of the bake
};

class NavigationWorld final : public EngineSystem {
public:
    NavigationWorld();
    ~NavigationWorld() override;

    // Plans pending paths, carves obstacles and steers the agents.
    void AfterUpdate(float dt) override;

    // Replaces the mesh with one baked from the static colliders (no body, not a trigger, enabled) of the
    // loaded scenes' objects, switched on or not (the city switches far objects off but they stay the map),
    // with the area volumes there painted in. False, with no mesh left, when nothing walkable was found.
    bool Bake(const NavigationBakeSettings& settings, const void* owner = nullptr);
    // Drops the mesh (only when `owner` baked it, for the overload).
    void Clear();
    void ClearIfOwner(const void* owner);
    bool hasMesh() const;
    const NavigationBakeReport& lastBake() const;
    // Bumped whenever the mesh is replaced or dropped.
    uint32_t meshVersion() const;

    float areaCost(int area) const;
    void SetAreaCost(int area, float cost);

    // Query kernels behind Navigation:: and the agents.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavigationPath& path);
    bool SamplePosition(const Vector3& source, NavigationHit& hit, float maxDistance, int areaMask);
    bool Raycast(const Vector3& source, const Vector3& target, NavigationHit& hit, int areaMask);

    // Registration by the components' enable and disable hooks.
    void AddAgent(NavigationAgent* agent);
    void RemoveAgent(NavigationAgent* agent);
    void AddObstacle(NavigationObstacle* obstacle);
    void RemoveObstacle(NavigationObstacle* obstacle);

    struct Impl;
    Impl& impl() { return *m; }

private:
    std::unique_ptr<Impl> m;
};

} // namespace sky
