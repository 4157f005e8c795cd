// The mode family's city: a frame of free roam with its traffic and three police cars chasing
// the player, at 60 frames a second, against the bare Bullet simulation of the same bodies
// (the step and the vehicles' update, as many steps as the frames' game time holds); and the
// whole scene's speed headless as a multiple of real time.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/traffic/Traffic.h"
#include "play/Gamplay.h"

namespace {

using namespace sd;
using Clock = std::chrono::steady_clock;

struct City {
    City() {
        log::setStderrLevel(LogLevel::Error);
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.prefs().setInt("mode", 1);  // free roam: the traffic runs
        engine.loadScene("Gameplay");
        engine.runFrames(3);
        Gamplay* game = Gamplay::instance.get();
        for (int i = 0; i < 3; ++i) game->SpawnPoliceCar();  // a chase on top of the traffic
        CarController* car = CarController::current();
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        std::vector<Vec3> loop;
        for (auto& w : engine.find("City/ThiefRoute")->children()) loop.push_back(w->transform().position());
        pilot.targetSpeed = 70;
        pilot.follow(loop, true);
        engine.runSeconds(5);  // traffic spawned, police under way
        findVehicles();
    }
    // The vehicles in the world now: recycled traffic cars get new ones.
    void findVehicles() {
        vehicles.clear();
        for (CarController* car : engine.findObjectsOfType<CarController>())
            if (car->vehicle()) vehicles.push_back(car->vehicle()->bulletVehicle());
        for (SimpleCar* sc : engine.findObjectsOfType<SimpleCar>())
            if (sc->vehicle()) vehicles.push_back(sc->vehicle()->bulletVehicle());
    }
    void bareStep() {
        for (btRaycastVehicle* v : vehicles) v->updateVehicle(0.02f);
        engine.service<PhysicsSystem>().world().bulletWorld().stepSimulation(0.02f, 0);
    }
    Engine engine;
    std::vector<btRaycastVehicle*> vehicles;
};

template <class F>
double microsFor(int n, F&& f) {
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void BM_CityFrame(benchmark::State& state) {
    City c;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) c.engine.frame(dt);
    // 300 frames hold 5 s of game time: 250 fixed steps. Blocks of each alternate.
    double frames = 0, bare = 0;
    for (int round = 0; round < 5; ++round) {
        frames += microsFor(300, [&] { c.engine.frame(dt); });
        c.findVehicles();
        bare += microsFor(250, [&] { c.bareStep(); });
    }
    const double frame = frames / (5 * 300);
    state.counters["frame_us"] = frame;
    state.counters["ratio"] = frames / bare;
    state.counters["x_real_time"] = dt * 1e6 / frame;
    state.counters["cars"] = static_cast<double>(c.vehicles.size());
    std::printf(
        "free-roam city (%zu cars) at 60 fps: frame %.1f us, %.0f x real time (goal >= 500); "
        "against the bare Bullet steps of the same time %.2f (goal <= 1.2)\n",
        c.vehicles.size(), frame, dt * 1e6 / frame, frames / bare);
}
BENCHMARK(BM_CityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
