// The bake: static collider shapes turned into triangles, voxelised tile by tile on worker threads, split
// into height layers (what the tile cache keeps for carving) and built into Detour tiles.

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavigationNative.h"
#include "platform/navigation/NavigationSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

namespace sky::nav {

// ---------------------------------------------------------------- layer compression

int RunLengthCompressor::maxCompressedSize(const int bufferSize) {
    // Worst case is no two equal neighbours: each byte then costs a count and a value, so 10 bytes
    // need 20, and the bound gives 22.
    return bufferSize * 2 + 2;
}

// Writes pairs of run length and value. A run stops at 255 because its length must fit one byte,
// so 300 equal bytes become (255, v) and (45, v). Empty input succeeds with size 0.
dtStatus RunLengthCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                       unsigned char* compressed, const int maxCompressedSize,
                                       int* compressedSize) {
    int out = 0;
    for (int i = 0; i < bufferSize;) {
        int run = 1;
        while (i + run < bufferSize && run < 255 && buffer[i + run] == buffer[i])
            ++run;
        // Room for the whole pair is checked before either byte is written; on failure
        // compressedSize is left untouched.
        if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        compressed[out++] = static_cast<unsigned char>(run);
        compressed[out++] = buffer[i];
        i += run;
    }
    *compressedSize = out;
    return DT_SUCCESS;
}

// Reads the pairs written by compress and expands each with one memset. A single byte left over at
// the end is ignored.
dtStatus RunLengthCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                         unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    int out = 0;
    for (int i = 0; i + 1 < compressedSize; i += 2) {
        int run = compressed[i];
        // Tested before the memset, so a run that does not fit never writes past the caller's
        // buffer.
        if (out + run > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memset(buffer + out, compressed[i + 1], static_cast<size_t>(run));
        out += run;
    }
    *bufferSize = out;
    return DT_SUCCESS;
}

// Turns the codes stored in the tile layers into area indices and gives each polygon one flag bit.
// Codes start at 1 because 0 is the null area in Recast and the tile cache: code 3 becomes area 2
// with flag 1 << 2 = 4. A code outside 1..kAreaCount counts as ground.
void AreaFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    // A rebuilt tile with more polygons than a tile id can address would corrupt polygon ids: refuse it, so
    // the tile cache keeps the tile as it was.
    if (maxPolys > 0 && params->polyCount > maxPolys) {
        Log::Warning(fmt::format("Navigation: a tile needs {0} polygons, more than the {1} it can hold",
                                 params->polyCount, maxPolys));
        params->polyCount = 0;
        return;
    }
    for (int i = 0; i < params->polyCount; ++i) {
        int area = polyAreas[i] >= 1 && polyAreas[i] <= Navigation::kAreaCount ? polyAreas[i] - 1
                                                                               : Navigation::kGroundArea;
        polyAreas[i] = static_cast<unsigned char>(area);
        polyFlags[i] = static_cast<unsigned short>(1u << area);
    }
}

// ---------------------------------------------------------------- gathering

