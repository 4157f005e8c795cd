// The drift score counter's frame on a drifting car: reading the car's heading, velocity and
// speed, adding the chain's points, climbing the multiplier and writing the labels. Goal: no
// allocation but the label strings (which fit the strings' own buffer, so none at all).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "drift/ScoreManager.h"
#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace {
std::atomic<long> allocations{0};
}

// Every allocation of the program is counted. GCC takes free() on what operator new returned
// for a mismatch; here operator new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void BM_DriftCounterFrame(benchmark::State& state) {
    sd::Engine engine;
    engine.setPrefs(sd::PreferenceStore::inMemory());
    sd::Scene& s = engine.emptyScene("Bench");
    sd::GameObject& car = s.create("Car");
    car.transform().setRotation(sd::Quat::euler(0, 50, 0));  // 50 degrees off its travel
    auto& body = car.addComponent<sd::Rigidbody>();
    body.setUseGravity(false);
    car.addComponent<sd::CarController>();
    sd::GameObject& hud = s.create("HUD");
    auto label = [&](const char* name) { return sd::Ref<sd::Text>(&s.create(name, hud).addComponent<sd::Text>()); };
    auto& counter = s.create("DriftSystem").addComponent<ScoreManager>();
    counter.ScoreText = label("Score");
    counter.TotalScoreText = label("Total");
    counter.ScoreMultiplierText = label("Multiplier");
    engine.frame();
    counter.PlayerCar = sd::Ref<sd::GameObject>(car);
    body.setVelocity({0, 0, 25});  // 90 km/h

    counter.update();
    if (!counter.isDrifting) state.SkipWithError("the car is not drifting");
    const long before = allocations.load();
    for (auto _ : state) {
        counter.update();
        benchmark::DoNotOptimize(counter.ScoreCounter);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["multiplier"] = counter.ScoreMultiplier;
}
BENCHMARK(BM_DriftCounterFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
