#pragma once
// Queries on the navigation mesh of the running engine (paths, nearest points, rays along the surface) and
// the named areas its polygons carry. Areas are used as bit masks: area n is bit 1 << n.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sky {

enum class NavigationPathStatus { Complete, Partial, Invalid };

// A route over the mesh: its corners from start to end. A partial path ends at the reachable point
// nearest the target.
struct NavigationPath {
    NavigationPathStatus status = NavigationPathStatus::Invalid;
    std::vector<Vector3> corners;

    void Clear();
    // Length along the corners.
    float Length() const;

private:
    friend class NavigationWorld;
    friend class NavigationAgent;
    // The polygons the corners run over, valid for the mesh they were found on; lets an agent take the
    // path over as it is.
    std::vector<uint32_t> m_route;
    uint32_t m_meshVersion = 0;
};

struct NavigationHit {
    Vector3 position{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    int mask = 0;     // area bit of the polygon at `position`
    bool hit = false; // a sample found a point / a ray or path sample stopped early
};

class Navigation {
public:
    static constexpr int kAllAreas = -1;
    // Polygons keep their area as one of 16 flag bits.
    static constexpr int kAreaCount = 16;
    static constexpr int kGroundArea = 0;  // "Ground": everything baked walkable
    static constexpr int kBlockedArea = 1; // "Blocked": a volume of it removes the mesh it covers
    static constexpr int kWaterArea = 2;   // "Water"

    // Index of a named area, or -1 for a name no area has.
    static int GetAreaFromName(const std::string& name);
    // Name of an area, or "" for an unnamed or out-of-range index.
    static std::string GetAreaName(int area);
    // Cost per metre of crossing an area (1 unless set; at least 1) in the running engine.
    static float GetAreaCost(int area);
    static void SetAreaCost(int area, float cost);

    static bool hasMesh();

    // Path from `source` to `target` over the areas of `areaMask`; true when a complete or partial path was
    // found. Both points are first moved to the mesh nearby.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                              NavigationPath& path);
    // Nearest point of the mesh (of the areas of `areaMask`) within `maxDistance` of `source`.
    static bool SamplePosition(const Vector3& source, NavigationHit& hit, float maxDistance,
                               int areaMask = kAllAreas);
    // Walks a straight line over the mesh from `source` towards `target` (seen from above); true when a mesh
    // edge or an area outside `areaMask` stopped it first. `hit` holds where it ended and that point's area.
    static bool Raycast(const Vector3& source, const Vector3& target, NavigationHit& hit,
                        int areaMask = kAllAreas);
};

} // namespace sky
