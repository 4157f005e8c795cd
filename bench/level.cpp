// A whole level headless, as the game goes through it: the engine made, the scene loaded, its
// first frame (where the level is built), the drive and the teardown when the engine goes, in
// wall time and in the thread's CPU time, reported as game time over each (x real time).
//
// Stunt: TK gameplay scene, stunt level 1, the 6 s intro and the autopilot's drive to the
// complete panel. City: free roam with its own traffic, the player's car on the autopilot round
// the thief's loop for 60 s of game time. Both at 60 frames a second, on one thread, without a
// renderer (the headless game draws nothing). bench_stunt times the stunt drive alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bench/Cores.h"
#include "bench/ThreadClock.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using namespace sd;

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Wall and thread CPU seconds of each phase of one play.
struct Phases {
    double wall[4]{};  // load and first frame, drive, teardown, total
    double cpu[4]{};
    double game = 0;
    bool finished = false;
};

class Stopwatch {
  public:
    explicit Stopwatch(Phases& p) : p_(p) {}
    void lap(int phase) {
        const double w = wallSeconds(), c = bench::threadSeconds();
        p_.wall[phase] += w - w_;
        p_.cpu[phase] += c - c_;
        p_.wall[3] += w - w_;
        p_.cpu[3] += c - c_;
        w_ = w;
        c_ = c;
    }

  private:
    Phases& p_;
    double w_ = wallSeconds(), c_ = bench::threadSeconds();
};

// A fresh engine with the given preferences, the scene loaded and its first frame run.
std::unique_ptr<Engine> openScene(const char* scene,
                                  std::initializer_list<std::pair<const char*, int>> prefs) {
    auto engine = std::make_unique<Engine>();
    engine->setPrefs(PreferenceStore::inMemory());
    content::registerScenes(*engine);
    for (auto [key, value] : prefs) engine->prefs().setInt(key, value);
    engine->loadScene(scene);
    engine->frame();
    return engine;
}

Phases playStuntLevel() {
    Phases p;
    Stopwatch watch(p);
    auto engine = openScene("TK_Gameplay", {{"modes", 1}, {"stuntLevels", 0}});
    watch.lap(0);
    const double g0 = engine->time().time;
    GameObject* canvas = engine->find("Canvas");
    GameObject* complete = canvas ? canvas->findChild("LevelComplete") : nullptr;
    engine->runSeconds(6.0);  // the intro holds the car, then releases it
    CarController* car = CarController::current();
    if (car && complete) {
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        pilot.targetSpeed = 60;
        pilot.follow(WaypointRoute::declaredRoute(*engine)->points(), false);
        for (int f = 0; f < 60 * 200 && !complete->activeInHierarchy(); ++f) engine->frame();
        p.finished = complete->activeInHierarchy();
    }
    p.game = engine->time().time - g0;
    watch.lap(1);
    engine.reset();
    watch.lap(2);
    return p;
}

Phases driveCity() {
    Phases p;
    Stopwatch watch(p);
    auto engine = openScene("Gameplay", {{"mode", 1}});  // free roam: the traffic runs
    watch.lap(0);
    const double g0 = engine->time().time;
    CarController* car = CarController::current();
    GameObject* route = engine->find("City/ThiefRoute");
    if (car && route) {
        std::vector<Vec3> loop;
        for (auto& w : route->children()) loop.push_back(w->transform().position());
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        pilot.targetSpeed = 70;
        pilot.follow(loop, true);
        engine->runSeconds(60.0);
        p.finished = true;
    }
    p.game = engine->time().time - g0;
    watch.lap(1);
    engine.reset();
    watch.lap(2);
    return p;
}

void report(benchmark::State& state, const char* what, Phases (*play)()) {
    log::setStderrLevel(LogLevel::Error);
    Phases sum;
    int finished = 0;
    for (auto _ : state) {
        const Phases p = play();
        for (int i = 0; i < 4; ++i) {
            sum.wall[i] += p.wall[i];
            sum.cpu[i] += p.cpu[i];
        }
        sum.game += p.game;
        finished += p.finished;
    }
    const double n = static_cast<double>(state.iterations());
    const double wallTimes = sum.wall[3] > 0 ? sum.game / sum.wall[3] : 0;
    const double cpuTimes = sum.cpu[3] > 0 ? sum.game / sum.cpu[3] : 0;
    state.counters["x_real_time_wall"] = wallTimes;
    state.counters["x_real_time_cpu"] = cpuTimes;
    state.counters["game_s"] = sum.game / n;
    state.counters["load_ms"] = sum.wall[0] / n * 1e3;
    state.counters["drive_ms"] = sum.wall[1] / n * 1e3;
    state.counters["teardown_ms"] = sum.wall[2] / n * 1e3;
    state.counters["finished"] = finished / n;
    std::printf(
        "%s, whole (load, first frame, drive, teardown), %d cores, one thread, no renderer: %.1f s "
        "of game time, wall %.1f ms (load and first frame %.2f, drive %.1f, teardown %.2f), %.0f x "
        "real time; thread CPU %.1f ms (%.2f / %.1f / %.2f), %.0f x; %d of %d plays reached the "
        "end\n",
        what, bench::usableCores(), sum.game / n, sum.wall[3] / n * 1e3, sum.wall[0] / n * 1e3,
        sum.wall[1] / n * 1e3, sum.wall[2] / n * 1e3, wallTimes, sum.cpu[3] / n * 1e3,
        sum.cpu[0] / n * 1e3, sum.cpu[1] / n * 1e3, sum.cpu[2] / n * 1e3, cpuTimes, finished,
        static_cast<int>(n));
}

void BM_WholeStuntLevel(benchmark::State& state) {
    report(state, "stunt level 1 (intro and the autopilot's drive to the complete panel)",
           playStuntLevel);
}
BENCHMARK(BM_WholeStuntLevel)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_WholeCityDrive(benchmark::State& state) {
    report(state, "free-roam city (60 s of the autopilot round the thief's loop)", driveCity);
}
BENCHMARK(BM_WholeCityDrive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
