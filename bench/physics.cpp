// Cost of the physics in a game frame against the bare Bullet simulation of the same bodies.
//
// Traffic world: one player car driven round a loop by the autopilot, 30 traffic cars on the
// same loop (64 waypoints, each car spawned on its own), 200 static colliders off the road and
// 100 trigger volumes across it. "frame" is Engine::frame at 50 frames a second: one fixed
// step with everything the game runs (transform sync, the cars' driving AI, the car handling
// and wheel rays, the Bullet step, event bookkeeping and dispatch, every component). "bare"
// runs only the simulation of the same bodies by hand: the same driving AI deciding, the same
// car handling and wheel rays, and Bullet's step. Their ratio is the runtime's overhead.
// Stunt world: one car driving on a level's worth of solid pieces and through its trigger gates
// at 60 frames a second, reported as multiples of real time (the real stunt level is measured
// by bench_stunt and bench_level).
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/Cores.h"
#include "bench/ThreadClock.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/traffic/Traffic.h"

namespace {

using namespace sd;

GameObject& staticBox(Scene& s, const std::string& name, Vec3 pos, Vec3 size, bool trigger,
                      float yawDegrees = 0) {
    GameObject& g = s.create(name);
    g.transform().setPosition(pos);
    if (yawDegrees != 0) g.transform().setRotation(Quat::euler(0, yawDegrees, 0));
    auto& c = g.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    c.refresh();
    return g;
}

// Counts events so that the dispatch has a listener, as the game's handlers are.
class EventCounter : public Behaviour {
    SD_COMPONENT(EventCounter, Behaviour)
  public:
    long events = 0;
    void onTriggerEnter(Collider&) override { ++events; }
    void onTriggerStay(Collider&) override { ++events; }
    void onTriggerExit(Collider&) override { ++events; }
    void onCollisionEnter(const Collision&) override { ++events; }
    static void describe(Describe<EventCounter>&) {}
};

// A level's pieces on the player's lane of radius laneRadius: solid slabs end to end that the car
// drives on (their tops a little above the ground, so its wheel rays hit them and not the
// ground) and trigger gates across the lane that it drives through, as a stunt level's road,
// coins and save points are.
struct LanePieces {
    int blocks = 0;
    int gates = 0;
    static constexpr float width = 10;
    void build(Scene& s, float laneRadius) const {
        const float length = 6.2831853f * laneRadius / static_cast<float>(blocks) * 1.02f;
        for (int i = 0; i < blocks; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(blocks) * 6.2831853f;
            staticBox(s, cat("Piece", i),
                      {laneRadius * std::sin(a), -0.48f, laneRadius * std::cos(a)},
                      {width, 1, length}, false, 90 + a * 57.29578f);
        }
        for (int i = 0; i < gates; ++i) {
            const float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(gates) * 6.2831853f;
            staticBox(s, cat("Gate", i), {laneRadius * std::sin(a), 1, laneRadius * std::cos(a)},
                      {width, 4, 3}, true, 90 + a * 57.29578f)
                .addComponent<EventCounter>();
        }
    }
};

struct TrafficWorld {
    explicit TrafficWorld(int trafficCars, int statics, int triggers, float radius,
                          LanePieces pieces = {}) {
        Scene& s = engine.emptyScene("Bench");
        staticBox(s, "Ground", {0, -1, 0}, {3000, 2, 3000}, false);
        GameObject& route = s.create("Loop");
        route.addComponent<WaypointRoute>();
        const int waypoints = 64;
        for (int i = 0; i < waypoints; ++i) {
            float a = static_cast<float>(i) / waypoints * 6.2831853f;
            s.create(cat("W", i), route)
                .transform()
                .setPosition({radius * std::sin(a), 0, radius * std::cos(a)});
        }
        for (int i = 0; i < statics; ++i) {
            float a = static_cast<float>(i) / static_cast<float>(statics) * 6.2831853f;
            float r = radius + (i % 2 ? 14.0f : -14.0f);
            staticBox(s, cat("Wall", i), {r * std::sin(a), 1, r * std::cos(a)}, {2, 2, 2}, false);
        }
        // The player's own lane, outside the traffic's: it drives round at its own pace without
        // running into the cars ahead.
        GameObject& lane = s.create("Lane");
        lane.addComponent<WaypointRoute>();
        laneRadius = radius + 6;
        for (int i = 0; i < waypoints; ++i) {
            float a = static_cast<float>(i) / waypoints * 6.2831853f;
            s.create(cat("L", i), lane)
                .transform()
                .setPosition({laneRadius * std::sin(a), 0, laneRadius * std::cos(a)});
        }
        pieces.build(s, laneRadius);
        for (int i = 0; i < triggers; ++i) {
            float a = (static_cast<float>(i) + 0.5f) / static_cast<float>(triggers) * 6.2831853f;
            auto& t = staticBox(s, cat("Zone", i), {radius * std::sin(a), 1, radius * std::cos(a)},
                                {20, 4, 3}, true);
            t.addComponent<EventCounter>();
        }
        GameObject& player = s.create("Player");
        player.tag = "Player";
        // Between waypoints 0 and 1, where no traffic car is spawned, facing along the loop.
        const float start = 0.5f / waypoints * 6.2831853f;
        player.transform().setPosition(
            {laneRadius * std::sin(start), 0.8f, laneRadius * std::cos(start)});
        player.transform().setRotation(Quat::euler(0, 90 + start * 57.29578f, 0));
        car = &player.addComponent<CarController>();
        events = &player.addComponent<EventCounter>();
        pilot = &player.addComponent<WaypointAutopilot>();
        pilot->follow(lane.getComponent<WaypointRoute>()->points(), true);
        pilot->next = 1;  // the waypoint ahead of the start
        if (trafficCars > 0) {
            GameObject& tmpl = makeTrafficCar(s, "Traffic", true);
            auto& spawner = s.create("Spawner").addComponent<TrafficSpawner>();
            spawner.carTemplate = Ref<GameObject>(tmpl);
            spawner.route = Ref<WaypointRoute>(route.getComponent<WaypointRoute>());
            spawner.count = trafficCars;
            spawner.recycleDistance = 1e6f;
        }
        for (int i = 0; i < 100; ++i) engine.frame(0.02f);  // spawn and settle
        vehicles = findVehicles();
    }

