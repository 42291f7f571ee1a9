// The navigation mesh of the first city: its bake, and path queries between street points across it.

#include "content/city/CityBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationWorld.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Plan = content::CityPlan;

// The city as the game scene authors it, left switched off: the bake reads it all the same.
void BuildCity() {
    sky::SceneObject* root = sky::SceneObject::Create("Game");
    root->SetActive(false);
    content::BuildCity(root);
}

// A point on the centre line of a random street.
sky::Vector3 StreetPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> street(1, Plan::BlocksPerSide - 1);
    std::uniform_real_distribution<float> along(-Plan::Size / 2 + 15, Plan::Size / 2 - 15);
    float line = -Plan::Size / 2 + static_cast<float>(street(rng)) * Plan::BlockPitch;
    return rng() % 2 ? sky::Vector3(line, 0, along(rng)) : sky::Vector3(along(rng), 0, line);
}

void BM_BakeCity(benchmark::State& state) {
    sky::Engine engine;
    BuildCity();
    auto& world = engine.System<sky::NavigationWorld>();
    sky::NavigationBakeSettings settings = content::CityNavigationSettings();
    settings.threads = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Bake(settings));
    state.counters["tiles"] = world.lastBake().tiles;
    state.counters["polygons"] = world.lastBake().polygons;
}
BENCHMARK(BM_BakeCity)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CityPathQueries(benchmark::State& state) {
    sky::Engine engine;
    BuildCity();
    engine.System<sky::NavigationWorld>().Bake(content::CityNavigationSettings());
    std::mt19937 rng(7);
    std::vector<std::pair<sky::Vector3, sky::Vector3>> trips;
    for (int i = 0; i < 1000; ++i)
        trips.emplace_back(StreetPoint(rng), StreetPoint(rng));
    sky::NavigationPath path;
    int complete = 0;
    for (auto _ : state) {
        complete = 0;
        for (const auto& [from, to] : trips)
            if (sky::Navigation::CalculatePath(from, to, sky::Navigation::kAllAreas, path) &&
                path.status == sky::NavigationPathStatus::Complete)
                ++complete;
    }
    state.counters["complete"] = complete;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(trips.size()));
}
BENCHMARK(BM_CityPathQueries)->Unit(benchmark::kMillisecond);

} // namespace
