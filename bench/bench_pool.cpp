// Pool take + return against making and destroying the same object (each alone, and as a ratio of
// alternating rounds), and a sector update as the viewer crosses the whole grid with a stash filing city
// objects in every sector.

#include "bench/Rounds.h"
#include "foundation/CityObject.h"
#include "foundation/IInitable.h"
#include "foundation/PoolManager.h"
#include "foundation/SectorManager.h"
#include "foundation/StashManager.h"
#include "platform/core/Engine.h"
#include "platform/graphics/Camera.h"

#include <benchmark/benchmark.h>

namespace {

struct Part : sky::Component {
    int hits = 0;
};
struct Resettable : sky::Component, IInitable {
    int uses = 0;
    void Init() override { ++uses; }
    void DeInit() override {}
};

// A small spawned thing: a root with a pooled component and two parts under it.
const char* RegisterCrate() {
    static const char* name = "Bench.Crate";
    sky::Engine::RegisterTemplate(name, [](sky::SceneObject& o) {
        o.AddComponent<Resettable>();
        o.AddComponent<Part>();
        sky::SceneObject::Create("Lid", &o)->AddComponent<Part>();
        sky::SceneObject::Create("Body", &o)->AddComponent<Part>();
    });
    return name;
}

void BM_PoolTakeAndReturn(benchmark::State& state) {
    const char* crate = RegisterCrate();
    sky::Engine engine;
    PoolManager* pool = sky::SceneObject::Create("Pool")->AddComponent<PoolManager>();
    pool->ReturnToPool(pool->GetFromPool(crate));
    for (auto _ : state) {
        sky::SceneObject* o = pool->GetFromPool(crate, {1, 0, 1}, sky::Quat::Identity());
        benchmark::DoNotOptimize(o);
        pool->ReturnToPool(o);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    const char* crate = RegisterCrate();
    sky::Engine engine;
    for (auto _ : state) {
        sky::SceneObject* o = engine.Instantiate(crate, {1, 0, 1});
        benchmark::DoNotOptimize(o);
        engine.Destroy(o);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateAndDestroy);

// "ratio": how many times cheaper a take and return is than making and destroying the same object; the
// two sides run in alternating rounds in one engine and the median round counts.
void BM_PoolAgainstInstantiate(benchmark::State& state) {
    const char* crate = RegisterCrate();
    sky::Engine engine;
    PoolManager* pool = sky::SceneObject::Create("Pool")->AddComponent<PoolManager>();
    pool->ReturnToPool(pool->GetFromPool(crate));
    constexpr int kBatch = 20000;
    auto poolBatch = [&] {
        return bench::Seconds([&] {
            for (int i = 0; i < kBatch; ++i) {
                sky::SceneObject* o = pool->GetFromPool(crate, {1, 0, 1}, sky::Quat::Identity());
                benchmark::DoNotOptimize(o);
                pool->ReturnToPool(o);
            }
        });
    };
    auto instantiateBatch = [&] {
        return bench::Seconds([&] {
            for (int i = 0; i < kBatch; ++i) {
                sky::SceneObject* o = engine.Instantiate(crate, {1, 0, 1});
                benchmark::DoNotOptimize(o);
                engine.Destroy(o);
            }
        });
    };
    bench::RoundsResult result;
    for (auto _ : state)
        result = bench::AlternatingRounds(static_cast<int>(state.range(0)), poolBatch, instantiateBatch);
    state.counters["ratio"] = result.ratio;
    state.counters["pool_ns"] = result.secondsA / kBatch * 1e9;
    state.counters["instantiate_ns"] = result.secondsB / kBatch * 1e9;
}
BENCHMARK(BM_PoolAgainstInstantiate)->Arg(21)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SectorUpdateAcrossTheGrid(benchmark::State& state) {
    sky::Engine engine;
    sky::SceneObject* viewer = sky::SceneObject::Create("Main Camera");
    viewer->SetTag("MainCamera");
    viewer->AddComponent<sky::Camera>();
    SectorManager* sectors = sky::SceneObject::Create("Sectors")->AddComponent<SectorManager>();
    sky::SceneObject* city = sky::SceneObject::Create("City");
    const int perSector = static_cast<int>(state.range(0));
    for (int s = 0; s < 100; ++s)
        for (int i = 0; i < perSector; ++i) {
            sky::SceneObject* o = sky::SceneObject::Create("Block", city);
            o->transform().SetPosition(sectors->GetSectorCenter(s) + sky::Vector3(i, 0, i));
            o->AddComponent<CityObject>();
        }
    StashManager* stash = sky::SceneObject::Create("Stash")->AddComponent<StashManager>();
    stash->RootCity = city;
    stash->UpdateObjects();
    engine.Frame(0.02f);

    // A walk over every sector, row by row, so each update changes the active block.
    int step = 0;
    for (auto _ : state) {
        const int s = step++ % 100;
        viewer->transform().SetPosition(sectors->GetSectorCenter(s));
        sectors->UpdateSectors();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectorUpdateAcrossTheGrid)->Arg(0)->Arg(20);

} // namespace
