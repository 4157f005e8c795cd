// Frames per second of the window and where the CPU goes, for the scenes a player sees the
// most: a stunt level, the free-roam city (traffic and a police chase) and a drift track, each
// at the quality levels the settings screens choose (low 1, medium 3, high 4) at 1280x720 and
// 1920x1080. Each iteration is one simulation frame and one drawing. Goals at "High" on a
// software renderer: 60 fps at 1280x720 and 30 fps at 1920x1080; Low at least 1.8x High.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_window
//   [--raster_threads=N] [--screenshots=DIR]
//
// Mesa's llvmpipe shades pixels on its own threads: the program sets their number
// (LP_NUM_THREADS; --raster_threads, else the variable as given, else 5) before the first
// context and prints it with the cores the process may run on. The CPU time of a frame is
// split into the simulation (the main thread in the engine's frame), the submission (the main
// thread building and issuing the GL calls of the scene and the interface) and the rest (the
// rasteriser's threads shading, and the main thread waiting for the picture).
//
// --screenshots=DIR writes each case's picture in the state it is timed from (the same frame
// on every build, the headless game being deterministic) to DIR/NAME.png, to compare builds.
//
// The scenes: "TK_Gameplay" at stunt level 1 (the intro run out headless, the car then drives
// the level's route at 90 km/h; car_kmh is its mean speed while timed); "Gameplay" in free
// roam with three police cars after the player, who drives the thief's loop at 70 km/h;
// "TK_Gameplay" on drift track A; and a stand-in stunt track of about 300 renderers (road
// pieces, barriers, ramps, coins, lamps, a car with wheels and trails, a few point lights, a
// particle burst, a HUD) that does not change when the game's content does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "bench/Cores.h"
#include "bench/ThreadClock.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/ParticleSystem.h"
#include "platform/look/QualitySettings.h"
#include "platform/look/RenderSettings.h"
#include "platform/look/Renderer.h"
#include "platform/look/TrailRenderer.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Png.h"
#include "platform/window/WindowApp.h"
#include "platform/window/camera/ChaseCamera.h"
#include "play/Gamplay.h"