namespace {

// Appends world-space geometry straight to the BakeInput it refers to, which must outlive it.
// Triangle takes the indices that Vertex returned.
class TriangleSink {
public:
    explicit TriangleSink(BakeInput& in) : m_in(in) {}
    int Vertex(const Vector3& p) {
        // Three floats go in per vertex, so the index is the float count divided by three, less
        // one.
        m_in.verts.insert(m_in.verts.end(), {p.x, p.y, p.z});
        return static_cast<int>(m_in.verts.size() / 3) - 1;
    }
    // Every triangle faces up: the voxeliser's slope test reads the normal, and a closed shape's downward
    // faces end inside the solid column anyway.
    void Triangle(int a, int b, int c) {
        const float* v = m_in.verts.data();
        Vector3 pa = Vec(v + a * 3), pb = Vec(v + b * 3), pc = Vec(v + c * 3);
        Vector3 n = glm::cross(pb - pa, pc - pa);
        // Swapping two corners reverses the winding and so the normal. An upright triangle has n.y
        // = 0 and keeps its order.
        if (n.y < 0) std::swap(b, c);
        m_in.tris.insert(m_in.tris.end(), {a, b, c});
    }

private:
    BakeInput& m_in;
};

// Completes a solid whose shape fields the caller has set: it derives the inverse rotation or the
// centre, stores the bounds used to pick tiles and cells, and widens the bake's bounds.
void AddSolid(BakeInput& in, BakeInput::Solid s) {
    Vector3 lo, hi;
    if (s.box) {
        s.inverse = glm::inverse(s.rotation);
        Vector3 ext(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            Vector3 e(0.0f);
            e[axis] = s.half[axis];
            // Summing the absolute rotated half axes gives the tight world box. Half sizes (2, 1,
            // 1) turned 45 degrees about y reach 0.707 * 2 + 0.707 * 1 = 2.12 along x.
            ext += glm::abs(s.rotation * e);
        }
        lo = s.center - ext;
        hi = s.center + ext;
    } else {
        // For a sphere both ends are the same point, so this is its centre. FillSolid needs it
        // when a cell's middle misses the shape.
        s.center = (s.a + s.b) * 0.5f;
        lo = glm::min(s.a, s.b) - Vector3(s.radius);
        hi = glm::max(s.a, s.b) + Vector3(s.radius);
    }
    s.minX = lo.x;
    s.maxX = hi.x;
    s.minZ = lo.z;
    s.maxZ = hi.z;
    for (int k = 0; k < 3; ++k) {
        in.bmin[k] = std::min(in.bmin[k], lo[k]);
        in.bmax[k] = std::max(in.bmax[k], hi[k]);
    }
    in.solids.push_back(s);
}

// Boxes, spheres and capsules stay exact solids, filled column by column later; a mesh is copied
// as world-space triangles. False means nothing was added, and the caller then leaves the collider
// out of its count.
bool AddCollider(BakeInput& in, TriangleSink& sink, const Collider& c) {
    const Transform& t = c.transform();
    BakeInput::Solid s;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        s.center = box->worldCenter();
        s.rotation = t.rotation();
        // The absolute values keep half sizes positive under mirroring: size 2 with scale -3 gives
        // 3.
        s.half = glm::abs(box->size()) * glm::abs(t.lossyScale()) * 0.5f;
        AddSolid(in, s);
        return true;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        s.box = false;
        s.a = s.b = sphere->worldCenter();
        s.radius = sphere->worldRadius();
        AddSolid(in, s);
        return true;
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        s.box = false;
        capsule->WorldSegment(s.a, s.b, s.radius);
        AddSolid(in, s);
        return true;
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        const auto& verts = mesh->vertices();
        const auto& tris = mesh->triangles();
        if (verts.empty() || tris.size() < 3) return false;
        Matrix4x4 m = t.localToWorldMatrix();
        int base = -1;
        for (size_t i = 0; i < verts.size(); ++i) {
            int id = sink.Vertex(Vector3(m * Vector4(verts[i], 1.0f)));
            // The vertices go in one after another, so the first index is enough to shift the
            // mesh's own: with base 100, local vertex 7 is 107.
            if (i == 0) base = id;
        }
        const int n = static_cast<int>(verts.size());
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // A triangle naming a vertex the mesh does not have is skipped, since its index would
            // reach other meshes' vertices or run past the array.
            if (tris[i] < 0 || tris[i + 1] < 0 || tris[i + 2] < 0 || tris[i] >= n || tris[i + 1] >= n ||
                tris[i + 2] >= n)
                continue;
            sink.Triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
        }
        return true;
    }
    return false;
}

