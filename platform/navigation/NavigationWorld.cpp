/*
 * Holds the baked Detour mesh with its tile cache, answers path, nearest point and ray queries on
 * it, and once per update cuts obstacles and moves agents. A bake drops the old mesh, builds the
 * tiles and hands their buffers to the mesh and the cache. Dropping a mesh raises a version
 * number, by which agents and obstacles notice that their polygon or obstacle references are
 * stale. An update runs in a fixed order: obstacles, tile rebuilds, syncing agents with their
 * objects, a limited number of path searches, then movement. Searches share scratch buffers, so a
 * result has to be copied out before the next search.
 */
#include "platform/navigation/NavigationWorld.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationNative.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace sky {

using namespace nav;

namespace {

constexpr int kPlansPerFrame = 16;        // full path searches per frame; the rest wait (pathPending)
constexpr int kCorridorLookAhead = 16;    // polygons checked for a rebuilt tile every frame
constexpr float kRetargetDistance = 0.5f; // a destination moved less than this slides the path's end
constexpr float kFollowDistance = 3.0f;   // an object moved further than this is placed afresh
// Bounds the loops over the tile cache's updates, so a queue that doesn't drain can't hang a
// frame.
constexpr int kMaxCarvingSteps = 4096;

// The smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1. v must not
// exceed 2^30, or the shift overflows.
int NextPow2(int v) {
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
// Rounds up, so 8 gives 3 and 9 gives 4; the bake passes powers of two, where it is exact.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v)
        ++r;
    return r;
}

// Leaves height out, so callers can judge it with a tolerance of its own.
float Horizontal(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Nearest polygon point of the allowed areas within a box around a point.
class NearestQuery final : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& query, const Vector3& pos, int mask)
        : m_query(query), m_pos(pos), m_mask(mask) {}
    // Detour may hand over the polygons in several batches during one search, so the best one is
    // kept in members between calls. On equal distance the first one found stays.
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            if ((m_mask & (1 << polys[i]->getArea())) == 0) continue;
            float pt[3];
            bool over = false;
            if (dtStatusFailed(m_query.closestPointOnPoly(refs[i], Ptr(m_pos), pt, &over))) continue;
            // The distance is taken in all three axes: a floor 1 m below (1) beats a ledge 1.5 m
            // to the side (2.25).
            float d = Vec3::SqrMagnitude(Vec(pt) - m_pos);
            if (d < m_best) {
                m_best = d;
                ref = refs[i];
                point = Vec(pt);
            }
        }
    }
    // Stays 0 when no polygon passed the mask, which Nearest reports as a failure.
    dtPolyRef ref = 0;
    Vector3 point{0.0f};

private:
    const dtNavMeshQuery& m_query;
    Vector3 m_pos;
    int m_mask;
    float m_best = std::numeric_limits<float>::max();
};

} // namespace

struct NavigationWorld::Impl {
    // These three are made together in Bake and freed together in Free, so testing one of them is
    // enough.
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    // The tile cache keeps pointers to the allocator, the compressor and the mesh process, so they
    // must outlive it. The destructor's body calls Free before any member is destroyed.
    dtTileCacheAlloc alloc;
    RunLengthCompressor comp;
    AreaFlags areaFlags;
    // Describes the current mesh and is written at the end of a successful bake; without a mesh
    // its values are left over from an earlier one.
    BakeLayout layout;
    // Only compared by address, never followed, so it may outlast the object it names.
    const void* owner = nullptr;
    // Starts at 1 while agents and obstacles start at 0, so none of them matches before it has
    // been placed or cut.
    uint32_t version = 1;
    NavigationBakeReport report;
    float costs[Navigation::kAreaCount];
    std::vector<NavigationAgent*> agents;
    std::vector<NavigationObstacle*> obstacles;
    // Scratch for polygon routes, overwritten by Path, Ray and Plan; the three straight buffers
    // below serve Straight in the same way.
    std::vector<dtPolyRef> polys;
    std::vector<float> straight;
    std::vector<unsigned char> straightFlags;
    std::vector<dtPolyRef> straightRefs;
    bool warnedFull = false;
    bool carvedThisFrame = false; // tiles rebuilt since the agents last looked: whole paths are checked

    Impl() {
        std::fill(std::begin(costs), std::end(costs), 1.0f);
        polys.resize(kMaxPathPolys);
        // Room for two corners per polygon plus the start and the end: 2050 corners, hence 6150
        // floats for their coordinates.
        const size_t points = kMaxPathPolys * 2 + 2;
        straight.resize(points * 3);
        straightFlags.resize(points);
        straightRefs.resize(points);
    }
    ~Impl() { Free(); }

    // Also used on an empty world, where the frees take null. The version rises even then, and
    // agents are not touched here: they find the mismatch in Sync or Ready.
    void Free() {
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        query = nullptr;
        cache = nullptr;
        mesh = nullptr;
        owner = nullptr;
        ++version;
        // The cuts died with the cache. Clearing the flag makes UpdateObstacle cut again into the
        // next mesh instead of removing a reference the new cache doesn't know. The listed
        // obstacles must still be alive here.
        for (auto* o : obstacles)
            o->m->carved = false;
    }

