// The real stunt world: TK gameplay scene, stunt level 1, the autopilot driving from the end of
// the intro to the finish, at 60 frames a second headless. Reported as game time over wall
// time (goal: 10,000x real time or better). The scene load and its first frame, in which the
// run controller builds the level, are not counted. Time is the thread's CPU time, so other
// processes on a busy machine do not count against the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

#include "bench/Cores.h"
#include "bench/ThreadClock.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using bench::threadSeconds;

// One run: returns the CPU seconds spent in frames and the game seconds they covered.
std::pair<double, double> driveLevel(int index) {
    sd::Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", index);
    engine.loadScene("TK_Gameplay");
    engine.frame();
    sd::GameObject* canvas = engine.find("Canvas");
    sd::GameObject* complete = canvas ? canvas->findChild("LevelComplete") : nullptr;
    const double t0 = threadSeconds();
    const double g0 = engine.time().time;
    engine.runSeconds(6.0);  // the intro holds the car, then releases it
    sd::CarController* car = sd::CarController::current();
    if (!car || !complete) return {0, 0};
    auto& pilot = car->gameObject().addComponent<sd::WaypointAutopilot>();
    pilot.targetSpeed = 60;
    pilot.follow(sd::WaypointRoute::declaredRoute(engine)->points(), false);
    for (int f = 0; f < 60 * 200 && !complete->activeInHierarchy(); ++f) engine.frame();
    return {threadSeconds() - t0, engine.time().time - g0};
}

void BM_StuntLevelRun(benchmark::State& state) {
    double wall = 0, game = 0, best = 0;
    for (auto _ : state) {
        auto [w, g] = driveLevel(static_cast<int>(state.range(0)));
        wall += w;
        game += g;
        if (w > 0) best = std::max(best, g / w);
    }
    const double times = wall > 0 ? game / wall : 0;
    state.counters["x_real_time"] = times;
    state.counters["best_x_real_time"] = best;
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    // The best run is the one least disturbed by other work on a shared machine (caches and
    // cores are shared even on CPU time); both are printed.
    std::printf(
        "stunt level %d, the drive only (intro and autopilot to the finish; load, first frame and "
        "teardown in bench_level), %d cores: %.1f s of game time, %.0f x real time over all "
        "runs, %.0f x in the best run (goal >= 10000)\n",
        static_cast<int>(state.range(0)) + 1, bench::usableCores(),
        game / static_cast<double>(state.iterations()), times, best);
}
BENCHMARK(BM_StuntLevelRun)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
