// Closest-point queries over the city's baked lane maps: the full searches over a whole map (the
// mini-map's way-point) against the search inside one sector (pedestrian start-up), from positions spread
// over the city.

#include "city/TrafficManager.h"
#include "content/city/CityBuilder.h"
#include "foundation/SectorManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The engine is the first member, so it exists before the components are created in it and is
// destroyed last. No scene is loaded and no frame runs; the constructor assigns the maps and files
// their points by sector itself.
struct LaneScene {
    sky::Engine engine;
    TrafficManager* traffic = nullptr;
    std::vector<sky::Vector3> probes;

    LaneScene() {
        sky::SceneObject::Create("SectorManager")->AddComponent<SectorManager>();
        traffic = sky::SceneObject::Create("TrafficManager")->AddComponent<TrafficManager>();
        traffic->m_RoadMapCars = content::CityRoadMap(false);
        traffic->m_RoadMapPedestrian = content::CityRoadMap(true);
        if (traffic->m_RoadMapCars) traffic->AddPoints(traffic->sectorToRoadPoints, *traffic->m_RoadMapCars);
        if (traffic->m_RoadMapPedestrian)
            traffic->AddPoints(traffic->sectorToSidewalkPoints, *traffic->m_RoadMapPedestrian);
        // Seeded right before the draws, so that every benchmark here queries the same 256
        // positions and the results can be compared.
        sky::Random::InitState(5);
        for (int i = 0; i < 256; ++i)
            probes.emplace_back(sky::Random::Range(-499.0f, 499.0f), 0.0f,
                                sky::Random::Range(-499.0f, 499.0f));
    }
    // SkipWithError only marks the run as failed, so the caller has to return when this is false;
    // the queries must not run without both maps.
    bool Ready(benchmark::State& state) const {
        if (traffic->m_RoadMapCars && traffic->m_RoadMapPedestrian) return true;
        state.SkipWithError("the city's road maps are not baked");
        return false;
    }
};

// Shared body of the three benchmarks. The query is a template argument, so which method to call
// is settled at compile time.
template <const RoadMapPoint* (TrafficManager::*Query)(const sky::Vector3&) const>
void ClosestPoint(benchmark::State& state) {
    LaneScene scene;
    if (!scene.Ready(state)) return;
    size_t i = 0;
    for (auto _ : state) {
        // Keeps the compiler from dropping a query whose result is otherwise unused.
        benchmark::DoNotOptimize((scene.traffic->*Query)(scene.probes[i]));
        // Walks through the probes in a ring, from 255 back to 0, so that no single position
        // decides the average.
        i = (i + 1) % scene.probes.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ClosestRoadPointWholeMap(benchmark::State& state) {
    ClosestPoint<&TrafficManager::FindClosestRoadPointFullSearch>(state);
}
BENCHMARK(BM_ClosestRoadPointWholeMap);

void BM_ClosestSidewalkPointWholeMap(benchmark::State& state) {
    ClosestPoint<&TrafficManager::FindClosestPedestrianPointFullSearch>(state);
}
BENCHMARK(BM_ClosestSidewalkPointWholeMap);

void BM_ClosestSidewalkPointInSector(benchmark::State& state) {
    ClosestPoint<&TrafficManager::FindClosestPedestrianPoint>(state);
}
BENCHMARK(BM_ClosestSidewalkPointInSector);

} // namespace
