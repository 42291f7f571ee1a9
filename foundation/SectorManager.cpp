/*
 * Tracks which grid sectors are active around a moving viewer and tells listeners what changed. A
 * throttle built in Awake and ticked from FixedUpdate runs UpdateSectors, which measures the
 * viewer's speed, shortens or lengthens its own period from it, and rebuilds the active block when
 * the viewer's sector changes. The queries convert between world positions, cell coordinates and
 * sector numbers, and read the same active list. That list is replaced only after the change
 * events, so a listener that queries it during a callback still sees the previous block.
 */
#include "foundation/SectorManager.h"

#include "platform/core/Log.h"
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

SceneInstance<SectorManager> SectorManager::instance;

namespace {
bool Contains(const std::vector<int>& v, int s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
// Entries of `a` that are not in `b`, in `a`'s order.
std::vector<int> Difference(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out;
    for (int s : a)
        if (!Contains(b, s)) out.push_back(s);
    return out;
}
} // namespace

SectorManager& SectorManager::Instance() {
    return instance.Require("SectorManager is not initialized");
}

bool SectorManager::HasInstance() {
    return instance.Get() != nullptr;
}

void SectorManager::Awake() {
    // A second manager stops here without a throttle, so its FixedUpdate does nothing and the
    // registered one alone drives the sectors.
    if (!instance.Register(this)) return;
    sectorUpdateProc = std::make_unique<SlowUpdateProc>([this] { UpdateSectors(); }, 1.0f);
    // Listeners read this first state themselves, so nobody is called.
    if (sky::SceneObject* viewer = Viewer()) {
        viewerSector = GetSector(viewer->transform().position(), viewer->name());
        // With the list filled here, the first throttled update announces nothing unless the
        // viewer has already changed sector.
        activeSectors = GetAroundSectors(viewerSector);
    }
}

void SectorManager::OnDestroy() {
    instance.Unregister(this);
}

void SectorManager::FixedUpdate() {
    if (sectorUpdateProc) sectorUpdateProc->ProceedOnFixedUpdate();
}

// Keeps following the object it first found until that object is destroyed, even if another camera
// becomes the main one meanwhile.
sky::SceneObject* SectorManager::Viewer() {
    if (sky::SceneObject* v = dynamicWorldCenter.Get(); v && !v->IsDestroying()) return v;
    sky::Camera* cam = sky::Camera::main();
    if (!cam) return nullptr;
    dynamicWorldCenter.Reset(cam->sceneObject());
    // A viewer taken afresh has not moved yet: no speed, no look-ahead block on its first update.
    dynamicWorldCenterOld = cam->transform().position();
    return cam->sceneObject();
}

// ---------------------------------------------------------------- queries

int SectorManager::GetSector(const sky::Vector3& position, const std::string& name) const {
    const sky::Vector3 c = transform().position();
    const float h = HalfExtent();
    const float lowX = c.x - h, lowZ = c.z - h;
    // A NaN passes every comparison below and would reach the float-to-int conversion.
    const bool finite = std::isfinite(position.x) && std::isfinite(position.z);
    if (!finite || position.x < lowX || position.x > c.x + h || position.z < lowZ || position.z > c.z + h) {
        sky::Log::Error(fmt::format("Out of sector net for Position: ({:.2f}, {:.2f}, {:.2f}) {}", position.x,
                                    position.y, position.z, name));
        return -1;
    }
    // Both offsets are non-negative after the check above, so truncation rounds down. With the
    // default 10 x 10 grid of size 100 centred on the origin, x = 120 and z = -30 give cells 6 and
    // 4, sector 46.
    const int ix = static_cast<int>((position.x - lowX) / SectorSize);
    const int iz = static_cast<int>((position.z - lowZ) / SectorSize);
    return SectorByCoords(ix, iz);
}

int SectorManager::SectorByCoords(int x, int z) const {
    // Each axis is checked on its own because cell 10 of row 0 would otherwise turn into sector
    // 10, the first cell of row 1.
    if (x < 0 || x >= SectorLineCount || z < 0 || z >= SectorLineCount) return -1;
    return x + z * SectorLineCount;
}

// Inverse of SectorByCoords for sectors inside the grid; it checks no range, so -1 yields x = -1
// and z = 0 and callers test the sector first.
void SectorManager::GetSectorCoords(int sector, int& x, int& z) const {
    x = sector % SectorLineCount;
    z = sector / SectorLineCount;
}

sky::Vector3 SectorManager::GetSectorCenter(int sector) const {
    int ix = 0, iz = 0;
    GetSectorCoords(sector, ix, iz);
    const sky::Vector3 c = transform().position();
    const float h = HalfExtent();
    // Half a cell is added to reach the middle: on the default grid at the origin, sector 46 gives
    // x = 150, z = -50, at the manager's own height.
    return {c.x - h + (static_cast<float>(ix) + 0.5f) * SectorSize, c.y,
            c.z - h + (static_cast<float>(iz) + 0.5f) * SectorSize};
}

std::vector<int> SectorManager::GetAroundSectors(int c) const {
    const int n = SectorLineCount;
    if (c < 0 || c > n * n - 1) return {};
    int x = 0, z = 0;
    GetSectorCoords(c, x, z);
    std::vector<int> out;
    out.reserve(9);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0) continue;
            // Neighbours past the border come back as -1 and are dropped, so corner sector 0
            // yields 10, 1, 11 and then 0.
            if (int s = SectorByCoords(x + dx, z + dz); s >= 0) out.push_back(s);
        }
    out.push_back(c);
    return out;
}

