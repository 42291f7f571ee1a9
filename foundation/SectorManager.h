#pragma once
// A fixed square grid of sectors over the horizontal plane, centred on the manager. The block of sectors
// around the viewer (the main camera), and a block ahead of it when it moves fast, is active; listeners
// hear which sectors became active or inactive, and spawners poll the queries.

#include "foundation/SceneInstance.h"
#include "foundation/SlowUpdateProc.h"
#include "platform/core/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SectorManager : public sky::Component {
public:
    using SectorStatusChange = std::function<void(const std::vector<int>&)>;

    static constexpr float VelocityEpsilon = 0.1f;
    static constexpr float ExtraSectorsAtVelocity = 15.0f;

    float SectorSize = 100.0f;
    int SectorLineCount = 10;
    float SectorUpdateTime = 2.0f;
    float SectorUpdateTimeSpeedFactor = 0.2f;
    bool IsDebug = false;

    // Throws "SectorManager is not initialized" when no live manager is registered.
    static SectorManager& Instance();
    static bool HasInstance();

    // -1 outside the grid (logged, with `name` in the line) or exactly on its high edge (not logged).
    int GetSector(const sky::Vector3& position, const std::string& name = "") const;
    int SectorByCoords(int x, int z) const;
    void GetSectorCoords(int sector, int& x, int& z) const;
    sky::Vector3 GetSectorCenter(int sector) const;
    // The 3 x 3 block around a sector clipped to the grid, the centre last; empty outside the grid.
    std::vector<int> GetAroundSectors(int centerSector) const;
    float DistanceInSectors(int sector1, int sector2) const;
    bool IsInActiveSector(const sky::Vector3& position) const;
    std::vector<int> GetAllActiveSectors() const;
    // Appends without emptying the list first.
    void GetAllActiveSectorsNonAlloc(std::vector<int>& listToFil) const;
    sky::Vector3 DynamicWorldCenter();
    float DynamicSectorSize() const;
    bool IsExtraSectors() const;
    float SectorCount() const { return static_cast<float>(SectorLineCount * SectorLineCount); }

    void AddOnActivateListener(SectorStatusChange onChange, const sky::Object* owner = nullptr);
    void AddOnDeactivateListener(SectorStatusChange onChange, const sky::Object* owner = nullptr);
    // The next update deactivates every active sector; the one after rebuilds the block around the viewer.
    void PlayerDieEvent() { refreshSectors = true; }

    int ViewerSector() const { return viewerSector; }
    const std::vector<int>& ActiveSectors() const { return activeSectors; }
    const sky::Vector3& DynamicCenterVelocity() const { return dynamicCenterVelocity; }
    const std::vector<int>& DebugActiveSectors() const { return debugActiveSectors; }
    const std::vector<int>& DebugDeactiveSectors() const { return debugDeactiveSectors; }
    // The current period of the throttled update.
    float UpdatePeriod() const { return sectorUpdateProc ? sectorUpdateProc->UpdateTime() : 0.0f; }

    // Runs one sector update at once (also what the throttle calls).
    void UpdateSectors();

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    sky::SceneObject* Viewer();
    float HalfExtent() const { return SectorSize * static_cast<float>(SectorLineCount) * 0.5f; }

    static SceneInstance<SectorManager> instance;

    sky::Event<const std::vector<int>&> activateSectors;
    sky::Event<const std::vector<int>&> deactivateSectors;
    std::unique_ptr<SlowUpdateProc> sectorUpdateProc;
    sky::Ref<sky::SceneObject> dynamicWorldCenter;
    int viewerSector = -1;
    std::vector<int> activeSectors;
    std::vector<int> debugActiveSectors;
    std::vector<int> debugDeactiveSectors;
    sky::Vector3 dynamicCenterVelocity{0.0f};
    sky::Vector3 dynamicWorldCenterOld{0.0f};
    bool refreshSectors = false;
    bool warnedNoViewer = false;
};
