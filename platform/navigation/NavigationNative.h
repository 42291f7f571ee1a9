#pragma once
// Inside the navigation sources only: the Detour state behind the world, the agents and the obstacles,
// and the bake's building blocks.

#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationObstacle.h"
#include "platform/navigation/NavigationWorld.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <vector>

namespace sky {

namespace nav {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxQueryNodes = 8192;
constexpr int kMaxCorners = 4;
constexpr int kMaxObstacles = 2048;
// How far from a point its nearest mesh point is looked for when a path or a ray starts or ends there.
constexpr float kSnapHalfExtents[3] = {2.0f, 4.0f, 2.0f};

inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline Vector3 Vec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Our area n is stored as Recast area n + 1 while baking (0 means no mesh there), and as Detour area n with
// flag bit 1 << n on the finished polygons.
inline unsigned char BakeAreaCode(int area) {
    return area == Navigation::kBlockedArea ? 0 : static_cast<unsigned char>(area + 1);
}

// Layer data kept by the tile cache, stored as runs of equal bytes (the layers are mostly flat).
struct RunLengthCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Turns the bake's area codes into Detour areas and flags on every built tile.
struct AreaFlags final : dtTileCacheMeshProcess {
    int maxPolys = 0;
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

// Everything a bake needs from the scene, gathered on the main thread.
struct BakeInput {
    struct Volume {
        std::vector<float> footprint; // convex, x y z per corner (y unused)
        float hmin = 0, hmax = 0;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        unsigned char code = 0;
        int area = 0;
    };
    // Boxes, spheres and capsules fill their inside: the voxels under their top are solid.
    struct Solid {
        bool box = true;
        Vector3 center{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f}, inverse{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 half{0.0f}; // box
        Vector3 a{0.0f}, b{0.0f};
        float radius = 0.0f; // capsule (a sphere when a and b meet)
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    };
    std::vector<Solid> solids;
    // Meshes are surfaces.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> triCodes;
    std::vector<Volume> volumes;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int colliders = 0;
    bool empty() const { return solids.empty() && tris.empty(); }
};
BakeInput GatherBakeInput(const NavigationBakeSettings& settings);

// Sizes of the tile grid and the voxel numbers derived from the settings.
struct BakeLayout {
    float orig[3] = {0, 0, 0};
    float cs = 0, ch = 0, tileWorld = 0;
    int tileSize = 0, tilesX = 0, tilesZ = 0, border = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
    float agentHeight = 0, agentRadius = 0, agentClimb = 0;
    float walkableUp = 0; // least up component of a walkable surface's normal
    float maxError = 1.3f;
};
// False (with the reason logged) when the settings or the extent can't make a mesh.
bool MakeBakeLayout(const NavigationBakeSettings& settings, const BakeInput& input, BakeLayout& layout);

// One layer of one tile: the tile cache's copy and the finished Detour tile (null when it has no polygon).
struct BuiltLayer {
    int tx = 0, tz = 0, layer = 0;
    unsigned char* cacheData = nullptr;
    int cacheSize = 0;
    unsigned char* meshData = nullptr;
    int meshSize = 0;
    int polygons = 0;
};
// Builds every tile on `threads` workers; layers come back in tile order. Frees nothing it returns.
std::vector<BuiltLayer> BuildTiles(const BakeInput& input, const BakeLayout& layout, int threads);

// The error of an agent asked to plan while off the mesh or switched off.
void LogOffMesh(const NavigationAgent& a, const char* operation);

// Agent operations that need the mesh (NavigationWorld.cpp).
bool SetDestination(NavigationWorld& w, NavigationAgent& a, const Vector3& target);
bool SetPath(NavigationWorld& w, NavigationAgent& a, const NavigationPath& path);
bool CalculatePath(NavigationWorld& w, NavigationAgent& a, const Vector3& target, NavigationPath& path);
void ResetPath(NavigationWorld& w, NavigationAgent& a);
bool Warp(NavigationWorld& w, NavigationAgent& a, const Vector3& position);
void FillPathCache(NavigationWorld& w, const NavigationAgent& a);
bool SamplePathPosition(NavigationWorld& w, const NavigationAgent& a, int mask, float maxDistance,
                        NavigationHit& hit);

} // namespace nav

struct AgentNative {
    dtPathCorridor corridor;
    bool placed = false;
    uint32_t meshVersion = 0;
    Vector3 position{0.0f}; // on the mesh
    Vector3 seen{0.0f};     // the object's position when the agent last looked or moved it
    bool hasDestination = false, pending = false, hasPath = false;
    Vector3 destination{0.0f};
    Vector3 plannedTarget{0.0f};
    NavigationPathStatus status = NavigationPathStatus::Invalid;
    Vector3 velocity{0.0f}, desired{0.0f}, steering{0.0f}, next{0.0f};
    mutable NavigationPath pathCache;
    mutable bool pathCacheValid = false;
    mutable float remainingCache = 0.0f;
    bool registered = false;

    AgentNative() { corridor.init(nav::kMaxPathPolys); }
};

struct ObstacleNative {
    dtObstacleRef ref = 0;
    bool carved = false;
    uint32_t meshVersion = 0;
    bool fresh = true;
    Vector3 anchor{0.0f};
    float still = 0.0f;
    // The shape as carved.
    NavigationObstacle::Shape shape = NavigationObstacle::Shape::Box;
    Vector3 center{0.0f}, half{0.0f};
    float yaw = 0.0f;
    bool registered = false;
    bool warnedWide = false;
};

} // namespace sky
