/*
 * Turns the car and pedestrian road maps into what traffic needs: points grouped by sector, the
 * ends of a lane, the next segment of a route and a pedestrian mix for each sector with sidewalk
 * points. Awake registers the manager and schedules DeferredInit, which indexes the maps before it
 * builds the mixes, since InitDistribution reads the sidewalk index. The lane and route methods
 * work from the map passed in and don't need the indexes, while the pedestrian search by sector
 * finds nothing until they are filled.
 */
#include "city/TrafficManager.h"

#include "city/BaseNPC.h"
#include "city/CivilianWeightObject.h"
#include "city/Node.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "foundation/TemplatePrototype.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace {

const sky::Vector3 Up = sky::Vec3::up;

// Cross(v, up) with up = +Y.
sky::Vector3 CrossUp(const sky::Vector3& v) {
    // Height is dropped, so the result is level, and shorter than v when v slopes. For v = (0, 0,
    // 1) it is (-1, 0, 0).
    return {-v.z, 0.0f, v.x};
}

const RoadMapLink* LinkTo(const RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to) {
    // Points are matched by address, so both must be elements of this map, not copies.
    for (const RoadMapLink& l : from.links)
        if (&map.Target(l) == &to) return &l;
    return nullptr;
}

const RoadMapPoint* Closest(const RoadMap* map, const sky::Vector3& position) {
    if (!map) return nullptr;
    const RoadMapPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < map->Count(); ++i) {
        const RoadMapPoint& p = map->Item(i);
        // Squared distances order the points just as real ones would, without a square root. On a
        // tie the earlier point wins.
        const float d = sky::Vec3::SqrMagnitude(p.Point - position);
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    }
    return best;
}

} // namespace

SceneInstance<TrafficManager> TrafficManager::instance;

TrafficManager& TrafficManager::Instance() {
    return instance.Require("TrafficManager is not initialized");
}

TrafficManager* TrafficManager::Find() {
    return instance.Get();
}

void TrafficManager::ChangeTrafficDensity(float value) {
    // The cast drops the fraction: 7.9 gives a limit of 7 for both.
    MaxCountVehicles = MaxCountPedestrians = static_cast<int>(value);
}

void TrafficManager::TakePedestrianSlot(BaseNPC* npc) {
    // The slot is counted even when npc is null; the list and the pool event need a real one. The
    // event trims the list and leaves this count alone.
    ++currentPedestrianCount;
    if (!npc) return;
    spawnedNpcs.emplace_back(npc);
    if (!PoolManager::HasInstance()) return;
    // The event can fire after this manager is gone, so it holds a Ref and tests it instead of
    // capturing a bare this.
    sky::Ref<TrafficManager> self = this;
    sky::Ref<BaseNPC> listed = npc;
    PoolManager::Instance().AddBeforeReturnEvent(
        npc, PoolEventProcessor::PoolEvent([self, listed](sky::SceneObject*) {
            if (TrafficManager* traffic = self.Get()) std::erase(traffic->spawnedNpcs, listed);
        }));
}

void TrafficManager::TrafficVehicleOutOfRange(DrivableVehicle* vehicle, TrafficDriver*) {
    if (vehicle && PoolManager::HasInstance()) PoolManager::Instance().ReturnToPool(vehicle);
}

void TrafficManager::Awake() {
    instance.Register(this);
    Invoke("DeferredInit", DeferredInitDelay, [this] { DeferredInit(); });
}

void TrafficManager::OnDestroy() {
    instance.Unregister(this);
}