    // The bare simulation of the same world: the cars' driving AI, their handling and wheel
    // rays (which drive Bullet's vehicles), Bullet's step, and the poses written back to the
    // transforms the AI steers by.
    void bareStep() {
        auto& physics = engine.service<PhysicsSystem>();
        pilot->fixedUpdate();
        for (TrafficNavigation* n : navigation) n->fixedUpdate();
        for (TrafficAI* a : drivers) a->fixedUpdate();
        for (car::Vehicle* v : vehicles) v->beforeStep(0.02f);
        physics.world().bulletWorld().stepSimulation(0.02f, 0);
        physics.writeBack();
    }
    std::vector<car::Vehicle*> findVehicles() {
        std::vector<car::Vehicle*> out;
        if (car->vehicle()) out.push_back(car->vehicle());
        for (SimpleCar* sc : engine.findObjectsOfType<SimpleCar>())
            if (sc->vehicle()) out.push_back(sc->vehicle());
        navigation = engine.findObjectsOfType<TrafficNavigation>();
        drivers = engine.findObjectsOfType<TrafficAI>();
        return out;
    }

    Engine engine;
    std::vector<car::Vehicle*> vehicles;
    std::vector<TrafficNavigation*> navigation;
    std::vector<TrafficAI*> drivers;
    CarController* car = nullptr;
    WaypointAutopilot* pilot = nullptr;
    EventCounter* events = nullptr;
    float laneRadius = 0;
};

// Microseconds of this thread's CPU time per call: other processes on a busy machine do not
// count against either side.
template <class F>
double microsPer(int n, F&& f) {
    const double t0 = bench::threadSeconds();
    for (int i = 0; i < n; ++i) f();
    return (bench::threadSeconds() - t0) * 1e6 / n;
}

void BM_TrafficWorldFrame(benchmark::State& state) {
    TrafficWorld w(30, 200, 100, 150);
    for (auto _ : state) w.engine.frame(0.02f);
    // The same run, side by side: frames and bare steps alternate in blocks, and the player's
    // speed is sampled to show that it drives the whole time.
    double frame = 0, bare = 0, kmh = 0, slowest = 1e9;
    for (int round = 0; round < 10; ++round) {
        frame += microsPer(200, [&] { w.engine.frame(0.02f); });
        bare += microsPer(200, [&] { w.bareStep(); });
        const double v = w.car->speedKmh();
        kmh += v;
        slowest = std::min(slowest, v);
    }
    frame /= 10;
    bare /= 10;
    state.counters["frame_us"] = frame;
    state.counters["bare_step_us"] = bare;
    state.counters["ratio"] = frame / bare;
    state.counters["player_kmh"] = kmh / 10;
    std::printf(
        "traffic world, %d cores, one thread, no renderer: frame %.1f us (everything the game "
        "runs), bare step %.1f us (driving AI, "
        "car handling and wheel rays, Bullet's step, poses written back), ratio %.2f (goal <= "
        "1.1); player car at "
        "%.0f km/h on average, %.0f at the slowest sample\n",
        bench::usableCores(), frame, bare, frame / bare, kmh / 10, slowest);
}
BENCHMARK(BM_TrafficWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_StuntWorldFrame(benchmark::State& state) {
    // One car on a level's worth of pieces: it drives on 150 solid blocks laid end to end along
    // its lane and through 30 trigger gates across it (coins, save points).
    TrafficWorld w(0, 0, 0, 120, LanePieces{150, 30});
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) w.engine.frame(dt);
    // Timed in blocks; between them the car's place is sampled to show that it is on the pieces.
    double micros = 0;
    int onPieces = 0;
    const long events0 = w.events->events;
    const int blocks = 20;
    for (int b = 0; b < blocks; ++b) {
        micros += microsPer(300, [&] { w.engine.frame(dt); }) * 300;
        const Vec3 p = w.car->transform().position();
        const float off = std::abs(std::sqrt(p.x * p.x + p.z * p.z) - w.laneRadius);
        onPieces += off < LanePieces::width / 2 && p.y < 2;
    }
    const double frame = micros / (blocks * 300);
    const double realTime = (dt * 1e6) / frame;
    state.counters["frame_us"] = frame;
    state.counters["x_real_time"] = realTime;
    state.counters["on_pieces"] = static_cast<double>(onPieces) / blocks;
    std::printf(
        "stunt world (one car on 150 blocks along its lane, through 30 trigger gates) at 60 fps, "
        "%d cores, one thread, no renderer: frame %.2f us, %.0f x real time (goal >= 1000); "
        "the car on the pieces in %d of %d samples at %.0f km/h, %ld trigger and contact events\n",
        bench::usableCores(), frame, realTime, onPieces, blocks, w.car->speedKmh(),
        w.events->events - events0);
}
BENCHMARK(BM_StuntWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

SD_REGISTER(EventCounter)

BENCHMARK_MAIN();
