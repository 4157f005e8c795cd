// The mode family's city: a frame of free roam with its traffic and three police cars chasing
// the player, at 60 frames a second, against the bare simulation of the same bodies, as many
// steps as the frames' game time holds: the same driving AI (the player's autopilot, the police
// drivers, the traffic's navigation and drivers), each
// wheeled vehicle's handling and wheel update, Bullet's step and the poses written back, as
// bench_physics's traffic world does, so both ratios mean the same: the runtime's own cost.
// Also the whole scene's speed headless as a multiple of real time, with the scene's own traffic
// and police and with four times as many of both. Traffic far from every car
// that could meet it sleeps out of the simulation on both sides; its sleep keeping (which takes
// bodies out and puts them back) is the game's, so it runs in the frame only. Time is the thread's
// CPU time, on one thread without a renderer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/Cores.h"
#include "bench/ThreadClock.h"
#include "content/Content.h"
#include "content/mode/FarTraffic.h"
#include "content/mode/GameplayScene.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/traffic/Traffic.h"
#include "play/Gamplay.h"
#include "police/PoliceChase.h"

namespace {

using namespace sd;

struct City {
    // MORE times the scene's traffic cars and three police cars as many times.
    explicit City(int more = 1) {
        log::setStderrLevel(LogLevel::Error);
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        // The scene as the game builds it, its traffic spawners asking for MORE times the cars.
        engine.registerScene("Gameplay", [this, more](Scene& scene) {
            content::buildGameplayScene(scene);
            for (const auto& root : scene.roots())
                for (TrafficSpawner* spawner :
                     root->getComponentsInChildren<TrafficSpawner>(true)) {
                    spawner->count *= more;
                    trafficCars += spawner->count;
                }
        });
        engine.prefs().setInt("mode", 1);  // free roam: the traffic runs
        engine.loadScene("Gameplay");
        engine.runFrames(3);
        Gamplay* game = Gamplay::instance.get();
        for (int i = 0; i < 3 * more; ++i) game->SpawnPoliceCar();  // a chase on top of the traffic
        policeCars = 3 * more;
        CarController* car = CarController::current();
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        std::vector<Vec3> loop;
        for (auto& w : engine.find("City/ThiefRoute")->children())
            loop.push_back(w->transform().position());
        pilot.targetSpeed = 70;
        pilot.follow(loop, true);
        engine.runSeconds(5);  // traffic spawned, police under way
        findVehicles();
    }
    // The vehicles in the world now and the drivers steering them: recycled traffic cars get
    // new ones.
    void findVehicles() {
        vehicles.clear();
        for (CarController* car : engine.findObjectsOfType<CarController>())
            if (car->vehicle()) vehicles.push_back(car->vehicle());
        for (SimpleCar* sc : engine.findObjectsOfType<SimpleCar>())
            if (sc->vehicle()) vehicles.push_back(sc->vehicle());
        drivers.clear();
        collect<WaypointAutopilot>();
        collect<PoliceChase>();
        collect<TrafficNavigation>();
        collect<TrafficAI>();
    }
    template <class T>
    void collect() {
        for (T* b : engine.findObjectsOfType<T>())
            if (b->isActiveAndEnabled()) drivers.push_back(b);
    }
    // The bare simulation: the drivers decide, the vehicles' handling and wheel rays, Bullet's
    // step, the poses written back to the transforms the drivers steer by.
    void bareStep() {
        auto& physics = engine.service<PhysicsSystem>();
        for (Behaviour* d : drivers) d->fixedUpdate();
        for (car::Vehicle* v : vehicles) v->beforeStep(0.02f);
        physics.world().bulletWorld().stepSimulation(0.02f, 0);
        physics.writeBack();
    }
    Engine engine;
    int trafficCars = 0, policeCars = 0;
    std::vector<car::Vehicle*> vehicles;
    std::vector<Behaviour*> drivers;
};

using bench::threadSeconds;

// Not inlined, so a profiler can count exactly the measured calls.
template <class F>
[[gnu::noinline]] double microsFor(int n, F&& f) {
    const double t0 = threadSeconds();
    for (int i = 0; i < n; ++i) f();
    return (threadSeconds() - t0) * 1e6;
}

// Five rounds over the same stretch of the same chase, each from a state the game reaches: a
// fresh city driven by whole frames to the round's start, then 300 frames (5 s of game time,
// 250 fixed steps) timed; then another fresh city driven to the same start (the headless game
// is deterministic) and 250 bare steps timed. The two sides alternate round by round.
void BM_CityFrame(benchmark::State& state) {
    const float dt = 1.0f / 60.0f;
    const int more = static_cast<int>(state.range(0));
    double frames = 0, bare = 0, cars = 0, asleep = 0, drivers = 0;
    int traffic = 0, police = 0;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            {
                City c(more);
                c.engine.runFrames(300L * round);
                frames += microsFor(300, [&] { c.engine.frame(dt); });
            }
            City c(more);
            traffic = c.trafficCars;
            police = c.policeCars;
            c.engine.runFrames(300L * round);
            c.findVehicles();
            cars += static_cast<double>(c.vehicles.size());
            drivers += static_cast<double>(c.drivers.size());
            for (auto* far : c.engine.findObjectsOfType<content::FarTraffic>())
                asleep += far->sleeping();
            bare += microsFor(250, [&] { c.bareStep(); });
        }
    }
    const double rounds = 5.0 * static_cast<double>(state.iterations());
    const double frame = frames / (rounds * 300);
    state.counters["frame_us"] = frame;
    state.counters["ratio"] = frames / bare;
    state.counters["x_real_time"] = dt * 1e6 / frame;
    state.counters["vehicles"] = cars / rounds;
    state.counters["asleep"] = asleep / rounds;
    state.counters["drivers"] = drivers / rounds;
    std::printf(
        "free-roam city, %d cores, one thread, no renderer, %d traffic cars (%.1f asleep far away) "
        "and %d police cars, %.1f vehicles "
        "with wheels, at 60 fps: frame %.1f us, %.0f x real time (goal >= 500); against Bullet's "
        "step, the same %.1f drivers, the wheeled vehicles' handling and wheel update and the "
        "poses written back of the same game time %.2f (goal <= 1.2)\n",
        bench::usableCores(), traffic, asleep / rounds, police, cars / rounds, frame,
        dt * 1e6 / frame, drivers / rounds, frames / bare);
}
// Argument: how many times the scene's traffic and police (goal at 4: 500x real time).
BENCHMARK(BM_CityFrame)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("more")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