void TrafficManager::DeferredInit() {
    instance.Register(this);
    // A missing map is logged and leaves its index empty; the rest of the setup goes on.
    if (m_RoadMapCars)
        AddPoints(sectorToRoadPoints, *m_RoadMapCars);
    else
        sky::Log::Error("Missing SerializedMapForVehicle");
    if (m_RoadMapPedestrian)
        AddPoints(sectorToSidewalkPoints, *m_RoadMapPedestrian);
    else
        sky::Log::Error("Missing SerializedMapForPedestrian");
    civilianWeightObjects.clear();
    if (sky::SceneObject* markers = CiviliansWeightPoints.Get())
        for (CivilianWeightObject* marker : markers->GetComponentsInChildren<CivilianWeightObject>())
            civilianWeightObjects.emplace_back(marker);
    InitDistribution();
    awaked = true;
}

// ---------------------------------------------------------------- lanes

void TrafficManager::AddPoints(SectorPoints& index, const RoadMap& map) const {
    const SectorManager& sectors = SectorManager::Instance();
    for (int i = 0; i < map.Count(); ++i) {
        const RoadMapPoint& p = map.Item(i);
        // The index keeps pointers into the map, so the map must outlive it and its points must
        // not move.
        index[sectors.GetSector(p.Point)].push_back(&p);
    }
}

sky::Vector3 TrafficManager::CrossRoadShift(const RoadMapPoint& atPoint, const sky::Vector3& lineDirection,
                                            float shiftValue) {
    // Three or more links make a crossroad, where lanes stop short to leave the crossing free,
    // further back the more lanes the point has: a shiftValue of 5 with LineCount 2 gives 10.
    // Bends and dead ends get no shift.
    if (atPoint.links.size() < 3) return sky::Vec3::zero;
    return lineDirection * shiftValue * static_cast<float>(atPoint.LineCount);
}

sky::Vector3 TrafficManager::LineNormal(const RoadMap& map, const RoadMapPoint& normalPoint,
                                        const RoadMapPoint& oppositePoint, float& turnRadius) {
    // Runs from the opposite point into normalPoint, so the normal flips when the two are swapped.
    // LaneSegment makes up for that with its signs.
    const sky::Vector3 a = sky::Vec3::Normalized(normalPoint.Point - oppositePoint.Point);
    if (normalPoint.links.size() == 2) {
        const RoadMapPoint* u = &map.Target(normalPoint.links[0]);
        if (u == &oppositePoint) u = &map.Target(normalPoint.links[1]);
        // Both directions are unit vectors, so a + b halves the angle of the bend. The segments on
        // either side then offset along the same line, and their lanes meet.
        const sky::Vector3 b = sky::Vec3::Normalized(u->Point - normalPoint.Point);
        // The length of a - b is 0 on a straight road and about 1.41 at a right angle, where the
        // offset along the diagonal must grow by that much to keep the lane's width. Turns up to
        // 60 degrees stay at 1.
        turnRadius = std::max(sky::Vec3::Magnitude(a - b), 1.0f);
        return CrossUp(sky::Vec3::Normalized(a + b));
    }
    turnRadius = 1.0f;
    return CrossUp(a);
}

float TrafficManager::CalculateSpacerLineWidth(const RoadMap& map, const RoadMapPoint& first,
                                               const RoadMapPoint& second) {
    const RoadMapLink* there = LinkTo(map, first, second);
    const RoadMapLink* back = LinkTo(map, second, first);
    // The average is the same whichever way the segment is given, so both directions keep an equal
    // distance from the middle.
    if (there && back) return (there->SpacerLineWidth + back->SpacerLineWidth) * 0.5f;
    if (there) return there->SpacerLineWidth;
    if (back) return back->SpacerLineWidth;
    return 0.0f;
}

