// A whole level headless, as the game goes through it: the engine made and the scene loaded,
// its first frame (where the level and the car are created), the drive and the teardown when
// the engine goes, in wall time and in the thread's CPU time, reported as game time over each
// (x real time).
//
// Stunt: TK gameplay scene, stunt level 1, the 6 s intro and the autopilot's drive to the
// complete panel, played two ways side by side in one run: as the game loads it (only the
// level, the car and the environment it plays are built) and with the whole scene built
// (every level, car and environment, as a load once built them). Rounds alternate the two,
// each side first in every other round, after one untimed play of each (the process's one-time
// work: pictures the ad networks make once, the allocator's first pages). City: free roam with
// its own traffic, the player's car on the autopilot round the thief's loop for 60 s of game
// time. All at 60 frames a second, on one thread, without a renderer (the headless game draws
// nothing). bench_stunt times the stunt drive alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bench/Cores.h"
#include "bench/ThreadClock.h"
#include "content/Content.h"
#include "content/tk/TKGameplay.h"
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

// The phases of one play, in order; the last slot is their sum.
enum Phase { kLoad, kFirstFrame, kDrive, kTeardown, kTotal, kPhases };
constexpr const char* kPhaseNames[kTotal] = {"load", "first frame", "drive", "teardown"};

// Wall and thread CPU seconds of each phase of the plays summed into it.
struct Phases {
    double wall[kPhases]{};
    double cpu[kPhases]{};
    double game = 0;
    int plays = 0;
    int finished = 0;

    void add(const Phases& p) {
        for (int i = 0; i < kPhases; ++i) {
            wall[i] += p.wall[i];
            cpu[i] += p.cpu[i];
        }
        game += p.game;
        plays += p.plays;
        finished += p.finished;
    }
};

class Stopwatch {
  public:
    explicit Stopwatch(Phases& p) : p_(p) {}
    void lap(Phase phase) {
        const double w = wallSeconds(), c = bench::threadSeconds();
        p_.wall[phase] += w - w_;
        p_.cpu[phase] += c - c_;
        p_.wall[kTotal] += w - w_;
        p_.cpu[kTotal] += c - c_;
        w_ = w;
        c_ = c;
    }

  private:
    Phases& p_;
    double w_ = wallSeconds(), c_ = bench::threadSeconds();
};

// A fresh engine with the given preferences and the scene loaded (built and awake).
std::unique_ptr<Engine> openScene(const char* scene,
                                  std::initializer_list<std::pair<const char*, int>> prefs,
                                  bool wholeScene = false) {
    auto engine = std::make_unique<Engine>();
    engine->setPrefs(PreferenceStore::inMemory());
    content::registerScenes(*engine);
    if (wholeScene) content::buildWholeTKGameplay(*engine, true);
    for (auto [key, value] : prefs) engine->prefs().setInt(key, value);
    engine->loadScene(scene);
    return engine;
}

Phases playStuntLevel(bool wholeScene) {
    Phases p;
    p.plays = 1;
    Stopwatch watch(p);
    auto engine = openScene("TK_Gameplay", {{"modes", 1}, {"stuntLevels", 0}}, wholeScene);
    watch.lap(kLoad);
    const double g0 = engine->time().time;
    engine->frame();
    watch.lap(kFirstFrame);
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
    watch.lap(kDrive);
    engine.reset();
    watch.lap(kTeardown);
    return p;
}

Phases driveCity() {
    Phases p;
    p.plays = 1;
    Stopwatch watch(p);
    auto engine = openScene("Gameplay", {{"mode", 1}});  // free roam: the traffic runs
    watch.lap(kLoad);
    const double g0 = engine->time().time;
    engine->frame();
    watch.lap(kFirstFrame);
    CarController* car = CarController::current();
    GameObject* route = engine->find("City/ThiefRoute");
    if (car && route) {
        std::vector<Vec3> loop;
        for (auto& w : route->children()) loop.push_back(w->transform().position());
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        pilot.targetSpeed = 70;
        pilot.follow(loop, true);
        engine->runSeconds(60.0);
        p.finished = 1;
    }
    p.game = engine->time().time - g0;
    watch.lap(kDrive);
    engine.reset();
    watch.lap(kTeardown);
    return p;
}

double times(double game, double seconds) { return seconds > 0 ? game / seconds : 0; }

// Sets the counters of SUM under PREFIX and prints its line.
void report(benchmark::State& state, const std::string& prefix, const char* what,
            const Phases& sum) {
    const double n = sum.plays > 0 ? sum.plays : 1;
    state.counters[prefix + "x_real_time_wall"] = times(sum.game, sum.wall[kTotal]);
    state.counters[prefix + "x_real_time_cpu"] = times(sum.game, sum.cpu[kTotal]);
    state.counters[prefix + "load_ms"] = (sum.wall[kLoad] + sum.wall[kFirstFrame]) / n * 1e3;
    state.counters[prefix + "drive_ms"] = sum.wall[kDrive] / n * 1e3;
    state.counters[prefix + "teardown_ms"] = sum.wall[kTeardown] / n * 1e3;
    state.counters[prefix + "finished"] = sum.finished / n;
    std::printf(
        "%s, whole (load, first frame, drive, teardown), %d cores, one thread, no renderer, mean "
        "of %d plays:\n"
        "  %.1f s of game time; wall %.2f ms, %.0f x real time; thread CPU %.2f ms, %.0f x; %d of "
        "%d "
        "plays reached the end\n",
        what, bench::usableCores(), sum.plays, sum.game / n, sum.wall[kTotal] / n * 1e3,
        times(sum.game, sum.wall[kTotal]), sum.cpu[kTotal] / n * 1e3,
        times(sum.game, sum.cpu[kTotal]), sum.finished, sum.plays);
    std::printf("  per phase, wall (thread CPU) ms:");
    for (int i = 0; i < kTotal; ++i)
        std::printf("%s %s %.3f (%.3f)", i ? "," : "", kPhaseNames[i], sum.wall[i] / n * 1e3,
                    sum.cpu[i] / n * 1e3);
    std::printf("\n");
}

void BM_WholeStuntLevel(benchmark::State& state) {
    log::setStderrLevel(LogLevel::Error);
    playStuntLevel(false);
    playStuntLevel(true);
    Phases played, whole;
    int round = 0;
    for (auto _ : state) {
        // Each side goes first in every other round, so neither always inherits the other's caches.
        const bool wholeFirst = round++ % 2 == 1;
        for (bool side : {wholeFirst, !wholeFirst})
            (side ? whole : played).add(playStuntLevel(side));
    }
    report(state, "",
           "stunt level 1 (intro and the autopilot's drive to the complete panel), the scene as a "
           "load builds it",
           played);
    report(state, "whole_",
           "the same with the whole scene built (every level, car and environment)", whole);
    std::printf(
        "  the load builds only what it plays: %.2f times as fast as the whole scene (wall, load "
        "to teardown)\n",
        played.wall[kTotal] > 0 ? whole.wall[kTotal] / played.wall[kTotal] : 0);
}
BENCHMARK(BM_WholeStuntLevel)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_WholeCityDrive(benchmark::State& state) {
    log::setStderrLevel(LogLevel::Error);
    Phases sum;
    for (auto _ : state) sum.add(driveCity());
    report(state, "", "free-roam city (60 s of the autopilot round the thief's loop)", sum);
}
BENCHMARK(BM_WholeCityDrive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
