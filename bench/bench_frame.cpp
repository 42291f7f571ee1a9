// Frame cost of the engine core: many objects, each with a frame-update component.

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <benchmark/benchmark.h>

namespace {

// The update is one read of the frame time and one addition, small enough that the engine's cost
// of reaching each component shows in the result.
struct Spinner : sky::Component {
    float angle = 0;
    void Update() override { angle += 90.0f * sky::Time::deltaTime(); }
};

struct Idle : sky::Component {};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    sky::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        sky::SceneObject::Create("spinner")->AddComponent<Spinner>();
    // One frame runs untimed, so that work done once for newly created objects stays out of the
    // measurement.
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    // Counts objects rather than frames: 100 iterations over 10000 objects are reported as 1000000
    // items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(10000);

// Components without update hooks should cost next to nothing per frame.
void BM_FrameWithIdleObjects(benchmark::State& state) {
    sky::Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        sky::SceneObject::Create("idle")->AddComponent<Idle>();
    engine.Frame(1.0f / 60.0f);
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(10000);

// Each pass builds and destroys a small tree: a root with a Spinner and a child with an Idle. No
// frame runs inside the loop, so the figure covers just the two engine calls.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    sky::Engine engine;
    sky::Engine::RegisterTemplate("BenchCrate", [](sky::SceneObject& root) {
        root.AddComponent<Spinner>();
        sky::SceneObject::Create("Lid", &root)->AddComponent<Idle>();
    });
    for (auto _ : state) {
        auto* o = engine.Instantiate("BenchCrate");
        engine.Destroy(o);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);

} // namespace