// Convex outline (seen from above) of a volume's eight corners.
std::vector<Vector2> Footprint(const Vector3 corners[8]) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 8; ++i)
        pts.emplace_back(corners[i].x, corners[i].z);
    // The hull is built as a monotone chain, which needs the points ordered by x and then by z
    // (held in y here).
    std::sort(pts.begin(), pts.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Popping on zero as well as on right turns drops duplicates and points in a straight
        // line. An upright box projects each corner twice, and its eight points shrink to four.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back runs from the next to last point to the first; t keeps it from popping the
    // chain already built.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The way back ends on the starting point again, so the last entry is dropped: the upright box
    // writes five and keeps four.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// Reduces a box volume to an outline seen from above plus a height range, the form in which
// BuildTile paints it. A tilted volume therefore covers its full height range everywhere inside
// its outline.
void AddVolume(BakeInput& in, const NavigationAreaVolume& vol) {
    if (vol.area < 0 || vol.area >= Navigation::kAreaCount) {
        Log::Error(fmt::format("Navigation: area volume on {0} has area {1}, outside 0..{2}",
                               vol.sceneObject()->name(), vol.area, Navigation::kAreaCount - 1));
        return;
    }
    const Transform& t = vol.transform();
    Vector3 half = glm::abs(vol.size) * glm::abs(t.lossyScale()) * 0.5f;
    Vector3 c = t.TransformPoint(vol.center);
    Quaternion rot = t.rotation();
    Vector3 corners[8];
    BakeInput::Volume v;
    v.hmin = Mathf::Infinity;
    v.hmax = -Mathf::Infinity;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z.
        corners[i] = c + rot * Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                       (i & 4) ? half.z : -half.z);
        v.hmin = std::min(v.hmin, corners[i].y);
        v.hmax = std::max(v.hmax, corners[i].y);
    }
    std::vector<Vector2> hull = Footprint(corners);
    // Seen from above the volume is just a line or a point and has no surface to paint.
    if (hull.size() < 3) return;
    v.minX = v.minZ = Mathf::Infinity;
    v.maxX = v.maxZ = -Mathf::Infinity;
    for (const Vector2& p : hull) {
        // rcMarkConvexPolyArea takes x, y, z triples but uses x and z of the outline, so y is
        // filled with 0; p.y holds the world z.
        v.footprint.insert(v.footprint.end(), {p.x, 0.0f, p.y});
        v.minX = std::min(v.minX, p.x);
        v.maxX = std::max(v.maxX, p.x);
        v.minZ = std::min(v.minZ, p.y);
        v.maxZ = std::max(v.maxZ, p.y);
    }
    v.area = vol.area;
    v.code = BakeAreaCode(vol.area);
    in.volumes.push_back(std::move(v));
}

} // namespace

// Collects static colliders and area volumes from the scene into plain arrays that the worker
// threads can read without touching scene objects. Without any collider the bounds stay at their
// infinite start values and the collider count stays 0.
BakeInput GatherBakeInput(const NavigationBakeSettings& settings) {
    BakeInput in;
    for (int k = 0; k < 3; ++k) {
        in.bmin[k] = Mathf::Infinity;
        in.bmax[k] = -Mathf::Infinity;
    }
    TriangleSink sink(in);
    Engine::Get().ForEachObject(
        [&](SceneObject* o) {
            bool staticObject = o->GetComponentInParent<RigidBody>() == nullptr;
            // One bit per layer: an object on layer 3 is baked when the mask contains 8.
            bool bakedLayer = (settings.layerMask & (1 << o->layer())) != 0;
            for (const auto& comp : o->components()) {
                if (comp->IsDestroying() || !comp->enabled()) continue;
                // Volumes are taken before the collider tests, so neither the layer mask nor a
                // RigidBody keeps them out.
                if (auto* vol = dynamic_cast<const NavigationAreaVolume*>(comp.get())) {
                    AddVolume(in, *vol);
                    continue;
                }
                auto* col = dynamic_cast<const Collider*>(comp.get());
                if (!col || !staticObject || !bakedLayer || col->isTrigger()) continue;
                if (AddCollider(in, sink, *col)) ++in.colliders;
            }
        },
        true);
    // Volumes paint in area order, and "Blocked" last so it always wins.
    std::stable_sort(in.volumes.begin(), in.volumes.end(), [](const auto& a, const auto& b) {
        // Valid areas end at kAreaCount - 1, so this rank lies above them. The stable sort keeps
        // volumes of equal area in the order they were found.
        auto rank = [](int area) { return area == Navigation::kBlockedArea ? Navigation::kAreaCount : area; };
        return rank(a.area) < rank(b.area);
    });
    if (!in.tris.empty()) {
        const int nv = static_cast<int>(in.verts.size() / 3);
        const int nt = static_cast<int>(in.tris.size() / 3);
        float lo[3], hi[3];
        // Solids widened the bounds as they were added, while mesh vertices are counted here in
        // one go. Volumes do not widen them, as they only paint surfaces that exist.
        rcCalcBounds(in.verts.data(), nv, lo, hi);
        for (int k = 0; k < 3; ++k) {
            in.bmin[k] = std::min(in.bmin[k], lo[k]);
            in.bmax[k] = std::max(in.bmax[k], hi[k]);
        }
        // Codes start as the null area, and Recast changes those of triangles flat enough for the
        // slope. Its own walkable value is then replaced by the ground code, the kind of code
        // AreaFlags can map back.
        in.triCodes.assign(static_cast<size_t>(nt), 0);
        rcContext ctx(false);
        rcMarkWalkableTriangles(&ctx, settings.agentSlope, in.verts.data(), nv, in.tris.data(), nt,
                                in.triCodes.data());
        for (auto& code : in.triCodes)
            if (code == RC_WALKABLE_AREA) code = BakeAreaCode(Navigation::kGroundArea);
    }
    return in;
}