    // Polygons of area n carry flag 1 << n, so an area mask serves directly as the include flags;
    // flags are 16 bits wide, hence the cut. The costs are copied, so a changed cost counts from
    // the next search on.
    dtQueryFilter Filter(int mask) const {
        dtQueryFilter f;
        f.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFF));
        f.setExcludeFlags(0);
        for (int i = 0; i < Navigation::kAreaCount; ++i)
            f.setAreaCost(i, costs[i]);
        return f;
    }

    // Finds the mesh point nearest to p within a box of the given half extents, among the areas in
    // mask. Returns false, with ref 0, when there is none.
    bool Nearest(const Vector3& p, const float* half, int mask, dtPolyRef& ref, Vector3& pt) const {
        if (!query) return false;
        // The box is cut to the tile grid: Detour walks every tile position the box covers.
        const float gridMax[2] = {layout.orig[0] + static_cast<float>(layout.tilesX) * layout.tileWorld,
                                  layout.orig[2] + static_cast<float>(layout.tilesZ) * layout.tileWorld};
        float lo[3] = {std::max(p.x - half[0], layout.orig[0]), p.y - half[1],
                       std::max(p.z - half[2], layout.orig[2])};
        float hi[3] = {std::min(p.x + half[0], gridMax[0]), p.y + half[1],
                       std::min(p.z + half[2], gridMax[1])};
        // True when the box lies wholly outside the grid. Written with negations so that a NaN
        // coordinate, which fails every comparison, is turned away too.
        if (!(lo[0] <= hi[0]) || !(lo[2] <= hi[2])) return false;
        // The cut moves the box's centre: with the grid starting at 0, p.x = 1 and a reach of 2,
        // the box -1..3 becomes 0..3, so centre 1.5 and half 1.5. NearestQuery still measures from
        // the uncut p.
        const float center[3] = {(lo[0] + hi[0]) * 0.5f, p.y, (lo[2] + hi[2]) * 0.5f};
        const float cut[3] = {(hi[0] - lo[0]) * 0.5f, half[1], (hi[2] - lo[2]) * 0.5f};
        // The default filter doesn't pick between areas; NearestQuery does that with the mask.
        dtQueryFilter all;
        NearestQuery q(*query, p, mask);
        query->queryPolygons(center, cut, &all, &q);
        ref = q.ref;
        pt = q.point;
        return ref != 0;
    }

    // Gives -1 for a null reference and for a stale one: a rebuilt tile gets a new salt, so
    // references into its former self no longer resolve.
    int AreaOf(dtPolyRef ref) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (!mesh || !ref || dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return -1;
        return poly->getArea();
    }
    // A reference that doesn't resolve gives 0, which matches no area mask.
    int MaskOf(dtPolyRef ref) const {
        int area = AreaOf(ref);
        return area >= 0 ? 1 << area : 0;
    }

    // `p` lifted or lowered onto the polygon.
    Vector3 OnPoly(dtPolyRef ref, Vector3 p) const {
        float h = p.y;
        if (dtStatusSucceed(query->getPolyHeight(ref, Ptr(p), &h))) {
            p.y = h;
            return p;
        }
        // The height lookup fails when p lies outside the polygon seen from above. The closest
        // point on the polygon is used then, which can shift x and z as well.
        float c[3];
        bool over = false;
        if (dtStatusSucceed(query->closestPointOnPoly(ref, Ptr(p), c, &over))) return Vec(c);
        return p;
    }

    // Corners from `start` to `end` along a polygon route, into the shared buffers; returns their count.
    int Straight(const Vector3& start, const Vector3& end, const dtPolyRef* route, int n, int options) {
        int count = 0;
        // The status is not needed: on invalid input count stays 0 and the callers get no corners.
        // The corners hold until the next call.
        query->findStraightPath(Ptr(start), Ptr(end), route, n, straight.data(), straightFlags.data(),
                                straightRefs.data(), &count, static_cast<int>(straightFlags.size()), options);
        return count;
    }

    // Snaps both ends to the mesh, searches the polygon route and pulls it straight into corners.
    // A route that stops short still returns true, with the status Partial; on false the path is
    // left empty.
    bool Path(const Vector3& source, const Vector3& target, int mask, NavigationPath& path) {
        path.Clear();
        if (!mesh) return false;
        dtPolyRef sref = 0, eref = 0;
        Vector3 sp, ep;
        if (!Nearest(source, kSnapHalfExtents, mask, sref, sp) ||
            !Nearest(target, kSnapHalfExtents, mask, eref, ep))
            return false;
        dtQueryFilter f = Filter(mask);
        int n = 0;
        dtStatus st = query->findPath(sref, eref, Ptr(sp), Ptr(ep), &f, polys.data(), &n, kMaxPathPolys);
        if (dtStatusFailed(st) || n == 0) return false;
        // When the target can't be reached, Detour returns the route to the polygon it found
        // closest to it. Comparing the last polygon with the wanted one also covers a route cut
        // off at kMaxPathPolys.
        bool partial = (st & DT_PARTIAL_RESULT) != 0 || polys[static_cast<size_t>(n - 1)] != eref;
        Vector3 end = ep;
        if (partial) {
            // The end must lie on the last polygon of the route, as the corners would otherwise
            // lead towards a point the route never reaches.
            float c[3];
            bool over = false;
            if (dtStatusSucceed(
                    query->closestPointOnPoly(polys[static_cast<size_t>(n - 1)], Ptr(ep), c, &over)))
                end = Vec(c);
        }
        int count = Straight(sp, end, polys.data(), n, 0);
        for (int i = 0; i < count; ++i)
            path.corners.push_back(Vec(&straight[static_cast<size_t>(i) * 3]));
        path.status = partial ? NavigationPathStatus::Partial : NavigationPathStatus::Complete;
        // The polygons are kept with the mesh version so that SetPath can take the route over
        // without searching again.
        path.m_route.assign(polys.begin(), polys.begin() + n);
        path.m_meshVersion = version;
        return true;
    }

    // On false the position and the distance are infinite, so a caller that forgets to look at the
    // result doesn't get a plausible point.
    bool Sample(const Vector3& source, NavigationHit& hit, float maxDistance, int mask) const {
        hit = NavigationHit{};
        hit.position = Vector3(Mathf::Infinity);
        hit.distance = Mathf::Infinity;
        // The negated comparison refuses zero, negative and NaN distances alike.
        if (!mesh || !(maxDistance > 0.0f)) return false;
        // An infinite distance is allowed; the limit keeps the search box finite.
        const float reach = std::min(maxDistance, 1.0e5f);
        const float half[3] = {reach, reach, reach};
        dtPolyRef ref = 0;
        Vector3 pt;
        if (!Nearest(source, half, mask, ref, pt)) return false;
        float d = glm::length(pt - source);
        // The box reaches further in its corners than the distance: with 2 m, a point 1.9 m off in
        // both x and z is inside the box but 2.69 m away. As the nearest point was picked, no
        // other one could do better.
        if (d > maxDistance) return false;
        hit.position = pt;
        hit.distance = d;
        // The normal is plain up, whatever the slope of the polygon.
        hit.normal = Vec3::up;
        hit.mask = MaskOf(ref);
        hit.hit = true;
        return true;
    }

    // Walks the mesh in a straight line and returns true when something stops it before the
    // target. A source with no mesh near it counts as blocked at once, at the source itself and
    // with an empty mask.
    bool Ray(const Vector3& source, const Vector3& target, NavigationHit& hit, int mask) {
        hit = NavigationHit{};
        hit.position = source;
        hit.hit = true;
        dtPolyRef sref = 0;
        Vector3 sp;
        if (!mesh || !Nearest(source, kSnapHalfExtents, mask, sref, sp)) return true;
        dtQueryFilter f = Filter(mask);
        dtRaycastHit rh;
        // Zeroed first, since Detour takes its route buffer from this struct and an early failure
        // would leave the other fields unset.
        std::memset(&rh, 0, sizeof(rh));
        rh.path = polys.data();
        rh.maxPath = kMaxPathPolys;
        if (dtStatusFailed(query->raycast(sref, Ptr(sp), Ptr(target), &f, 0, &rh))) {
            hit.position = sp;
            hit.mask = MaskOf(sref);
            return true;
        }
        dtPolyRef last = rh.pathCount > 0 ? polys[static_cast<size_t>(rh.pathCount - 1)] : sref;
        // t is the share of the way covered when a wall stopped the ray, and a huge value when
        // none did. With t = 0.25 on an 8 m ray the end lies 2 m from the snapped start.
        const bool reached = rh.t >= 1.0f;
        Vector3 end = reached ? target : sp + (target - sp) * rh.t;
        // Detour casts rays in the ground plane only, so the height comes from the last polygon
        // crossed.
        end = OnPoly(last, end);
        hit.position = end;
        hit.distance = glm::length(end - sp);
        hit.normal = reached ? Vector3(0.0f) : Vec(rh.hitNormal);
        hit.mask = MaskOf(last);
        hit.hit = !reached;
        return hit.hit;
    }

    // ------------------------------------------------------------ agents

    static float PlaceReach(const NavigationAgent& a) { return std::max(a.radius * 2.0f, 1.0f); }

    bool NearestForAgent(const NavigationAgent& a, const Vector3& p, dtPolyRef& ref, Vector3& pt) const {
        // Twice the radius but at least 1 m: a radius of 0.3 searches 1 m to each side, a radius
        // of 2 searches 4 m.
        const float across = PlaceReach(a);
        const float half[3] = {across, std::max(a.height, 2.0f), across};
        return Nearest(p, half, a.areaMask, ref, pt);
    }

    // Puts the agent on the mesh near p and drops its route. The destination survives: a placed
    // agent with one is marked pending, so Plan finds a new route from here.
    void Place(NavigationAgent& a, const Vector3& p) {
        AgentNative& n = *a.m;
        n.pathCacheValid = false;
        n.hasPath = false;
        dtPolyRef ref = 0;
        Vector3 pt;
        if (mesh && NearestForAgent(a, p, ref, pt)) {
            n.corridor.reset(ref, Ptr(pt));
            n.placed = true;
            n.meshVersion = version;
            n.position = pt;
            n.pending = n.hasDestination;
        } else {
            // Off the mesh the corridor holds no polygon. With placed false, Sync tries again
            // every update, and the kept destination is taken up once the agent finds the mesh.
            n.corridor.reset(0, Ptr(p));
            n.placed = false;
            n.position = p;
            n.pending = false;
        }
        n.steering = n.position;
    }

    // Follows moves of the object made by others, and notices paths broken by a rebuilt tile.
    void Sync(NavigationAgent& a) {
        // Runs before Plan and Step, which rely on the corridor's first polygon belonging to the
        // current mesh.
        AgentNative& n = *a.m;
        const Vector3 seen = a.transform().position();
        const Vector3 p = seen - Vec3::up * a.baseOffset;
        if (!n.placed || n.meshVersion != version) {
            Place(a, p);
            n.seen = seen;
            return;
        }
        // Step, Warp and placing store the position they leave behind in seen, so a difference
        // means someone else moved the object. The limit is squared: 1e-10 stands for a hundredth
        // of a millimetre.
        if (Vec3::SqrMagnitude(seen - n.seen) > 1e-10f) {
            n.seen = seen;
            n.pathCacheValid = false;
            dtQueryFilter f = Filter(a.areaMask);
            bool kept = false;
            if (Horizontal(p, n.position) < kFollowDistance) {
                // A short move slides the corridor along the mesh and keeps the route. The
                // corridor can't cross walls, so it may end up away from the object, which the
                // next lines check.
                n.corridor.movePosition(Ptr(p), query, &f);
                Vector3 r = Vec(n.corridor.getPos());
                kept = Horizontal(r, p) < 0.3f && std::fabs(r.y - p.y) < std::max(a.height, 2.0f);
                if (!kept) {
                    // Just off the mesh's edge (the mesh keeps a radius from walls): the corridor is right.
                    dtPolyRef ref = 0;
                    Vector3 pt;
                    // An object 0.5 m outside the edge fails the 0.3 m test, but its nearest mesh
                    // point is where the corridor stopped, so the route stays. Without this an
                    // agent moved along a wall would lose its route again and again.
                    kept = NearestForAgent(a, p, ref, pt) && Horizontal(pt, r) < 0.1f &&
                           std::fabs(pt.y - r.y) < 0.5f;
                }
            }
            if (!kept) {
                Place(a, p);
                return;
            }
            n.position = Vec(n.corridor.getPos());
        }
        if (n.hasPath) {
            dtQueryFilter f = Filter(a.areaMask);
            // Checking the whole route is saved for updates in which cuts were requested;
            // otherwise the polygons just ahead are enough.
            const int ahead = carvedThisFrame ? n.corridor.getPathCount() : kCorridorLookAhead;
            // Placing on the spot drops the broken route and sets pending, so a new one can be
            // planned in this same update.
            if (!n.corridor.isValid(ahead, query, &f)) Place(a, n.position);
        }
    }

    // Searches from the polygon under the agent to the mesh point nearest its destination and
    // loads the route into the corridor. Needs a placed agent, as AfterUpdate makes sure.
    void Plan(NavigationAgent& a) {
        AgentNative& n = *a.m;
        n.pending = false;
        n.pathCacheValid = false;
        dtPolyRef eref = 0;
        Vector3 ep;
        const dtPolyRef sref = n.corridor.getFirstPoly();
        dtQueryFilter f = Filter(a.areaMask);
        int count = 0;
        dtStatus st = DT_FAILURE;
        if (sref && Nearest(n.destination, kSnapHalfExtents, a.areaMask, eref, ep))
            st = query->findPath(sref, eref, Ptr(n.position), Ptr(ep), &f, polys.data(), &count,
                                 kMaxPathPolys);
        // Also reached when the search never ran, as st starts out as a failure. The corridor
        // shrinks to the current polygon, and pending stays off, so a hopeless search isn't
        // repeated every frame.
        if (dtStatusFailed(st) || count == 0) {
            n.hasPath = false;
            n.status = NavigationPathStatus::Invalid;
            n.corridor.reset(sref, Ptr(n.position));
            return;
        }
        const dtPolyRef last = polys[static_cast<size_t>(count - 1)];
        const bool partial = (st & DT_PARTIAL_RESULT) != 0 || last != eref;
        Vector3 end = ep;
        // A route that stops short ends at the point of its last polygon closest to the target.
        if (partial) {
            float c[3];
            bool over = false;
            if (dtStatusSucceed(query->closestPointOnPoly(last, Ptr(ep), c, &over))) end = Vec(c);
        }
        n.corridor.setCorridor(Ptr(end), polys.data(), count);
        n.hasPath = true;
        n.status = partial ? NavigationPathStatus::Partial : NavigationPathStatus::Complete;
        // The destination as asked for, not the end reached: SetDestination measures later targets
        // against it.
        n.plannedTarget = n.destination;
    }

    // Steers towards the next corner, changes the velocity no faster than the acceleration allows
    // and moves along the mesh by the result. Runs for unplaced agents too, whose velocity it sets
    // to zero.
    void Step(NavigationAgent& a, float dt) {
        AgentNative& n = *a.m;
        n.desired = Vector3(0.0f);
        n.steering = n.position;
        // Stays infinite while the length left is unknown, that is without a route or when its end
        // is not among the next corners. Braking and the limit on the step are skipped then.
        float toEnd = Mathf::Infinity;
        if (n.placed && n.hasPath) {
            dtQueryFilter f = Filter(a.areaMask);
            float verts[kMaxCorners * 3];
            unsigned char flags[kMaxCorners];
            dtPolyRef refs[kMaxCorners];
            int count = n.corridor.findCorners(verts, flags, refs, kMaxCorners, query, &f);
            // No corner left means that the agent stands at the end of its corridor.
            if (count == 0) {
                toEnd = 0.0f;
            } else {
                n.steering = Vec(verts);
                // Only when the last corner found is the end of the route do the segments add up
                // to the whole length left.
                if (flags[count - 1] & DT_STRAIGHTPATH_END) {
                    toEnd = glm::length(n.steering - n.position);
                    for (int i = 1; i < count; ++i)
                        toEnd += glm::length(Vec(verts + i * 3) - Vec(verts + (i - 1) * 3));
                }
            }
            // Arrived within a millimetre of the stopping distance.
            if (!a.isStopped && toEnd > std::max(a.stoppingDistance, 0.0f) + 1e-3f) {
                // Being stopped only skips the steering: the route stays, and the velocity runs
                // down to zero at the acceleration's rate.
                Vector3 dir = n.steering - n.position;
                float len = glm::length(dir);
                if (len > 1e-6f) {
                    float v = std::max(a.speed, 0.0f);
                    // The highest speed from which the agent can still stop in the distance left
                    // is sqrt(2 * acceleration * distance): with 8 m/s² and 1 m to go, 4 m/s.
                    if (a.autoBraking && std::isfinite(toEnd))
                        v = std::min(v, std::sqrt(2.0f * std::max(a.acceleration, 0.0f) *
                                                  std::max(0.0f, toEnd - a.stoppingDistance)));
                    n.desired = dir / len * v;
                }
            }
        }
        Vector3 change = n.desired - n.velocity;
        // The most the velocity may change in this step: an acceleration of 8 over 0.02 s allows
        // 0.16 m/s.
        const float most = std::max(a.acceleration, 0.0f) * dt;
        float len = glm::length(change);
        // The change is shortened as a whole, so its direction stays. len is above a limit of at
        // least 0 here, so the division is sound.
        if (len > most) change *= most / len;
        n.velocity += change;
        if (!n.placed) n.velocity = Vector3(0.0f);

        Vector3 step = n.velocity * dt;
        float stepLen = glm::length(step);
        // Keeps a fast agent from overshooting its stopping point: a step of 0.2 m with 0.05 m of
        // room is scaled to a quarter. With an unknown length left, the step passes uncut.
        const float room =
            std::isfinite(toEnd) ? std::max(0.0f, toEnd - std::max(a.stoppingDistance, 0.0f)) : stepLen;
        if (stepLen > room && stepLen > 0.0f) step *= room / stepLen;
        n.next = n.position;
        if (n.placed && glm::length(step) > 0.0f) {
            dtQueryFilter f = Filter(a.areaMask);
            if (a.updatePosition) {
                // The corridor stops at the mesh's edges and drops the polygons it has passed, so
                // its position may differ from the one asked for.
                n.corridor.movePosition(Ptr(n.position + step), query, &f);
                n.next = Vec(n.corridor.getPos());
            } else {
                // Only where it would be: the owner moves the body, the agent follows it next frame.
                float result[3];
                dtPolyRef visited[16];
                int nvisited = 0;
                Vector3 goal = n.position + step;
                // This walk leaves the corridor alone and doesn't correct the height, hence the
                // projection onto the last polygon visited.
                if (dtStatusSucceed(query->moveAlongSurface(n.corridor.getFirstPoly(), Ptr(n.position),
                                                            Ptr(goal), &f, result, visited, &nvisited, 16)))
                    n.next =
                        OnPoly(nvisited > 0 ? visited[nvisited - 1] : n.corridor.getFirstPoly(), Vec(result));
            }
        }
        Transform& t = a.transform();
        if (a.updatePosition && n.placed) {
            if (n.next != n.position) n.pathCacheValid = false;
            n.position = n.next;
            t.SetPosition(n.position + Vec3::up * a.baseOffset);
            // Read back from the transform, not computed, so that any rounding in it isn't taken
            // for a foreign move by Sync in the next update.
            n.seen = t.position();
        }
        if (a.updateRotation && n.placed) {
            Vector3 flat(n.velocity.x, 0.0f, n.velocity.z);
            // Below 0.1 m/s the direction of the velocity says little, and turning after it would
            // make a halting agent twitch.
            if (glm::length(flat) > 0.1f) {
                float current = t.eulerAngles().y;
                // Measured from +z towards +x: a velocity along +x gives 90 degrees.
                float wanted = glm::degrees(std::atan2(flat.x, flat.z));
                float turn = Mathf::DeltaAngle(current, wanted);
                // With an angular speed of 120 degrees per second and a step of 0.02 s, the agent
                // turns by 2.4 degrees at most.
                float most = std::max(a.angularSpeed, 0.0f) * dt;
                turn = std::clamp(turn, -most, most);
                // Multiplied from the left, the turn goes around the world's up axis and keeps any
                // tilt the object has.
                if (turn != 0.0f) t.SetRotation(Quat::AngleAxis(turn, Vec3::up) * t.rotation());
            }
        }
    }

    // Rebuilds the agent's corners and remaining length only after something has cleared
    // pathCacheValid. Code that changes the position or the corridor must clear it, or readers
    // keep getting the old path.
    void FillPathCache(const NavigationAgent& a) {
        AgentNative& n = *a.m;
        if (n.pathCacheValid) return;
        // Set before the checks, so the empty path of an agent without a route is cached as well.
        n.pathCacheValid = true;
        n.pathCache.Clear();
        n.remainingCache = 0.0f;
        if (!n.placed || !n.hasPath || !mesh) return;
        int count = Straight(n.position, Vec(n.corridor.getTarget()), n.corridor.getPath(),
                             n.corridor.getPathCount(), 0);
        for (int i = 0; i < count; ++i) {
            n.pathCache.corners.push_back(Vec(&straight[static_cast<size_t>(i) * 3]));
            if (i > 0) n.remainingCache += glm::length(n.pathCache.corners[i] - n.pathCache.corners[i - 1]);
        }
        n.pathCache.status = n.status;
        // With its route and version the copy can be given to SetPath like a calculated path.
        n.pathCache.m_route.assign(n.corridor.getPath(), n.corridor.getPath() + n.corridor.getPathCount());
        n.pathCache.m_meshVersion = version;
    }

    // Follows the agent's route for maxDistance. Returns false when it gets that far through areas
    // in mask, and true when it stops earlier, at another area or at the end of the route.
    bool SamplePath(const NavigationAgent& a, int mask, float maxDistance, NavigationHit& hit) {
        AgentNative& n = *a.m;
        hit = NavigationHit{};
        hit.position = n.position;
        hit.hit = true;
        if (!mesh || !n.placed) return true;
        hit.mask = MaskOf(n.corridor.getFirstPoly());
        if (!n.hasPath) return true;
        // The option adds a corner wherever the area changes, so a segment lies in one area and
        // can be tested as a whole.
        int count = Straight(n.position, Vec(n.corridor.getTarget()), n.corridor.getPath(),
                             n.corridor.getPathCount(), DT_STRAIGHTPATH_AREA_CROSSINGS);
        float travelled = 0.0f;
        int area = MaskOf(n.corridor.getFirstPoly());
        // Stops at the agent itself when it already stands in an area outside the mask.
        if ((area & mask) == 0) return true;
        for (int i = 1; i < count; ++i) {
            Vector3 from = Vec(&straight[static_cast<size_t>(i - 1) * 3]);
            Vector3 to = Vec(&straight[static_cast<size_t>(i) * 3]);
            float seg = glm::length(to - from);
            if (travelled + seg >= maxDistance) {
                // The point is interpolated in the segment: with 3 m behind, a segment of 4 m and
                // a limit of 5 m, k is 0.5. A segment without length gives its own start.
                float k = seg > 0.0f ? (maxDistance - travelled) / seg : 0.0f;
                hit.position = from + (to - from) * k;
                hit.distance = maxDistance;
                hit.mask = area;
                hit.hit = false;
                return false;
            }
            travelled += seg;
            hit.position = to;
            hit.distance = travelled;
            // Each corner names the polygon entered there; the end names none.
            if (straightRefs[static_cast<size_t>(i)]) area = MaskOf(straightRefs[static_cast<size_t>(i)]);
            hit.mask = area;
            if ((area & mask) == 0) return true;
        }
        return true;
    }

    // Placed now when the mesh is there but the agent has not been put on it yet.
    bool Ready(NavigationAgent& a) {
        AgentNative& n = *a.m;
        if (!n.registered || !mesh) return false;
        if (!n.placed || n.meshVersion != version) {
            // Lets an agent take orders right after a bake, before the next update has synced it.
            Place(a, a.transform().position() - Vec3::up * a.baseOffset);
            n.seen = a.transform().position();
        }
        return n.placed;
    }

    // Returns false and leaves the current destination alone when no mesh lies near the target.
    // True means accepted, not reachable: the search may come later and fail.
    bool SetDestination(NavigationAgent& a, const Vector3& target) {
        if (!Ready(a)) {
            LogOffMesh(a, "SetDestination");
            return false;
        }
        AgentNative& n = *a.m;
        dtPolyRef ref = 0;
        Vector3 pt;
        if (!Nearest(target, kSnapHalfExtents, a.areaMask, ref, pt)) return false;
        n.destination = target;
        n.hasDestination = true;
        n.pathCacheValid = false;
        // plannedTarget isn't moved by a slide, so small changes add up: two moves of 0.3 m in one
        // direction make 0.6 m, and the second one asks for a new search.
        if (n.hasPath && !n.pending && glm::length(target - n.plannedTarget) < kRetargetDistance) {
            dtQueryFilter f = Filter(a.areaMask);
            n.corridor.moveTargetPosition(Ptr(pt), query, &f);
            return true;
        }
        // AfterUpdate plans it when the budget allows; until then the agent goes on along the
        // route it has.
        n.pending = true;
        return true;
    }

    bool SetPath(NavigationAgent& a, const NavigationPath& path) {
        if (!Ready(a)) {
            LogOffMesh(a, "SetPath");
            return false;
        }
        if (path.status == NavigationPathStatus::Invalid || path.corners.empty()) return false;
        AgentNative& n = *a.m;
        // The version covers a replaced mesh, not tiles rebuilt by carving; Sync checks the
        // polygons ahead for those.
        if (path.m_meshVersion == version && !path.m_route.empty()) {
            // Taken from the polygon the agent stands on, when the route passes it.
            auto it = std::find(path.m_route.begin(), path.m_route.end(), n.corridor.getFirstPoly());
            if (it != path.m_route.end()) {
                // Drops the part of the route already behind: with five polygons and the agent on
                // the third, from is 2 and three remain.
                const int from = static_cast<int>(it - path.m_route.begin());
                n.corridor.setCorridor(Ptr(path.corners.back()), path.m_route.data() + from,
                                       static_cast<int>(path.m_route.size()) - from);
                n.hasPath = true;
                n.pending = false;
                n.status = path.status;
                n.destination = n.plannedTarget = path.corners.back();
                n.hasDestination = true;
                n.pathCacheValid = false;
                return true;
            }
        }
        // A route from another mesh, or one that doesn't pass the agent, is of no use; its last
        // corner becomes an ordinary destination.
        return SetDestination(a, path.corners.back());
    }

    // Starts from the agent's point on the mesh, not from its object, and leaves the route it is
    // following alone.
    bool AgentPath(NavigationAgent& a, const Vector3& target, NavigationPath& path) {
        path.Clear();
        if (!Ready(a)) return false;
        return Path(a.m->position, target, a.areaMask, path);
    }

    // Changes nothing when there is no mesh near the position. Unlike Place it also drops the
    // destination and the velocity, so the agent stands still where it lands.
    bool Warp(NavigationAgent& a, const Vector3& position) {
        AgentNative& n = *a.m;
        dtPolyRef ref = 0;
        Vector3 pt;
        if (!n.registered || !mesh || !NearestForAgent(a, position, ref, pt)) return false;
        n.corridor.reset(ref, Ptr(pt));
        n.placed = true;
        n.meshVersion = version;
        n.position = n.next = n.steering = pt;
        n.hasPath = n.pending = n.hasDestination = false;
        n.status = NavigationPathStatus::Invalid;
        n.velocity = n.desired = Vector3(0.0f);
        n.pathCacheValid = false;
        a.transform().SetPosition(pt + Vec3::up * a.baseOffset);
        n.seen = a.transform().position();
        return true;
    }

    // The velocity is left alone, so a moving agent slows down in Step instead of stopping dead.
    void ResetPath(NavigationAgent& a) {
        AgentNative& n = *a.m;
        n.hasPath = n.pending = n.hasDestination = false;
        n.status = NavigationPathStatus::Invalid;
        n.pathCacheValid = false;
        if (n.placed) n.corridor.reset(n.corridor.getFirstPoly(), Ptr(n.position));
    }

    // ------------------------------------------------------------ obstacles

    struct Shape {
        // An obstacle in world units; yaw is in degrees and becomes radians where it reaches the
        // tile cache.
        NavigationObstacle::Shape kind;
        Vector3 center, half;
        float yaw;
    };

    // Only the rotation around the up axis is used, as the cuts stand upright; a tilted box is cut
    // as if it stood straight.
    static Shape WorldShape(const NavigationObstacle& o) {
        const Transform& t = o.transform();
        // A mirrored object has negative scale, which would otherwise give a negative size.
        Vector3 scale = glm::abs(t.lossyScale());
        Shape s;
        s.kind = o.shape;
        s.center = t.TransformPoint(o.center);
        s.yaw = t.eulerAngles().y;
        if (o.shape == NavigationObstacle::Shape::Box) {
            s.half = glm::abs(o.size) * scale * 0.5f;
        } else {
            // The cut is round, so uneven scaling takes the larger side: radius 0.5 with scales 1
            // and 3 gives 1.5.
            float r = std::fabs(o.radius) * std::max(scale.x, scale.z);
            s.half = Vector3(r, std::fabs(o.height) * scale.y * 0.5f, r);
        }
        return s;
    }

    // Queues a tile cache request, draining the queue first when it is full.
    template <class Fn> dtStatus Request(Fn&& fn) {
        // Tells Sync to check whole routes, as tiles are about to change.
        carvedThisFrame = true;
        dtStatus st = fn();
        // The request may run several times, so it must have no effect while the queue is full. An
        // update rebuilds at most one tile and takes in queued requests once no tile is waiting,
        // which makes room.
        for (int i = 0; i < kMaxCarvingSteps && (st & DT_BUFFER_TOO_SMALL); ++i) {
            bool upToDate = false;
            cache->update(0.0f, mesh, &upToDate);
            st = fn();
        }
        return st;
    }

    // Asks the cache only when the cut was made in the current mesh: an older reference belongs to
    // a freed cache and could name another obstacle in this one.
    void Uncarve(ObstacleNative& n) {
        if (n.carved && cache && n.meshVersion == version)
            Request([&] { return cache->removeObstacle(n.ref); });
        n.carved = false;
        n.ref = 0;
    }

    // One obstacle cuts at most a few tile layers; a wider one leaves the rest of it uncut.
    void WarnIfTooWide(ObstacleNative& n, const Shape& s, float r, float h) {
        if (n.warnedWide) return;
        float yaw = glm::radians(s.yaw);
        float c = std::fabs(std::cos(yaw)), sn = std::fabs(std::sin(yaw));
        // The upright bounds of the turned box: half sizes of 1 by 1 at 45 degrees reach 1.41 to
        // each side.
        Vector3 half = s.kind == NavigationObstacle::Shape::Box
                           ? Vector3(c * s.half.x + sn * s.half.z, s.half.y, sn * s.half.x + c * s.half.z)
                           : s.half;
        half += Vector3(r, h * 0.5f, r);
        // Together with the widened half this reaches from a walker's height below the shape up to
        // its top, the same span that Carve cuts.
        Vector3 bmin = s.center - half - Vec3::up * (h * 0.5f),
                bmax = s.center + half - Vec3::up * (h * 0.5f);
        dtCompressedTileRef touched[32];
        int count = 0;
        cache->queryTiles(Ptr(bmin), Ptr(bmax), touched, &count, 32);
        n.warnedWide = count > DT_MAX_TOUCHED_TILES;
        if (n.warnedWide)
            Log::Warning(fmt::format(
                "Navigation: an obstacle {0:.1f} m across spans {1} tile layers; only {2} of them "
                "are cut",
                2.0f * std::max(half.x, half.z), count, DT_MAX_TOUCHED_TILES));
    }

    void Carve(ObstacleNative& n, const Shape& s) {
        // Widened by the walker's radius, and reaching down a walker's height: nobody walks under it.
        const float r = layout.agentRadius, h = layout.agentHeight;
        WarnIfTooWide(n, s, r, h);
        dtObstacleRef ref = 0;
        dtStatus st;
        // The box is given by its centre: lowering it by h / 2 and growing it by as much keeps the
        // top in place. Half a height of 1 with a walker of 2 spans from 3 below the centre to 1
        // above.
        if (s.kind == NavigationObstacle::Shape::Box) {
            Vector3 c = s.center - Vec3::up * (h * 0.5f);
            Vector3 half = s.half + Vector3(r, h * 0.5f, r);
            st = Request([&] { return cache->addBoxObstacle(Ptr(c), Ptr(half), glm::radians(s.yaw), &ref); });
        } else {
            // The cylinder is given by its bottom and full height: for the same numbers it starts
            // 3 below the centre and is 4 high, so its top is at 1 too.
            Vector3 bottom = s.center - Vec3::up * (s.half.y + h);
            st = Request(
                [&] { return cache->addObstacle(Ptr(bottom), s.half.x + r, s.half.y * 2.0f + h, &ref); });
        }
        if (dtStatusFailed(st)) {
            // The obstacle stays uncarved and tries again in later updates, so the error is logged
            // once per world and not every frame.
            if (!warnedFull)
                Log::Error(fmt::format("Navigation: no room for more carving obstacles (at most {0})",
                                       kMaxObstacles));
            warnedFull = true;
            return;
        }
        n.ref = ref;
        n.carved = true;
        n.meshVersion = version;
        // Keeps the shape without the widening, since UpdateObstacle compares it with a fresh
        // WorldShape.
        n.shape = s.kind;
        n.center = s.center;
        n.half = s.half;
        n.yaw = s.yaw;
    }

    void UpdateObstacle(NavigationObstacle& o, float dt) {
        ObstacleNative& n = *o.m;
        if (n.carved && n.meshVersion != version) n.carved = false;
        Shape s = WorldShape(o);
        // A newly added obstacle counts as having stood long enough, so it is cut in its first
        // update.
        if (n.fresh) {
            n.fresh = false;
            n.anchor = s.center;
            n.still = o.timeToStationary;
        } else if (glm::length(s.center - n.anchor) > o.moveThreshold) {
            // The anchor moves only when the threshold is passed, so slow drift counts: at 0.04 m
            // per update and a threshold of 0.1 m, the third update restarts the wait.
            n.anchor = s.center;
            n.still = 0.0f;
        } else {
            n.still += dt;
        }
        const bool wanted = !o.carveOnlyStationary || n.still >= o.timeToStationary;
        if (n.carved) {
            // Compared with the shape as cut, not with the last update, so small changes can't
            // creep past the limits.
            const bool changed = glm::length(s.center - n.center) > o.moveThreshold || s.kind != n.shape ||
                                 glm::length(s.half - n.half) > 0.01f ||
                                 std::fabs(Mathf::DeltaAngle(s.yaw, n.yaw)) > 1.0f;
            // An obstacle still wanted is cut again just below, in the same update; one waiting to
            // stand still leaves the mesh whole in the meantime.
            if (!wanted || changed) Uncarve(n);
        }
        if (!n.carved && wanted) Carve(n, s);
    }

    void UpdateCarving() {
        if (!cache) return;
        bool upToDate = false;
        // One call rebuilds at most one tile, so it loops until the cache is up to date, and the
        // agents then sync with finished tiles.
        for (int i = 0; i < kMaxCarvingSteps && !upToDate; ++i)
            if (dtStatusFailed(cache->update(0.0f, mesh, &upToDate))) break;
    }
};

