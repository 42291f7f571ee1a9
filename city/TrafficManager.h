#pragma once
// The scene's traffic spawner and the lane queries over the city's two road maps (roads and sidewalks):
// the points filed by sector, the start and end of a lane segment, the next segment of a traveller, the
// closest point; and the pedestrian mix of each sector, blended from the weight markers.

#include "city/PrefabDistribution.h"
#include "city/RoadMap.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class BaseNPC;
class CivilianWeightObject;
class DrivableVehicle;
class TrafficDriver;
class VehicleDriversWeight;

class TrafficManager : public sky::Component {
public:
    // Sector index -> the points of a map in that sector, in map order.
    using SectorPoints = std::map<int, std::vector<const RoadMapPoint*>>;

    // Seconds after creation until the maps are indexed and the pedestrian mixes are built.
    static constexpr float DeferredInitDelay = 10.0f;
    static constexpr float LinePointUpShift = 0.5f;
    static inline float NodesMaxDistance = 50.0f; // longest segment the baker leaves whole

    int MaxCountVehicles = 5;
    int MaxCountPedestrians = 5;

    // Lanes.
    float RoadLineSize = 3.0f;
    float SideWalkLineSize = 0.3f;         // also the sidewalk's pull-back at a crossroad
    float OffsetFromCrossRoadPoint = 0.0f; // extra pull-back of road lanes at a crossroad, per lane
    std::shared_ptr<const RoadMap> m_RoadMapCars;
    std::shared_ptr<const RoadMap> m_RoadMapPedestrian;
    SectorPoints sectorToRoadPoints;
    SectorPoints sectorToSidewalkPoints;
    bool DebugShowLines = false; // logs each far sector's pedestrian mix

    // Population.
    sky::Ref<sky::SceneObject> CiviliansWeightPoints;
    std::vector<sky::Ref<CivilianWeightObject>> civilianWeightObjects;
    std::map<int, std::shared_ptr<PrefabDistribution>> sectorToPedestrianDestribution;
    sky::Ref<::VehicleDriversWeight> VehicleDriversWeight;

    // The registered spawner; throws std::runtime_error "TrafficManager is not initialized" when none is.
    static TrafficManager& Instance();
    // The registered spawner, or null: for callers that go on without one.
    static TrafficManager* Find();

    // True once the deferred set-up has run.
    bool Awaked() const { return awaked; }

    // Both budgets become the integer part of `value`.
    void ChangeTrafficDensity(float value);

    // Files every point of `map` under the sector of its position (-1 outside the grid), in map order.
    void AddPoints(SectorPoints& index, const RoadMap& map) const;

    // The road lane `line` (1 nearest the centre) of the segment from -> to: pulled back from crossroads,
    // stretched at bends, lifted above the map points. The points must be the map's own.
    void CalcTargetPoint(const RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to, int line,
                         sky::Vector3& startLine, sky::Vector3& endLine) const;
    // The same for a sidewalk lane, at ground height.
    void CalcTargetSidewalkPoint(const RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to,
                                 int line, sky::Vector3& startLine, sky::Vector3& endLine) const;
    // Moves a traveller on to the next segment: forward through a two-link point, back from a dead end,
    // never straight back at a crossroad; picks its lane there. A `to` without links leaves all as it is.
    void GetNextRoute(const RoadMap& map, const RoadMapPoint*& from, const RoadMapPoint*& to,
                      int& line) const;
    // A neighbour of `point`, uniformly at random; null for a point without links.
    static const RoadMapPoint* BestDestinationPoint(const RoadMap& map, const RoadMapPoint& point);

    // Nearest point of the whole vehicle or pedestrian map; null when the map is unset or empty.
    const RoadMapPoint* FindClosestRoadPointFullSearch(const sky::Vector3& position) const;
    const RoadMapPoint* FindClosestPedestrianPointFullSearch(const sky::Vector3& position) const;
    // Nearest sidewalk point of the position's own sector; null when that sector has none.
    const RoadMapPoint* FindClosestPedestrianPoint(const sky::Vector3& position) const;

    // Pull-back at a crossroad (3 links or more): along the lane, `shiftValue` per lane of the point.
    static sky::Vector3 CrossRoadShift(const RoadMapPoint& atPoint, const sky::Vector3& lineDirection,
                                       float shiftValue);
    // Horizontal normal at `normalPoint` of the segment from `oppositePoint`; at a two-link bend the normal
    // of the bisector, with `turnRadius` the factor that keeps the lanes their width through the bend.
    static sky::Vector3 LineNormal(const RoadMap& map, const RoadMapPoint& normalPoint,
                                   const RoadMapPoint& oppositePoint, float& turnRadius);
    // Mean spacer of the two directions between the points (the one that exists, or 0).
    static float CalculateSpacerLineWidth(const RoadMap& map, const RoadMapPoint& first,
                                          const RoadMapPoint& second);

    // People of the spawner's budget that it did not place itself (drivers who left their cars): the
    // count goes up, and a present NPC is listed until it goes back to the pool.
    void TakePedestrianSlot(BaseNPC* npc);
    void FreePedestrianSlot() { --currentPedestrianCount; }
    int CurrentPedestrianCount() const { return currentPedestrianCount; }
    const std::vector<sky::Ref<BaseNPC>>& SpawnedNpcs() const { return spawnedNpcs; }
    // A traffic car gone out of range goes back to the pool.
    virtual void TrafficVehicleOutOfRange(DrivableVehicle* vehicle, TrafficDriver* driver);

    // Gives every node under this object one link (spacer 0) per entry of its older link list.
    void ProblemFixer();

    // Builds each sidewalk sector's pedestrian mix from the markers (after the maps are indexed).
    void InitDistribution();

    void Awake() override;
    void OnDestroy() override;

private:
    void DeferredInit();
    void LaneSegment(const RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to, int line,
                     float pullBack, float laneWidth, float lift, sky::Vector3& startLine,
                     sky::Vector3& endLine) const;

    static SceneInstance<TrafficManager> instance;
    bool awaked = false;
    int currentPedestrianCount = 0;
    std::vector<sky::Ref<BaseNPC>> spawnedNpcs;
};