// ---------------------------------------------------------------- layout

bool MakeBakeLayout(const NavigationBakeSettings& s, const BakeInput& in, BakeLayout& L) {
    auto fail = [](const std::string& why) {
        Log::Error("Navigation bake: " + why);
        return false;
    };
    // Written as negated comparisons so that NaN, which fails every comparison, is refused as
    // well.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return fail("cell sizes must be above 0");
    if (!(s.agentRadius >= 0.0f) || !(s.agentClimb >= 0.0f) ||
        !(s.agentSlope >= 0.0f && s.agentSlope < 90.0f))
        return fail("agent radius and climb must be 0 or more, and the slope below 90 degrees");
    L.cs = s.cellSize;
    L.ch = s.cellHeight;
    // Rounding goes to the cautious side: height and radius up, climb down. With 0.25 cells both
    // ways, height 1.9 becomes 8, climb 0.4 becomes 1 and radius 0.6 becomes 3.
    L.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / L.ch));
    L.walkableClimb = static_cast<int>(std::floor(s.agentClimb / L.ch));
    L.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / L.cs));
    if (L.walkableHeight < 3) return fail("the agent height must be at least three cell heights");
    // Erosion works inward from the grid's edge by the agent's radius; the border takes that loss,
    // with three cells to spare, outside the tile itself.
    L.border = L.walkableRadius + 3;
    L.tileSize = s.tileSize;
    // Layer sizes go into single bytes of the tile cache header, so the grid with both borders
    // must stay within 255. A border of 6 leaves at most 243 cells for the tile.
    if (L.tileSize < 8 || L.tileSize + 2 * L.border > 255)
        return fail(fmt::format("tile size {0} is outside 8..{1} cells", s.tileSize, 255 - 2 * L.border));
    L.tileWorld = static_cast<float>(L.tileSize) * L.cs;
    L.orig[0] = in.bmin[0];
    L.orig[1] = in.bmin[1];
    L.orig[2] = in.bmin[2];
    // A part tile counts as a whole one: 50 units over tiles of 12 give 5. A flat or tiny scene
    // still gets one.
    L.tilesX = std::max(1, static_cast<int>(std::ceil((in.bmax[0] - in.bmin[0]) / L.tileWorld)));
    L.tilesZ = std::max(1, static_cast<int>(std::ceil((in.bmax[2] - in.bmin[2]) / L.tileWorld)));
    // The product is taken in 64 bits so it cannot overflow before the test; BuildTiles multiplies
    // the same counts as int and relies on this limit.
    if (static_cast<long long>(L.tilesX) * L.tilesZ > (1 << 16))
        return fail(fmt::format("{0} x {1} tiles are too many; make the cells or the tiles larger", L.tilesX,
                                L.tilesZ));
    // Recast stores span heights in 13 bits, up to 8191 voxels, or about 2047 units at a cell
    // height of 0.25. The agent's height is added because BuildTile raises the grid's top by it.
    if ((in.bmax[1] - in.bmin[1] + s.agentHeight) / L.ch > static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return fail("the scene is too tall for the cell height");
    L.agentHeight = s.agentHeight;
    L.agentRadius = s.agentRadius;
    L.agentClimb = s.agentClimb;
    // A unit normal's y is the cosine of its slope, so Column can compare directly: a limit of 60
    // degrees becomes 0.5, and steeper tops fall below it.
    L.walkableUp = std::cos(glm::radians(s.agentSlope));
    return true;
}

// ---------------------------------------------------------------- tiles