// ---------------------------------------------------------------- world

NavigationWorld::NavigationWorld() : m(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() {
    // Agents and obstacles may outlive the world; without the flag they no longer ask to be
    // removed. The obstacles must still exist here, as freeing the Impl writes to them once more.
    for (auto* a : m->agents)
        a->m->registered = false;
    for (auto* o : m->obstacles)
        o->m->registered = false;
}

bool NavigationWorld::hasMesh() const {
    return m->mesh != nullptr;
}
const NavigationBakeReport& NavigationWorld::lastBake() const {
    return m->report;
}
uint32_t NavigationWorld::meshVersion() const {
    return m->version;
}

void NavigationWorld::Clear() {
    m->Free();
}
void NavigationWorld::ClearIfOwner(const void* owner) {
    // A surface that goes after another one has baked must not take the newer mesh with it. A mesh
    // baked without an owner is never cleared this way.
    if (owner && m->owner == owner) m->Free();
}

float NavigationWorld::areaCost(int area) const {
    return area >= 0 && area < Navigation::kAreaCount ? m->costs[area] : 1.0f;
}

void NavigationWorld::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= Navigation::kAreaCount) {
        Log::Error(fmt::format("Navigation: no area {0} to set a cost for", area));
        return;
    }
    // Detour's search estimates the way left by its straight length, so a cost under 1 would make
    // the estimate too high and the routes worse. The negation refuses NaN too.
    if (!(cost >= 1.0f)) {
        Log::Error(fmt::format("Navigation: the cost of area {0} must be at least 1, not {1}", area, cost));
        return;
    }
    m->costs[area] = cost;
}