float SectorManager::DistanceInSectors(int sector1, int sector2) const {
    int x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    GetSectorCoords(sector1, x1, z1);
    GetSectorCoords(sector2, x2, z2);
    // Straight-line distance counted in cells, not world units: sectors 0 and 46 are hypot(6, 4),
    // about 7.2, apart.
    return std::hypot(static_cast<float>(x1 - x2), static_cast<float>(z1 - z2));
}

bool SectorManager::IsInActiveSector(const sky::Vector3& position) const {
    const int s = GetSector(position);
    return s == viewerSector || Contains(activeSectors, s);
}

std::vector<int> SectorManager::GetAllActiveSectors() const {
    std::vector<int> out;
    out.reserve(activeSectors.size() + 1);
    GetAllActiveSectorsNonAlloc(out);
    return out;
}

void SectorManager::GetAllActiveSectorsNonAlloc(std::vector<int>& listToFil) const {
    listToFil.insert(listToFil.end(), activeSectors.begin(), activeSectors.end());
    listToFil.push_back(viewerSector);
}

sky::Vector3 SectorManager::DynamicWorldCenter() {
    sky::SceneObject* viewer = Viewer();
    return viewer ? viewer->transform().position() : transform().position();
}

bool SectorManager::IsExtraSectors() const {
    return glm::length(dynamicCenterVelocity) > ExtraSectorsAtVelocity;
}

float SectorManager::DynamicSectorSize() const {
    return IsExtraSectors() ? SectorSize * 2.0f : SectorSize;
}

void SectorManager::AddOnActivateListener(SectorStatusChange onChange, const sky::Object* owner) {
    activateSectors.Add(owner, std::move(onChange));
}

void SectorManager::AddOnDeactivateListener(SectorStatusChange onChange, const sky::Object* owner) {
    deactivateSectors.Add(owner, std::move(onChange));
}

// ---------------------------------------------------------------- update

void SectorManager::UpdateSectors() {
    sky::SceneObject* viewer = Viewer();
    if (!viewer) {
        if (!warnedNoViewer) sky::Log::Warning("SectorManager: no main camera to follow");
        warnedNoViewer = true;
        return;
    }
    warnedNoViewer = false;

    const sky::Vector3 p = viewer->transform().position();
    const float t = sectorUpdateProc ? sectorUpdateProc->DeltaTime() : 0.0f;
    sky::Vector3 moved = p - dynamicWorldCenterOld;
    // Only horizontal travel counts, so falling or climbing neither shortens the period nor adds
    // the block ahead.
    moved.y = 0.0f;
    dynamicCenterVelocity = t > 0.0f ? moved / t : sky::Vector3(0.0f);
    if (glm::length(dynamicCenterVelocity) < VelocityEpsilon) dynamicCenterVelocity = sky::Vector3(0.0f);
    const float speed = glm::length(dynamicCenterVelocity);
    // Faster viewers are checked more often: with the defaults, standing still gives 2 seconds and
    // a speed of 20 gives 2 / (20 * 0.2 + 1) = 0.4.
    if (sectorUpdateProc)
        sectorUpdateProc->SetUpdateTime(SectorUpdateTime / (speed * SectorUpdateTimeSpeedFactor + 1.0f));

    const int s = GetSector(p, viewer->name());
    // An empty list forces a rebuild even in an unchanged sector, which is how the block returns
    // after a refresh.
    if (activeSectors.empty() || s != viewerSector) {
        std::vector<int> fresh = GetAroundSectors(s);
        if (speed > ExtraSectorsAtVelocity && s >= 0) {
            const sky::Vector3 u = speed > 0.00001f ? dynamicCenterVelocity / speed : sky::Vector3(0.0f);
            int x = 0, z = 0;
            GetSectorCoords(s, x, z);
            // An axis counts once it holds over 0.3 of the unit direction, so a diagonal heading
            // shifts both. Moving along +x from sector 46, the block around 47 adds 38, 48 and 58.
            if (std::abs(u.x) > 0.3f) x += u.x > 0 ? 1 : -1;
            if (std::abs(u.z) > 0.3f) z += u.z > 0 ? 1 : -1;
            if (int ahead = SectorByCoords(x, z); ahead >= 0)
                for (int a : GetAroundSectors(ahead))
                    if (!Contains(fresh, a)) fresh.push_back(a);
        }
        // Listeners get only the differences: a slow move from 46 to 47 activates 38, 48 and 58
        // and deactivates 35, 45 and 55.
        const std::vector<int> activated = Difference(fresh, activeSectors);
        const std::vector<int> deactivated = Difference(activeSectors, fresh);
        if (!refreshSectors) activateSectors.Invoke(activated);
        deactivateSectors.Invoke(deactivated);
        if (IsDebug) {
            debugActiveSectors = activated;
            debugDeactiveSectors = deactivated;
        }
        activeSectors = std::move(fresh);
        viewerSector = s;
    }

    if (refreshSectors) {
        // Cleared before the listeners run, so a refresh requested from inside a callback is kept
        // for the next update.
        refreshSectors = false;
        const std::vector<int> all = activeSectors;
        deactivateSectors.Invoke(all);
        if (IsDebug) debugDeactiveSectors = all;
        activeSectors.clear();
    }
    dynamicWorldCenterOld = p;
}