namespace {

struct TileJob {
    std::vector<int> tris;   // triangle indices touching the tile
    std::vector<int> solids; // solid indices touching it
};

// Vertical extent of a solid along the upright line through (x, z), and whether its top there is flat
// enough to walk on.
bool Column(const BakeInput::Solid& s, float x, float z, float walkableUp, float& y0, float& y1,
            bool& walkable) {
    // Clips the upright line against the box's three pairs of faces in its local space. The line
    // starts at height 0 and its direction has length one, so the distances along it are world
    // heights.
    if (s.box) {
        Vector3 o = s.inverse * (Vector3(x, 0.0f, z) - s.center);
        Vector3 d = s.inverse * Vec3::up;
        float lo = -Mathf::Infinity, hi = Mathf::Infinity;
        Vector3 exit(0.0f, 1.0f, 0.0f);
        for (int i = 0; i < 3; ++i) {
            // The line runs parallel to this pair of faces: it is either outside them all the way
            // or not limited by them.
            if (std::fabs(d[i]) < 1e-6f) {
                if (std::fabs(o[i]) > s.half[i]) return false;
                continue;
            }
            // For an upright box at height 5 with half height 1, o is -5 and d is 1, so the line
            // is inside from 4 to 6.
            float t0 = (-s.half[i] - o[i]) / d[i], t1 = (s.half[i] - o[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            lo = std::max(lo, t0);
            if (t1 < hi) {
                hi = t1;
                // The face through which the line leaves first is the top at this spot; its
                // outward normal is kept for the slope test.
                exit = Vector3(0.0f);
                exit[i] = d[i] > 0.0f ? 1.0f : -1.0f;
            }
        }
        if (lo > hi) return false;
        y0 = lo;
        y1 = hi;
        walkable = (s.rotation * exit).y >= walkableUp;
        return true;
    }
    const Vector3 ab = s.b - s.a;
    // Squared horizontal length of the axis. It is zero for spheres and upright capsules, which
    // must skip the division below.
    const float flat = ab.x * ab.x + ab.z * ab.z;
    const float r2 = s.radius * s.radius;
    bool any = false;
    float topUp = 0.0f;
    auto probe = [&](float u) {
        Vector3 c = s.a + ab * u;
        float dx = x - c.x, dz = z - c.z, d2 = dx * dx + dz * dz;
        if (d2 > r2) return;
        float h = std::sqrt(r2 - d2);
        if (!any || c.y - h < y0) y0 = c.y - h;
        if (!any || c.y + h > y1) {
            y1 = c.y + h;
            topUp = s.radius > 0.0f ? h / s.radius : 1.0f;
        }
        any = true;
    };
    for (int k = 0; k <= 16; ++k)
        probe(static_cast<float>(k) / 16.0f);
    // The axis point nearest the line seen from above is tried too, since a thin, long capsule can
    // cross the column between two of the 17 samples.
    if (flat > 1e-12f) probe(std::clamp(((x - s.a.x) * ab.x + (z - s.a.z) * ab.z) / flat, 0.0f, 1.0f));
    if (!any) return false;
    walkable = topUp >= walkableUp;
    return true;
}

// Fills the heightfield's columns inside a solid, from its bottom to its top.
bool FillSolid(rcContext& ctx, rcHeightfield& hf, const BakeInput::Solid& s, const BakeLayout& L) {
    // The cell range is cut to this tile's grid, border included. A solid wholly beside the grid
    // gives an empty range and adds nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((s.minX - hf.bmin[0]) / L.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((s.maxX - hf.bmin[0]) / L.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((s.minZ - hf.bmin[2]) / L.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((s.maxZ - hf.bmin[2]) / L.cs)));
    const unsigned char walkCode = BakeAreaCode(Navigation::kGroundArea);
    for (int iz = z0; iz <= z1; ++iz)
        for (int ix = x0; ix <= x1; ++ix) {
            const float cellX = hf.bmin[0] + static_cast<float>(ix) * L.cs;
            const float cellZ = hf.bmin[2] + static_cast<float>(iz) * L.cs;
            float y0 = 0, y1 = 0;
            bool walkable = false;
            // The cell's middle is tried first; after a miss, the point of the cell nearest the
            // solid's centre.
            if (!Column(s, cellX + 0.5f * L.cs, cellZ + 0.5f * L.cs, L.walkableUp, y0, y1, walkable) &&
                // A shape thinner than a cell still fills the cells it passes through.
                !Column(s, std::clamp(s.center.x, cellX, cellX + L.cs),
                        std::clamp(s.center.z, cellZ, cellZ + L.cs), L.walkableUp, y0, y1, walkable))
                continue;
            // Bottoms round down and tops up, so the voxels enclose the solid: with cells 0.25
            // high, a bottom at 0.6 gives floor(2.4) = 2.
            const int smin =
                std::clamp(static_cast<int>(std::floor((y0 - hf.bmin[1]) / L.ch)), 0, RC_SPAN_MAX_HEIGHT);
            // A top on a voxel boundary stays there instead of going one voxel up.
            const int smax = std::clamp(static_cast<int>(std::ceil((y1 - hf.bmin[1]) / L.ch - 1e-3f)),
                                        smin + 1, RC_SPAN_MAX_HEIGHT);
            // Recast merges this span with those it overlaps; tops within the climb of each other
            // share the higher area code. It fails when memory runs out, which ends the bake.
            if (!rcAddSpan(&ctx, hf, ix, iz, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), walkable ? walkCode : RC_NULL_AREA,
                           L.walkableClimb))
                return false;
        }
    return true;
}

// What one worker reuses from tile to tile.
struct Scratch {
    std::vector<int> tris;
    std::vector<unsigned char> codes;
};

// Frees a Recast object on whichever path BuildTile returns. Copying is deleted because two owners
// would free the same pointer twice; a null pointer from a failed allocation is fine for Recast's
// free functions.
template <class T, void (*Free)(T*)> struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

void FreeLayerSet(rcHeightfieldLayerSet* p) {
    rcFreeHeightfieldLayerSet(p);
}
void FreeCompact(rcCompactHeightfield* p) {
    rcFreeCompactHeightfield(p);
}
void FreeSolid(rcHeightfield* p) {
    rcFreeHeightField(p);
}

// The Detour tile of one compressed layer, built the way the tile cache rebuilds it after carving.
void BuildMeshTile(const BakeLayout& L, BuiltLayer& out) {
    dtTileCacheAlloc alloc;
    RunLengthCompressor comp;
    dtTileCacheLayer* layer = nullptr;
    if (dtStatusFailed(dtDecompressTileCacheLayer(&alloc, &comp, out.cacheData, out.cacheSize, &layer)))
        return;
    const int climb = static_cast<int>(L.agentClimb / L.ch);
    dtTileCacheContourSet* cset = dtAllocTileCacheContourSet(&alloc);
    dtTileCachePolyMesh* pmesh = dtAllocTileCachePolyMesh(&alloc);
    // Each step reads what the one before it produced, so the chain stops at the first failure. A
    // layer without polygons is no error: it keeps its compressed data and gets no Detour tile.
    if (cset && pmesh && dtStatusSucceed(dtBuildTileCacheRegions(&alloc, *layer, climb)) &&
        dtStatusSucceed(dtBuildTileCacheContours(&alloc, *layer, climb, L.maxError, *cset)) &&
        dtStatusSucceed(dtBuildTileCachePolyMesh(&alloc, *cset, *pmesh)) && pmesh->npolys > 0) {
        dtNavMeshCreateParams p;
        std::memset(&p, 0, sizeof(p));
        p.verts = pmesh->verts;
        p.vertCount = pmesh->nverts;
        p.polys = pmesh->polys;
        p.polyAreas = pmesh->areas;
        p.polyFlags = pmesh->flags;
        p.polyCount = pmesh->npolys;
        p.nvp = DT_VERTS_PER_POLYGON;
        // Detour takes these sizes in world units, unlike the voxel counts Recast is given.
        p.walkableHeight = L.agentHeight;
        p.walkableRadius = L.agentRadius;
        p.walkableClimb = L.agentClimb;
        p.tileX = layer->header->tx;
        p.tileY = layer->header->ty;
        p.tileLayer = layer->header->tlayer;
        p.cs = L.cs;
        p.ch = L.ch;
        p.buildBvTree = false;
        dtVcopy(p.bmin, layer->header->bmin);
        dtVcopy(p.bmax, layer->header->bmax);
        AreaFlags flags;
        // Must run before the tile is created, which copies areas and flags. With flags left at 0,
        // Detour's standard filter would reject the polygons.
        flags.process(&p, pmesh->areas, pmesh->flags);
        if (dtCreateNavMeshData(&p, &out.meshData, &out.meshSize)) out.polygons = p.polyCount;
    }
    // The working data is freed on success and failure alike; the created tile holds its own
    // copies, owned through out.meshData.
    dtFreeTileCachePolyMesh(&alloc, pmesh);
    dtFreeTileCacheContourSet(&alloc, cset);
    dtFreeTileCacheLayer(&alloc, layer);
}

// Voxelises one tile (with a border, so neighbouring tiles meet) and returns its layers.
bool BuildTile(const BakeInput& in, const BakeLayout& L, int tx, int tz, const TileJob& job, Scratch& scratch,
               std::vector<BuiltLayer>& out) {
    // An empty tile counts as built and has no layers.
    if (job.tris.empty() && job.solids.empty()) return true;
    rcContext ctx(false);
    const int size = L.tileSize + 2 * L.border;
    // The grid begins one border before the tile. With tiles 12 wide and a border of 1.5, tile 2
    // starts at 24 - 1.5 = 22.5 from the origin.
    float bmin[3] = {L.orig[0] + static_cast<float>(tx) * L.tileWorld - static_cast<float>(L.border) * L.cs,
                     in.bmin[1],
                     L.orig[2] + static_cast<float>(tz) * L.tileWorld - static_cast<float>(L.border) * L.cs};
    float bmax[3] = {bmin[0] + static_cast<float>(size) * L.cs, in.bmax[1] + L.agentHeight,
                     bmin[2] + static_cast<float>(size) * L.cs};
    Owned<rcHeightfield, FreeSolid> solid(rcAllocHeightfield());
    if (!solid.p || !rcCreateHeightfield(&ctx, *solid.p, size, size, bmin, bmax, L.cs, L.ch)) return false;
    for (int i : job.solids)
        if (!FillSolid(ctx, *solid.p, in.solids[static_cast<size_t>(i)], L)) return false;
    // Clearing keeps the capacity, so the worker's later tiles seldom allocate.
    scratch.tris.clear();
    scratch.codes.clear();
    for (int t : job.tris) {
        // Triangles are copied, but their indices still refer to the full vertex array, which is
        // therefore passed whole below.
        scratch.tris.insert(scratch.tris.end(), in.tris.begin() + t * 3, in.tris.begin() + t * 3 + 3);
        scratch.codes.push_back(in.triCodes[static_cast<size_t>(t)]);
    }
    if (!job.tris.empty() &&
        !rcRasterizeTriangles(&ctx, in.verts.data(), static_cast<int>(in.verts.size() / 3),
                              scratch.tris.data(), scratch.codes.data(),
                              static_cast<int>(scratch.codes.size()), *solid.p, L.walkableClimb))
        return false;
    // The filters run in Recast's usual order: low steps such as kerbs become walkable first, then
    // ledges and places without headroom are taken out, including any the first filter added.
    rcFilterLowHangingWalkableObstacles(&ctx, L.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, L.walkableHeight, L.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, L.walkableHeight, *solid.p);
    Owned<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, L.walkableHeight, L.walkableClimb, *solid.p, *chf.p))
        return false;
    // Pulls the surface back from walls and edges so the agent's centre can use all that is left.
    // Painting follows, so volume outlines are not widened by the radius.
    if (!rcErodeWalkableArea(&ctx, L.walkableRadius, *chf.p)) return false;
    for (const auto& v : in.volumes) {
        // Volumes beside this grid are skipped. Those that overlap repaint walkable cells only,
        // since Recast leaves null cells alone; a later volume overwrites an earlier one.
        if (v.maxX < bmin[0] || v.minX > bmax[0] || v.maxZ < bmin[2] || v.minZ > bmax[2]) continue;
        rcMarkConvexPolyArea(&ctx, v.footprint.data(), static_cast<int>(v.footprint.size() / 3), v.hmin,
                             v.hmax, v.code, *chf.p);
    }
    Owned<rcHeightfieldLayerSet, FreeLayerSet> lset(rcAllocHeightfieldLayerSet());
    // Surfaces lying above each other go into separate layers, because a tile cache layer holds
    // one height per cell. The border is cut off here.
    if (!lset.p || !rcBuildHeightfieldLayers(&ctx, *chf.p, L.border, L.walkableHeight, *lset.p)) return false;
    RunLengthCompressor comp;
    for (int i = 0; i < lset.p->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset.p->layers[i];
        dtTileCacheLayerHeader header;
        // Zeroed first so that fields and padding not set below have a fixed value in the stored
        // data.
        std::memset(&header, 0, sizeof(header));
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        BuiltLayer built;
        built.tx = tx;
        built.tz = tz;
        built.layer = i;
        if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons,
                                                 &built.cacheData, &built.cacheSize)))
            return false;
        // Needs the compressed data from the step above, as it decompresses that to build the
        // mesh.
        BuildMeshTile(L, built);
        // The copy shares its buffers with built, and from here whoever holds the list must free
        // them.
        out.push_back(built);
    }
    return true;
}

} // namespace

