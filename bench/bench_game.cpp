// Frames of the "Game" scene as a session plays it: the heap allocations of a steady frame (counted by
// this program's own global operator new), the cost of a frame, and that cost with every city object
// doubled against the city as authored.

#include "bench/Rounds.h"
#include "content/Content.h"
#include "foundation/CityObject.h"
#include "foundation/StashManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size, std::size_t alignment = 0) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = alignment ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                        : std::malloc(size);
    return p;
}

// Out of line, so the compiler doesn't pair a free() with the operator new it sees.
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t al) {
    if (void* p = Allocate(size, static_cast<std::size_t>(al))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t al) {
    if (void* p = Allocate(size, static_cast<std::size_t>(al))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    Release(p);
}

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Long enough for the pools to fill and the stash to settle around the still camera.
constexpr int kWarmUpFrames = 900;

// One game scene in its own engine, as a session plays it after the menu.
struct Game {
    std::unique_ptr<sky::Engine> engine;

    explicit Game(int cityCopies = 1) {
        static const bool registered = (content::RegisterAll(), true);
        (void)registered;
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        engine = std::make_unique<sky::Engine>();
        engine->LoadScene("Game");
        for (int i = 1; i < cityCopies; ++i)
            CopyCityObjects();
        for (int i = 0; i < kWarmUpFrames; ++i)
            engine->Frame(kFrame);
    }
    ~Game() {
        engine.reset();
        sky::Prefs::Use(nullptr);
    }

    // A twin of every city object (same place, size and layer), filed by the stash like the rest before
    // its first frame.
    static void CopyCityObjects() {
        StashManager* stash = StashManager::Instance();
        sky::SceneObject* city = stash ? stash->RootCity.Get() : nullptr;
        if (!city) return;
        for (CityObject* piece : city->GetComponentsInChildren<CityObject>(true)) {
            sky::SceneObject* original = piece->sceneObject();
            sky::SceneObject* twin = sky::SceneObject::Create(original->name() + "_Twin", original->parent());
            twin->transform().SetLocalPosition(original->transform().localPosition());
            twin->transform().SetLocalRotation(original->transform().localRotation());
            twin->transform().SetLocalScale(original->transform().localScale());
            twin->SetLayer(original->layer());
            if (auto* box = original->GetComponent<sky::BoxCollider>()) {
                auto* copy = twin->AddComponent<sky::BoxCollider>();
                copy->SetCenter(box->center());
                copy->SetSize(box->size());
            }
            twin->AddComponent<CityObject>();
        }
        stash->UpdateObjects();
    }

    double SecondsFor(int frames) {
        return bench::Seconds([&] {
            for (int i = 0; i < frames; ++i)
                engine->Frame(kFrame);
        });
    }
};

// Arg: copies of the city's objects (1 as authored).
void BM_GameSteadyFrame(benchmark::State& state) {
    Game game(static_cast<int>(state.range(0)));
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state)
        game.engine->Frame(kFrame);
    g_counting = false;
    state.counters["allocations_per_frame"] =
        static_cast<double>(g_allocations.load()) / static_cast<double>(state.iterations());
    state.counters["real_time_multiple"] = benchmark::Counter(
        static_cast<double>(kFrame) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSteadyFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// "ratio": a frame's cost with the city's objects doubled over its cost with the city as authored, the
// median of alternating rounds, each round on freshly loaded scenes.
void BM_GameFrameWithDoubledCity(benchmark::State& state) {
    constexpr int kFrames = 600;
    bench::RoundsResult result;
    for (auto _ : state)
        result = bench::AlternatingRounds(
            static_cast<int>(state.range(0)), [] { return Game(1).SecondsFor(kFrames); },
            [] { return Game(2).SecondsFor(kFrames); });
    state.counters["ratio"] = result.ratio;
    state.counters["frame_us"] = result.secondsA / kFrames * 1e6;
    state.counters["doubled_frame_us"] = result.secondsB / kFrames * 1e6;
}
BENCHMARK(BM_GameFrameWithDoubledCity)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
