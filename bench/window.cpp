// Frames per second of the window at 1280x720 and 1920x1080: the simulation frame plus
// drawing the 3D scene and the interface, on whatever OpenGL the display offers (under Xvfb
// with LIBGL_ALWAYS_SOFTWARE=1 that is Mesa's llvmpipe). Goals at the quality a new player
// starts with (the settings' "High", level 4): 60 at 1280x720, 30 at 1920x1080.
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_window
//
// Two scenes: the game's "TK_Gameplay" (stunt level 1, from content/, run for a few seconds
// so the intro is over, then the car drives the level's route, timed from four seconds into
// the drive for at least two seconds; car_kmh is its mean speed then) and a stand-in stunt track of about 300 renderers
// (road pieces, barriers, ramps, coins, lamps, a car with wheels and trails, a few point
// lights, a particle burst, a HUD) that does not change when the game's content does. Each
// runs at the quality levels the settings screens choose (low 1, medium 3, high 4).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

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
#include "platform/window/WindowApp.h"
#include "platform/window/camera/ChaseCamera.h"

namespace {

using namespace sd;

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

enum class Which { TKGameplay, StandIn };

// Registers the scene to draw and returns its name.
std::string benchScene(Engine& engine, Which which) {
    if (which == Which::StandIn) {
        engine.registerScene("BenchTrack", buildBenchTrack);
        return "BenchTrack";
    }
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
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
    log::setStderrLevel(LogLevel::Warning);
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

// One simulation frame and one drawing, per iteration, at each quality level the settings
// screens use (low 1, medium 3, high 4).
void run(benchmark::State& state, Which which) {
    auto s = open(which, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!s->app) {
        state.SkipWithError(s->error.c_str());
        return;
    }
    // The settings screens' name for the level, then the quality table's own.
    const int level = static_cast<int>(state.range(0));
    const char* choice = level == 1 ? "Low" : level == 3 ? "Medium" : level == 4 ? "High" : "";
    state.SetLabel(std::string("settings ") + choice + ", table \"" +
                   std::string(QualitySettings::levelName(level)) + "\"");
    // Warm up (shaders, glyphs) and, in the game's scene, wait out the level intro; then the
    // car drives the level's route as a player would.
    for (int i = 0; i < (which == Which::TKGameplay ? 400 : 10); ++i) s->app->stepOneFrame();
    if (which == Which::TKGameplay) {
        CarController* car = CarController::current();
        const WaypointRoute* route = WaypointRoute::declaredRoute(s->engine);
        if (!car || !route) {
            state.SkipWithError("no car or route in the stunt level");
            return;
        }
        auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
        pilot.targetSpeed = 90;
        pilot.follow(route->points(), false);
        // Up to speed before the clock starts, so the frames timed are of a car on its way
        // down the level, not one pulling away from the start line.
        for (int i = 0; i < 240; ++i) s->app->stepOneFrame();
    }
    double kmh = 0;
    for (auto _ : state) {
        s->app->stepOneFrame();
        if (CarController* car = CarController::current()) kmh += car->speedKmh();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s->app->drawCalls();
    state.counters["renderers"] = s->app->stats().renderers;
    // The car's mean speed over the frames timed.
    if (which == Which::TKGameplay && state.iterations() > 0)
        state.counters["car_kmh"] = kmh / static_cast<double>(state.iterations());
}

void BM_TKGameplay(benchmark::State& state) { run(state, Which::TKGameplay); }
void BM_StandInTrack(benchmark::State& state) { run(state, Which::StandIn); }
// Arguments: quality level, window height (16:9). The goals: 60 fps at 1280x720 and 30 fps at
// 1920x1080 at the level a new player starts with (4, the settings' "High") on the software
// renderer.
BENCHMARK(BM_TKGameplay)
    ->Args({4, 720})
    ->Args({4, 1080})
    ->Args({1, 720})
    ->Args({3, 720})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_StandInTrack)->Args({1, 720})->Args({3, 720})->Args({4, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