// Sorts shapes into per-tile jobs, builds the tiles on several threads and returns the layers in
// tile order, so the thread count does not change their order. The caller owns the cacheData and
// meshData buffers; after a failure the list is empty.
std::vector<BuiltLayer> BuildTiles(const BakeInput& in, const BakeLayout& L, int threads) {
    const int tileCount = L.tilesX * L.tilesZ;
    // Triangles by the tiles (with borders) their bounds touch.
    std::vector<TileJob> jobs(static_cast<size_t>(tileCount));
    // A tile's grid reaches one border into its neighbours, so shapes that close must be in its
    // job or the edges would not meet.
    const float reach = static_cast<float>(L.border) * L.cs;
    auto ForTiles = [&](float minX, float maxX, float minZ, float maxZ, auto&& add) {
        auto cell = [&](float v, float o, int n) {
            return std::clamp(static_cast<int>(std::floor((v - o) / L.tileWorld)), 0, n - 1);
        };
        // With tiles 12 wide and a reach of 1.5, a shape from 11 to 12 spans 9.5 to 13.5 and goes
        // to tiles 0 and 1.
        int x0 = cell(minX - reach, L.orig[0], L.tilesX), x1 = cell(maxX + reach, L.orig[0], L.tilesX);
        int z0 = cell(minZ - reach, L.orig[2], L.tilesZ), z1 = cell(maxZ + reach, L.orig[2], L.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                add(jobs[static_cast<size_t>(z * L.tilesX + x)]);
    };
    const int nt = static_cast<int>(in.tris.size() / 3);
    for (int t = 0; t < nt; ++t) {
        float minX = Mathf::Infinity, maxX = -Mathf::Infinity, minZ = Mathf::Infinity,
              maxZ = -Mathf::Infinity;
        for (int k = 0; k < 3; ++k) {
            const float* v = &in.verts[static_cast<size_t>(in.tris[static_cast<size_t>(t * 3 + k)]) * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        ForTiles(minX, maxX, minZ, maxZ, [&](TileJob& job) { job.tris.push_back(t); });
    }
    for (size_t i = 0; i < in.solids.size(); ++i) {
        const auto& sol = in.solids[i];
        ForTiles(sol.minX, sol.maxX, sol.minZ, sol.maxZ,
                 [&](TileJob& job) { job.solids.push_back(static_cast<int>(i)); });
    }

    // One slot per tile, sized before the threads start, lets workers store results without a
    // lock.
    std::vector<std::vector<BuiltLayer>> results(static_cast<size_t>(tileCount));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        Scratch scratch;
        // The atomic counter gives each tile to one worker, and a failure stops the others from
        // starting more. Tile 7 in a grid 5 wide is x = 2, z = 1, matching the job order.
        for (int i = next++; i < tileCount && !failed; i = next++) {
            try {
                if (!BuildTile(in, L, i % L.tilesX, i / L.tilesX, jobs[static_cast<size_t>(i)], scratch,
                               results[static_cast<size_t>(i)]))
                    failed = true;
            } catch (const std::bad_alloc&) {
                // An exception leaving a thread's function would end the program, so running out
                // of memory becomes a flag.
                failed = true;
            }
        }
    };
    // At least one worker and no more than there are tiles. The calling thread is one of them: 8
    // threads for 3 tiles give 3 workers, 2 of them new.
    const int workers = std::clamp(std::min(threads, tileCount), 1, 64);
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; ++i)
        pool.emplace_back(work);
    work();
    // Joined before the results are read, since the workers use this function's locals by
    // reference.
    for (auto& th : pool)
        th.join();

    std::vector<BuiltLayer> all;
    for (auto& r : results)
        for (auto& l : r)
            all.push_back(l);
    if (failed) {
        // Tiles that were finished before the failure still own their buffers, which came from
        // Detour's allocator and go back through dtFree.
        for (auto& l : all) {
            dtFree(l.cacheData);
            dtFree(l.meshData);
        }
        all.clear();
        Log::Error("Navigation bake: a tile could not be built (out of memory or bad geometry)");
    }
    return all;
}

} // namespace sky::nav
