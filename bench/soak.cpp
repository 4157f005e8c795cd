// Soak: stunt level 1 played to its complete panel 1,000 times in one process (the scene
// reloaded for each play, as the Next button does), with the resident memory before and after.
// A leak per play (objects, components, physics bodies, log or event records kept in memory)
// shows as growth; the goal is flat within 1 MB. Run: build/bench/bench_soak.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using namespace sd;

// Resident set size of this process in KiB (VmRSS).
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// One play of stunt level 1 from the scene load to the complete panel; false when it did not
// complete within 200 s of game time.
bool playStuntLevel1(Engine& engine) {
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
    engine.runSeconds(6.0);  // the intro holds the car, then releases it
    GameObject* canvas = engine.find("Canvas");
    GameObject* complete = canvas ? canvas->findChild("LevelComplete") : nullptr;
    CarController* car = CarController::current();
    const WaypointRoute* route = WaypointRoute::declaredRoute(engine);
    if (!complete || !car || !route) return false;
    auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
    pilot.targetSpeed = 60;
    pilot.follow(route->points(), false);
    for (int f = 0; f < 60 * 200 && !complete->activeInHierarchy(); ++f) engine.frame();
    return complete->activeInHierarchy();
}

void StuntLevel1Soak(benchmark::State& state) {
    log::setStderrLevel(LogLevel::Error);
    Engine engine;
    content::registerScenes(engine);
    // Warm up: the first play fills caches and pools that later plays reuse.
    if (!playStuntLevel1(engine)) {
        state.SkipWithError("stunt level 1 did not complete");
        return;
    }
    const long start = residentKiB();
    long plays = 0, completed = 0;
    const double gameStart = engine.time().unscaledTime;
    for (auto _ : state) {
        completed += playStuntLevel1(engine) ? 1 : 0;
        if (++plays % 250 == 0)
            std::printf("soak: RSS %ld KiB after %ld plays\n", residentKiB(), plays);
    }
    const long end = residentKiB();
    const double gameSeconds =
        (engine.time().unscaledTime - gameStart) / static_cast<double>(plays);
    std::printf(
        "soak: %ld plays of stunt level 1 (%.1f s of game time each), %ld completed; "
        "RSS %ld KiB at the start, %ld KiB at the end (%+ld KiB)\n",
        plays, gameSeconds, completed, start, end, end - start);
    state.counters["rss_start_KiB"] = static_cast<double>(start);
    state.counters["rss_end_KiB"] = static_cast<double>(end);
    state.counters["rss_growth_KiB"] = static_cast<double>(end - start);
    state.counters["completed"] = static_cast<double>(completed);
    if (completed != plays) state.SkipWithError("a play did not complete");
}

}  // namespace

BENCHMARK(StuntLevel1Soak)->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