// Gathers the scene, builds the tiles on worker threads and moves them into a new mesh and tile
// cache. The old mesh is gone even when the bake fails, and the report then still holds the
// colliders and the time taken.
bool NavigationWorld::Bake(const NavigationBakeSettings& settings, const void* owner) {
    const auto start = std::chrono::steady_clock::now();
    BakeInput in = GatherBakeInput(settings);
    m->Free();
    m->report = NavigationBakeReport{};
    m->report.colliders = in.colliders;
    auto finish = [&] {
        m->report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    BakeLayout layout;
    if (in.empty()) {
        Log::Warning("Navigation bake: the loaded scenes have no static colliders");
        finish();
        return false;
    }
    if (!MakeBakeLayout(settings, in, layout)) {
        finish();
        return false;
    }
    std::vector<BuiltLayer> layers = BuildTiles(in, layout, std::max(1, settings.threads));
    int walkable = 0, mostPolys = 0;
    for (const auto& l : layers)
        if (l.meshData) {
            // Layers without polygons don't count as tiles here, but they still go into the tile
            // cache.
            ++walkable;
            mostPolys = std::max(mostPolys, l.polygons);
        }
    // For failures before any buffer has been handed over: until then the layers' memory belongs
    // to this function.
    auto drop = [&] {
        for (auto& l : layers) {
            dtFree(l.cacheData);
            dtFree(l.meshData);
        }
        finish();
        return false;
    };
    if (walkable == 0) {
        Log::Warning("Navigation bake: nothing in the loaded scenes is walkable");
        return drop();
    }
    // Polygon ids hold a tile number, a polygon number and a salt of at least 10 bits in 32 bits.
    const int maxTiles = NextPow2(static_cast<int>(layers.size()));
    const int tileBits = Log2(maxTiles);
    // Four times the largest tile leaves room for the extra polygons that cuts create. 300 layers
    // of up to 100 polygons give 512 tiles and 9 bits; 400 rounds up to 512, also 9 bits, raised
    // to 10, so 1024 polygons per tile.
    const int polyBits = std::min(22 - tileBits, std::max(10, Log2(NextPow2(mostPolys * 4))));
    // With 4096 layers the tiles take 12 bits and leave 10; a tile of 1500 polygons needs 11, so
    // the bake gives up.
    if (polyBits < Log2(NextPow2(mostPolys))) {
        Log::Error(
            fmt::format("Navigation bake: {0} tile layers of up to {1} polygons don't fit polygon ids; "
                        "make the tiles larger",
                        layers.size(), mostPolys));
        return drop();
    }
    dtNavMeshParams np;
    std::memset(&np, 0, sizeof(np));
    dtVcopy(np.orig, layout.orig);
    np.tileWidth = layout.tileWorld;
    np.tileHeight = layout.tileWorld;
    np.maxTiles = maxTiles;
    np.maxPolys = 1 << polyBits;
    dtTileCacheParams tp;
    std::memset(&tp, 0, sizeof(tp));
    dtVcopy(tp.orig, layout.orig);
    tp.cs = layout.cs;
    tp.ch = layout.ch;
    tp.width = layout.tileSize;
    tp.height = layout.tileSize;
    // The tile cache wants these in world units, not in the voxel counts the layout also holds.
    tp.walkableHeight = layout.agentHeight;
    tp.walkableRadius = layout.agentRadius;
    tp.walkableClimb = layout.agentClimb;
    tp.maxSimplificationError = layout.maxError;
    tp.maxTiles = maxTiles;
    tp.maxObstacles = kMaxObstacles;
    // Must be set before any tile is rebuilt, as the cache calls this object for each tile it
    // makes after a cut.
    m->areaFlags.maxPolys = np.maxPolys;
    m->mesh = dtAllocNavMesh();
    m->cache = dtAllocTileCache();
    m->query = dtAllocNavMeshQuery();
    // The order matters: the query is initialised on a mesh that is already set up, and a failed
    // step skips the rest.
    if (!m->mesh || !m->cache || !m->query || dtStatusFailed(m->mesh->init(&np)) ||
        dtStatusFailed(m->cache->init(&tp, &m->alloc, &m->comp, &m->areaFlags)) ||
        dtStatusFailed(m->query->init(m->mesh, kMaxQueryNodes))) {
        Log::Error("Navigation bake: the mesh could not be set up");
        m->Free();
        return drop();
    }
    int polygons = 0;
    for (auto& l : layers) {
        // On success the cache owns the buffer and frees it; when adding fails it is still ours.
        // The same holds for the mesh data below.
        if (dtStatusFailed(m->cache->addTile(l.cacheData, l.cacheSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
            dtFree(l.cacheData);
        if (l.meshData) {
            if (dtStatusFailed(m->mesh->addTile(l.meshData, l.meshSize, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(l.meshData);
            else
                polygons += l.polygons;
        }
    }
    // Set last, when the mesh is complete: Nearest and Carve read the grid and the walker's size
    // from here.
    m->layout = layout;
    m->owner = owner;
    m->report.tiles = walkable;
    m->report.polygons = polygons;
    finish();
    Log::Info(fmt::format("Navigation mesh baked: {0} tiles, {1} polygons from {2} colliders in {3:.2f} s",
                          walkable, polygons, in.colliders, m->report.seconds));
    return true;
}

void NavigationWorld::AfterUpdate(float dt) {
    // Destinations are kept, so agents set off again by themselves when a new mesh comes.
    if (!m->mesh) {
        for (auto* a : m->agents) {
            AgentNative& n = *a->m;
            n.placed = false;
            n.hasPath = false;
            n.pending = false;
            n.velocity = n.desired = Vector3(0.0f);
        }
        return;
    }
    // Obstacles come first, so that the routes checked and planned below already know this
    // update's cuts.
    for (auto* o : m->obstacles)
        m->UpdateObstacle(*o, dt);
    m->UpdateCarving();
    for (auto* a : m->agents)
        m->Sync(*a);
    // Cleared only after the agents have looked. A removal between updates sets it as well, and it
    // then lasts until the next Sync.
    m->carvedThisFrame = false;
    int budget = kPlansPerFrame;
    // The agents at the front of the list are served first; those left out stay pending for the
    // next update.
    for (auto* a : m->agents)
        if (a->m->pending && a->m->placed && budget > 0) {
            m->Plan(*a);
            --budget;
        }
    for (auto* a : m->agents)
        m->Step(*a, dt);
}

bool NavigationWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                    NavigationPath& path) {
    return m->Path(source, target, areaMask, path);
}
bool NavigationWorld::SamplePosition(const Vector3& source, NavigationHit& hit, float maxDistance,
                                     int areaMask) {
    return m->Sample(source, hit, maxDistance, areaMask);
}
bool NavigationWorld::Raycast(const Vector3& source, const Vector3& target, NavigationHit& hit,
                              int areaMask) {
    return m->Ray(source, target, hit, areaMask);
}

void NavigationWorld::AddAgent(NavigationAgent* agent) {
    if (agent->m->registered) return;
    agent->m->registered = true;
    m->agents.push_back(agent);
    // Placed at once, so a destination can follow in the same step.
    if (m->mesh) {
        m->Place(*agent, agent->transform().position() - Vec3::up * agent->baseOffset);
        agent->m->seen = agent->transform().position();
    }
}

void NavigationWorld::RemoveAgent(NavigationAgent* agent) {
    if (!agent->m->registered) return;
    agent->m->registered = false;
    std::erase(m->agents, agent);
    // Forgetting the destination means that an agent added again starts idle.
    AgentNative& n = *agent->m;
    n.placed = n.hasPath = n.pending = n.hasDestination = false;
    n.velocity = n.desired = Vector3(0.0f);
    n.pathCacheValid = false;
}

void NavigationWorld::AddObstacle(NavigationObstacle* obstacle) {
    if (obstacle->m->registered) return;
    obstacle->m->registered = true;
    // An obstacle switched off and on again is cut at once, without waiting to stand still.
    obstacle->m->fresh = true;
    m->obstacles.push_back(obstacle);
}

void NavigationWorld::RemoveObstacle(NavigationObstacle* obstacle) {
    if (!obstacle->m->registered) return;
    obstacle->m->registered = false;
    std::erase(m->obstacles, obstacle);
    // Only queues the removal; the tiles are rebuilt in the next update, or earlier if the queue
    // has to be drained.
    m->Uncarve(*obstacle->m);
}

// ---------------------------------------------------------------- agent operations

namespace nav {

void LogOffMesh(const NavigationAgent& a, const char* operation) {
    Log::Error(fmt::format("{0}: {1} needs an active agent on the navigation mesh", a.name(), operation));
}

// These functions give the agent's code access to the world's hidden state without showing it the
// Impl.
bool SetDestination(NavigationWorld& w, NavigationAgent& a, const Vector3& target) {
    return w.impl().SetDestination(a, target);
}
bool SetPath(NavigationWorld& w, NavigationAgent& a, const NavigationPath& path) {
    return w.impl().SetPath(a, path);
}
bool CalculatePath(NavigationWorld& w, NavigationAgent& a, const Vector3& target, NavigationPath& path) {
    return w.impl().AgentPath(a, target, path);
}
void ResetPath(NavigationWorld& w, NavigationAgent& a) {
    w.impl().ResetPath(a);
}
bool Warp(NavigationWorld& w, NavigationAgent& a, const Vector3& position) {
    return w.impl().Warp(a, position);
}
// Takes a const agent, as it writes only the mutable cache fields.
void FillPathCache(NavigationWorld& w, const NavigationAgent& a) {
    w.impl().FillPathCache(a);
}
bool SamplePathPosition(NavigationWorld& w, const NavigationAgent& a, int mask, float maxDistance,
                        NavigationHit& hit) {
    return w.impl().SamplePath(a, mask, maxDistance, hit);
}

} // namespace nav

} // namespace sky