namespace {

using namespace sd;

std::string screenshotDir;

// Drives its object down the track at a steady speed, weaving a little.
class BenchDriver : public Behaviour {
    SD_COMPONENT(BenchDriver, Behaviour)
  public:
    static void describe(Describe<BenchDriver>&) {}
    void update() override {
        double t = engine().time().time;
        float z = static_cast<float>(std::fmod(t * 25.0, 560.0));
        float x = 3.0f * std::sin(static_cast<float>(t) * 0.8f);
        transform().setPosition({x, 0.7f, z});
        transform().setEulerAngles({0, 8.0f * std::cos(static_cast<float>(t) * 0.8f), 0});
    }
};
SD_REGISTER(BenchDriver)

GameObject& look(Scene& s, std::string name, MeshShape shape, Vec3 pos, Vec3 size,
                 const MaterialPtr& m, GameObject* parent = nullptr) {
    GameObject& g = s.create(std::move(name), parent);
    g.transform().setLocalPosition(pos);
    auto& r = g.addComponent<Renderer>();
    r.shape = shape;
    r.size = size;
    r.setSharedMaterial(m);
    return g;
}

void buildBenchTrack(Scene& s) {
    Engine& e = s.engine();
    auto sky = std::make_shared<Material>("Sky");
    sky->setColor("_SkyTint", Color(0.3f, 0.5f, 0.9f));
    sky->setColor("_GroundColor", Color(0.35f, 0.3f, 0.25f));
    e.service<RenderSettings>().setSkybox(sky);
    auto road = std::make_shared<Material>("Road", Color(0.4f, 0.4f, 0.42f));
    auto barrier = std::make_shared<Material>("Barrier", Color(0.9f, 0.9f, 0.9f));
    auto stripe = std::make_shared<Material>("Stripe", Color(0.85f, 0.15f, 0.1f));
    auto ramp = std::make_shared<Material>("Ramp", Color(0.95f, 0.6f, 0.1f));
    auto coin = std::make_shared<Material>("Coin", Color(1.0f, 0.85f, 0.1f));
    coin->setColor("_EmissionColor", Color(0.3f, 0.25f, 0.0f));
    auto pole = std::make_shared<Material>("Pole", Color(0.3f, 0.3f, 0.3f));
    auto lamp = std::make_shared<Material>("Lamp", Color(1, 1, 0.8f));
    lamp->setColor("_EmissionColor", Color(1, 1, 0.7f));
    auto grass = std::make_shared<Material>("Grass", Color(0.25f, 0.5f, 0.2f));

    auto& sun = s.create("Sun");
    sun.transform().setEulerAngles({45, 30, 0});
    auto& sl = sun.addComponent<Light>();
    sl.lightType = LightType::Directional;
    sl.shadows = true;

    look(s, "Ground", MeshShape::Plane, {0, -0.05f, 300}, {400, 1, 800}, grass);
    // 40 road pieces with barriers on both sides: 120 renderers.
    for (int i = 0; i < 40; ++i) {
        float z = static_cast<float>(i) * 15.0f;
        look(s, "Road " + std::to_string(i), MeshShape::Box, {0, -0.25f, z}, {12, 0.5f, 15}, road);
        look(s, "Barrier L " + std::to_string(i), MeshShape::Box, {-6.5f, 0.5f, z}, {0.4f, 1, 14},
             i % 2 ? barrier : stripe);
        look(s, "Barrier R " + std::to_string(i), MeshShape::Box, {6.5f, 0.5f, z}, {0.4f, 1, 14},
             i % 2 ? stripe : barrier);
    }
    // Ramps, coins and lamps: 10 + 80 + 2 × 40 renderers.
    for (int i = 0; i < 10; ++i)
        look(s, "Ramp " + std::to_string(i), MeshShape::Wedge,
             {static_cast<float>(i % 3 - 1) * 3, 0.75f, 40.0f + i * 55.0f}, {3, 1.5f, 6}, ramp);
    for (int i = 0; i < 80; ++i)
        look(s, "Coin " + std::to_string(i), MeshShape::Cylinder,
             {static_cast<float>(i % 5 - 2) * 2, 1.2f, 10.0f + i * 7.0f}, {1, 0.15f, 1}, coin);
    for (int i = 0; i < 40; ++i) {
        float x = i % 2 ? 8.5f : -8.5f, z = static_cast<float>(i) * 15.0f;
        look(s, "Pole " + std::to_string(i), MeshShape::Cylinder, {x, 3, z}, {0.3f, 6, 0.3f}, pole);
        look(s, "Lamp " + std::to_string(i), MeshShape::Sphere, {x, 6.2f, z}, {0.7f, 0.7f, 0.7f},
             lamp);
    }
    for (int i = 0; i < 6; ++i) {
        auto& pl = s.create("Light " + std::to_string(i));
        pl.transform().setPosition({i % 2 ? 8.5f : -8.5f, 6, static_cast<float>(i) * 90.0f});
        auto& l = pl.addComponent<Light>();
        l.color = Color(1, 0.9f, 0.6f);
        l.range = 25;
        l.intensity = 1.5f;
    }
    // The car: body and four wheels, trails, an exhaust burst.
    auto paint = std::make_shared<Material>("Paint", Color(0.1f, 0.3f, 0.9f));
    auto glass = std::make_shared<Material>("Glass", Color(0.1f, 0.1f, 0.15f));
    auto tyre = std::make_shared<Material>("Tyre", Color(0.05f, 0.05f, 0.05f));
    auto& car = s.create("Car");
    car.addComponent<BenchDriver>();
    auto& body = s.create("Body", car);
    auto& br = body.addComponent<Renderer>();
    br.shape = MeshShape::Car;
    br.size = {1.9f, 1.1f, 4.2f};
    br.setSharedMaterials({paint, glass});
    for (int i = 0; i < 4; ++i)
        look(s, "Wheel " + std::to_string(i), MeshShape::Wheel,
             {i % 2 ? 0.85f : -0.85f, -0.4f, i < 2 ? 1.3f : -1.3f}, {0.25f, 0.68f, 0.68f}, tyre,
             &car);
    for (int i = 0; i < 2; ++i) {
        auto& ex = s.create("Exhaust " + std::to_string(i), car);
        ex.transform().setLocalPosition({i ? 0.4f : -0.4f, -0.2f, -2.1f});
        auto& t = ex.addComponent<TrailRenderer>();
        t.width = 0.3f;
        t.time = 1.5f;
        t.color = Color(0.3f, 0.6f, 1.0f);
    }
    auto& fx = s.create("Burst", car);
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.loop = true;
    ps.burstCount = 40;

    auto& cam = s.create("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    cam.addComponent<ChaseCamera>().target = Ref<GameObject>(car);

    // A HUD: speed label, gauge, a few buttons.
    auto& canvas = s.create("Canvas");
    canvas.addComponent<RectTransform>();
    canvas.addComponent<Canvas>();
    auto element = [&](std::string name, Vec2 pos, Vec2 size) -> GameObject& {
        auto& g = s.create(std::move(name), canvas);
        g.addComponent<RectTransform>().place(pos, size);
        return g;
    };
    auto& label = element("Speed", {-700, 450}, {400, 100}).addComponent<Text>();
    label.text = "128 km/h";
    label.fontSize = 60;
    label.color = Color::white();
    auto& gauge = element("Gauge", {700, -400}, {300, 40}).addComponent<Image>();
    gauge.imageType = ImageType::Filled;
    gauge.setFillAmount(0.7f);
    for (int i = 0; i < 4; ++i)
        element("Button " + std::to_string(i), {-800.0f + i * 160, -420}, {140, 140})
            .addComponent<Image>();
}

enum class Which { Stunt, City, Drift, StandIn };

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Registers the scene to draw and returns its name.
std::string benchScene(Engine& engine, Which which) {
    if (which == Which::StandIn) {
        engine.registerScene("BenchTrack", buildBenchTrack);
        return "BenchTrack";
    }
    content::registerScenes(engine);
    if (which == Which::City) {
        engine.prefs().setInt("mode", 1);  // free roam: the traffic runs
        return "Gameplay";
    }
    engine.prefs().setInt("modes", which == Which::Drift ? 5 : 1);
    engine.prefs().setInt("stuntLevels", 0);
    return "TK_Gameplay";
}

struct Session {
    Engine engine;
    std::unique_ptr<WindowApp> app;
    std::string error;
};

std::unique_ptr<Session> open(Which which, int quality, int height) {
    auto s = std::make_unique<Session>();
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) {
        s->error = "no DISPLAY: run under xvfb-run -a";
        return s;
    }
    log::setStderrLevel(LogLevel::Error);
    s->engine.setPrefs(PreferenceStore::inMemory());
    s->engine.loadScene(benchScene(s->engine, which));
    s->engine.service<QualitySettings>().setQualityLevel(quality);
    WindowOptions o;
    o.height = height;
    o.width = height * 16 / 9;
    o.vsync = false;
    o.sound = false;
    try {
        s->app = std::make_unique<WindowApp>(s->engine, o);
    } catch (const std::exception& e) {
        s->error = e.what();
    }
    return s;
}

// Brings the scene to the state that is timed: the intro over, the car under way. Empty when
// it got there, else why not.
std::string getUnderWay(Session& s, Which which) {
    Engine& e = s.engine;
    const float dt = 1.0f / 60.0f;
    // Shaders and glyphs are made in the first drawings.
    for (int i = 0; i < 5; ++i) s.app->stepOneFrame();
    if (which == Which::StandIn) return {};
    if (which == Which::City) {
        e.runFrames(3);
        Gamplay* game = Gamplay::instance.get();
        CarController* car = CarController::current();
        const GameObject* route = e.find("City/ThiefRoute");
        if (!game || !car || !route) return "no game, car or thief route in the city";
        for (int i = 0; i < 3; ++i) game->SpawnPoliceCar();  // a chase on top of the traffic
        std::vector<Vec3> loop;
        for (auto& w : route->children()) loop.push_back(w->transform().position());
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        pilot.targetSpeed = 70;
        pilot.follow(loop, true);
        for (int i = 0; i < 300; ++i) e.frame(dt);  // traffic spawned, police under way
    } else {
        for (int i = 0; i < 400; ++i) e.frame(dt);  // the level's intro
        CarController* car = CarController::current();
        if (!car) return "no car in the level";
        if (const WaypointRoute* route = WaypointRoute::declaredRoute(e)) {
            auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
            pilot.targetSpeed = 90;
            pilot.follow(route->points(), false);
        } else if (which == Which::Stunt) {
            return "no route in the stunt level";
        }
        // Up to speed before the clock starts.
        for (int i = 0; i < 240; ++i) e.frame(dt);
    }
    // The picture settles (trails, interpolation) in a few drawn frames.
    for (int i = 0; i < 10; ++i) s.app->stepOneFrame();
    return {};
}

const char* settingsName(int level) {
    return level == 1 ? "Low" : level == 3 ? "Medium" : level == 4 ? "High" : "?";
}

// FEEL, when given, turns the window's effects and interface motion on or off for the run.
void run(benchmark::State& state, Which which, int feel = -1) {
    const int level = static_cast<int>(state.range(0));
    auto s = open(which, level, static_cast<int>(state.range(1)));
    if (!s->app) {
        state.SkipWithError(s->error.c_str());
        return;
    }
    if (std::string why = getUnderWay(*s, which); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    s->engine.service<QualitySettings>().setQualityLevel(level);
    if (feel >= 0) s->app->setFeelEffects(feel != 0);
    if (!screenshotDir.empty()) {
        s->app->stepOneFrame();
        const char* kinds[] = {"stunt", "city", "drift", "standin"};
        const std::string name = std::string(kinds[static_cast<int>(which)]) + "_q" +
                                 std::to_string(level) + "_" + std::to_string(state.range(1));
        if (auto why = gfx::writePng(screenshotDir + "/" + name + ".png", s->app->capture()))
            std::fprintf(stderr, "bench_window: %s\n", why->c_str());
    }
    state.SetLabel(std::string(settingsName(level)) + " (table \"" +
                   std::string(QualitySettings::levelName(level)) + "\")");
    double kmh = 0;
    const WindowApp::CpuTotals cpu0 = s->app->cpuTotals();
    const double process0 = processSeconds();
    for (auto _ : state) {
        s->app->stepOneFrame();
        if (CarController* car = CarController::current()) kmh += car->speedKmh();
    }
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const WindowApp::CpuTotals cpu1 = s->app->cpuTotals();
    const double sim = (cpu1.simulate - cpu0.simulate) / frames * 1e3;
    const double submit = (cpu1.submit - cpu0.submit) / frames * 1e3;
    const double all = (processSeconds() - process0) / frames * 1e3;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sim_ms"] = sim;
    state.counters["submit_ms"] = submit;
    state.counters["rest_ms"] = all - sim - submit;
    state.counters["cpu_ms"] = all;
    state.counters["draw_calls"] = s->app->drawCalls();
    state.counters["scene_calls"] = s->app->stats().sceneDrawCalls;
    state.counters["renderers"] = s->app->stats().renderers;
    if (feel >= 0) state.counters["particles"] = s->app->stats().particles;
    state.counters["triangles"] = s->app->stats().triangles;
    state.counters["occluders"] = s->app->stats().occluders;
    if (which != Which::StandIn) state.counters["car_kmh"] = kmh / frames;
}

void BM_StuntLevel(benchmark::State& state) { run(state, Which::Stunt); }
void BM_City(benchmark::State& state) { run(state, Which::City); }
void BM_DriftTrack(benchmark::State& state) { run(state, Which::Drift); }
void BM_StandInTrack(benchmark::State& state) { run(state, Which::StandIn); }
// The window's effects and interface motion (skid marks, flame, speed lines, confetti, coin
// glints, the landing shake, sliding panels, easing bars) off and on, side by side, in each
// driving scene at the default quality: what they cost a frame.
void BM_Effects(benchmark::State& state) {
    run(state, static_cast<Which>(state.range(2)), static_cast<int>(state.range(3)));
}

// Arguments: quality level, window height (16:9).
void levels(benchmark::internal::Benchmark* b) {
    for (int height : {720, 1080})
        for (int level : {4, 3, 1}) b->Args({level, height});
    b->ArgNames({"quality", "height"})->Unit(benchmark::kMillisecond)->MinTime(1.5)->UseRealTime();
}
BENCHMARK(BM_StuntLevel)->Apply(levels);
BENCHMARK(BM_City)->Apply(levels);
BENCHMARK(BM_DriftTrack)->Apply(levels);
BENCHMARK(BM_Effects)->Apply([](benchmark::internal::Benchmark* b) {
    for (int scene : {0, 1, 2})
        for (int on : {0, 1}) b->Args({QualitySettings::kDefaultLevel, 720, scene, on});
    b->ArgNames({"quality", "height", "scene", "effects"})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.5)
        ->UseRealTime();
});
BENCHMARK(BM_StandInTrack)
    ->Args({4, 720})
    ->Args({1, 720})
    ->ArgNames({"quality", "height"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The value of the option PREFIX ("--name="), taken out of the arguments; "" without it.
std::string takeOption(int& argc, char** argv, const char* prefix) {
    const size_t n = std::strlen(prefix);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, n) == 0) {
            std::string value = argv[i] + n;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // The rasteriser's thread count, before any context exists.
    std::string threads = takeOption(argc, argv, "--raster_threads=");
    screenshotDir = takeOption(argc, argv, "--screenshots=");
    if (threads.empty()) {
        const char* env = std::getenv("LP_NUM_THREADS");
        threads = env && *env ? env : "5";
    }
    setenv("LP_NUM_THREADS", threads.c_str(), 1);
    const std::string coreCount = std::to_string(bench::usableCores());
    std::printf("bench_window: %s cores for the process, %s rasteriser threads (LP_NUM_THREADS)\n",
                coreCount.c_str(), threads.c_str());
    benchmark::AddCustomContext("cores", coreCount);
    benchmark::AddCustomContext("raster_threads", threads);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