void TrafficManager::LaneSegment(const RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to,
                                 int line, float pullBack, float laneWidth, float lift,
                                 sky::Vector3& startLine, sky::Vector3& endLine) const {
    const sky::Vector3 d = sky::Vec3::Normalized(to.Point - from.Point);
    const sky::Vector3 shiftTo = CrossRoadShift(to, d, pullBack);
    const sky::Vector3 shiftFrom = CrossRoadShift(from, d, pullBack);
    float rTo = 1.0f, rFrom = 1.0f;
    const sky::Vector3 nTo = LineNormal(map, to, from, rTo);
    const sky::Vector3 nFrom = LineNormal(map, from, to, rFrom);
    const float s = CalculateSpacerLineWidth(map, from, to);
    const float o = static_cast<float>(line) - 0.5f;
    // nTo comes from the direction of travel and nFrom from its reverse, so subtracting one and
    // adding the other puts both ends on the same side. Heading along +Z, both move toward +X;
    // with from and to swapped, they move toward -X, which keeps opposing traffic apart.
    endLine = to.Point - shiftTo - (nTo * s + nTo * laneWidth * o * rTo) + Up * lift;
    startLine = from.Point + shiftFrom + nFrom * s + nFrom * laneWidth * o * rFrom + Up * lift;
}

void TrafficManager::CalcTargetPoint(const RoadMap& map, const RoadMapPoint& from, const RoadMapPoint& to,
                                     int line, sky::Vector3& startLine, sky::Vector3& endLine) const {
    LaneSegment(map, from, to, line, RoadLineSize + OffsetFromCrossRoadPoint, RoadLineSize, LinePointUpShift,
                startLine, endLine);
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadMap& map, const RoadMapPoint& from,
                                             const RoadMapPoint& to, int line, sky::Vector3& startLine,
                                             sky::Vector3& endLine) const {
    LaneSegment(map, from, to, line, SideWalkLineSize, SideWalkLineSize, 0.0f, startLine, endLine);
}

void TrafficManager::GetNextRoute(const RoadMap& map, const RoadMapPoint*& from, const RoadMapPoint*& to,
                                  int& line) const {
    // Without a way on, from, to and line keep their values.
    if (!to || to->links.empty()) return;
    const int count = static_cast<int>(to->links.size());
    int pick = sky::Random::Range(0, count);
    const RoadMapPoint* candidate = &map.Target(to->links[static_cast<size_t>(pick)]);
    // Avoids turning back by taking the following link, wrapping at the end: with 3 links and a
    // pick of 2 that leads back, link 0 is used. At a dead end (1 + 0) % 1 is 0 again, so the
    // route does turn back.
    if (candidate == from) {
        pick = (pick + 1) % count;
        candidate = &map.Target(to->links[static_cast<size_t>(pick)]);
    }
    from = to;
    to = candidate;
    if (from->LineCount < to->LineCount || from->links.size() != 2)
        line = sky::Random::Range(1, to->LineCount + 1);
    else
        line = std::min(line, to->LineCount);
}

// The choice is purely random: no distance is weighed, and the point a walker came from may be
// picked again.
const RoadMapPoint* TrafficManager::BestDestinationPoint(const RoadMap& map, const RoadMapPoint& point) {
    if (point.links.empty()) return nullptr;
    const int pick = sky::Random::Range(0, static_cast<int>(point.links.size()));
    return &map.Target(point.links[static_cast<size_t>(pick)]);
}

const RoadMapPoint* TrafficManager::FindClosestRoadPointFullSearch(const sky::Vector3& position) const {
    return Closest(m_RoadMapCars.get(), position);
}

const RoadMapPoint* TrafficManager::FindClosestPedestrianPointFullSearch(const sky::Vector3& position) const {
    return Closest(m_RoadMapPedestrian.get(), position);
}

const RoadMapPoint* TrafficManager::FindClosestPedestrianPoint(const sky::Vector3& position) const {
    // Looks just in the sector holding the position, so a nearer point across the border isn't
    // considered, and null can come back though the map has points. The full search has no such
    // limit but walks the whole map.
    auto it = sectorToSidewalkPoints.find(SectorManager::Instance().GetSector(position));
    if (it == sectorToSidewalkPoints.end()) return nullptr;
    const RoadMapPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const RoadMapPoint* p : it->second) {
        const float d = sky::Vec3::SqrMagnitude(p->Point - position);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

void TrafficManager::ProblemFixer() {
    for (Node* node : sceneObject()->GetComponentsInChildren<Node>(true))
        for (const sky::Ref<Node>& old : node->Links)
            node->NodeLinks.push_back({old, 0.0f});
}

// ---------------------------------------------------------------- pedestrian mix

void TrafficManager::InitDistribution() {
    const SectorManager& sectors = SectorManager::Instance();
    auto hasSidewalk = [this](int sector) {
        auto it = sectorToSidewalkPoints.find(sector);
        return it != sectorToSidewalkPoints.end() && !it->second.empty();
    };

    // Near the markers: a later marker weighs as much as all earlier ones merged.
    struct Marker {
        std::shared_ptr<PrefabDistribution> distribution;
        int sector;
    };
    std::vector<Marker> markers;
    for (const auto& ref : civilianWeightObjects) {
        CivilianWeightObject* marker = ref.Get();
        // A marker that is gone or has no distribution is left out of both passes, so it doesn't
        // count among the three nearest either.
        if (!marker || !marker->Distribution) continue;
        for (const auto& chance : marker->Distribution->Chances) {
            if (!TemplateComponent<BaseNPC>(chance.Prefab))
                sky::Log::Error(fmt::format("Civilian weight object '{0}': prefab '{1}' has no BaseNPC",
                                            marker->name(), chance.Prefab));
            else
                PoolManager::Instance().InitPoolingPrefab(chance.Prefab, 2);
        }
        const int markerSector = sectors.GetSector(marker->transform().position(), marker->name());
        markers.push_back({marker->Distribution, markerSector});
        for (int s : sectors.GetAroundSectors(markerSector)) {
            if (!hasSidewalk(s)) continue;
            auto it = sectorToPedestrianDestribution.find(s);
            // Merged pair by pair: with markers A, B and C in turn, C ends with half the weight
            // and A and B with a quarter each. The first marker's distribution is shared with the
            // sector, not copied, so an edit in place would reach the marker too.
            if (it != sectorToPedestrianDestribution.end())
                it->second =
                    PrefabDistribution::AverageDistribution({it->second.get(), marker->Distribution.get()});
            else
                sectorToPedestrianDestribution.emplace(s, marker->Distribution);
        }
    }

    // Far from them: the inverse-distance blend of the three nearest (and any tied with the third).
    std::vector<float> sorted;
    // These hold bare pointers, kept alive by the shared pointers in markers.
    PrefabDistribution::Distances all, nearest;
    for (const auto& [sector, points] : sectorToSidewalkPoints) {
        // Covered by the first pass, whose nearby markers take precedence over the blend.
        if (sectorToPedestrianDestribution.contains(sector)) continue;
        all.clear();
        sorted.clear();
        for (const Marker& m : markers) {
            const float d = sectors.DistanceInSectors(sector, m.sector);
            all.emplace_back(m.distribution.get(), d);
            sorted.push_back(d);
        }
        float maxDistance = std::numeric_limits<float>::infinity();
        // With one or two markers the limit stays infinite and all of them count. Otherwise the
        // third smallest distance is the limit: for 1, 2, 4, 4 and 7 it is 4, which lets four
        // markers in.
        if (sorted.size() > 2) {
            std::sort(sorted.begin(), sorted.end());
            maxDistance = sorted[2];
        }
        nearest.clear();
        for (const auto& entry : all)
            if (entry.second <= maxDistance) nearest.push_back(entry);
        auto mix = PrefabDistribution::AverageDistanceDistribution(nearest);
        // Has to come before the emplace, which moves mix away.
        if (DebugShowLines) sky::Log::Info(fmt::format("Sector #{0}\n{1}", sector, mix->GetStatusForLog()));
        sectorToPedestrianDestribution.emplace(sector, std::move(mix));
    }
}
