// The chase cameras of the game's driving scenes: after a respawn (or any put-back of the
// car) the camera is behind the car at once, above the road and outside the car.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/look/Camera.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/camera/ChaseCamera.h"

using namespace sd;

namespace {

// Where the camera stands against the car and the road; empty when that is where a camera
// can be: outside the car's box, with a clear view of the car, not under the road the car is
// on and not sitting on the surface under it.
std::string misplaced(Engine& engine, const Camera& cam, const CarController& car) {
    auto& physics = engine.service<PhysicsSystem>();
    auto solid = [&](Vec3 from, Vec3 to) {
        const Vec3 d = to - from;
        auto hit = physics.raycast(from, d.normalized(), d.length());
        return hit && !hit->rigidbody;
    };
    const Vec3 c = cam.transform().position();
    const Transform& t = car.transform();
    const Vec3 focus = t.position() + Vec3{0, 1, 0};
    const Vec3 local = t.rotation().inverse() * (c - t.position());
    if (std::fabs(local.x) < 1.0f && local.y > -0.5f && local.y < 1.5f && std::fabs(local.z) < 2.3f)
        return "inside the car";
    if (solid(focus, c)) return "behind a wall or the road";
    if (c.y < focus.y && solid(c, {c.x, focus.y, c.z})) return "under the road";
    if (solid(c, c - Vec3{0, 0.3f, 0})) return "on the road";
    return "";
}

// The scene's chase camera and its car after the intro, the game rendering as in a window.
struct Play {
    Engine engine;
    Camera* cam = nullptr;
    ChaseCamera* chase = nullptr;
    CarController* car = nullptr;

    Play(const char* scene, std::initializer_list<std::pair<const char*, int>> prefs) {
        engine.setRendering(true);
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        for (auto [key, value] : prefs) engine.prefs().setInt(key, value);
        engine.loadScene(scene);
        engine.runFrames(360);
        car = CarController::current();
        cam = Camera::main(engine);
        if (cam) chase = cam->getComponent<ChaseCamera>();
    }
    Vec3 camInCar() const {
        const Transform& t = car->transform();
        return t.rotation().inverse() * (cam->transform().position() - t.position());
    }
};

}  // namespace

// Stunt level 1: the car is steered off the road, falls and is put back at the start; the
// first frame after the put-back shows it from behind, and no frame after shows the camera
// under the road or inside the car.
TEST(ChaseCameraInPlay, AfterAStuntRespawnTheCameraIsBehindTheCarAboveTheRoad) {
    Play p("TK_Gameplay", {{"modes", 1}, {"stuntLevels", 0}});
    ASSERT_NE(p.car, nullptr);
    ASSERT_NE(p.chase, nullptr) << "the main camera chases the car";
    auto& driver = p.car->gameObject().addComponent<ScriptedDriver>();
    driver.hold({1, 0, 0, false}, 2.0f);
    driver.hold({1, 0, 1.0f, false}, 3.0f);
    driver.hold({0, 0, 0, false}, 8.0f);
    Vec3 last = p.car->transform().position();
    int putBack = -1;
    std::string problem;
    for (int i = 0; i < 900 && problem.empty() && (putBack < 0 || i < putBack + 120); ++i) {
        p.engine.frame();
        const Vec3 now = p.car->transform().position();
        if (putBack < 0 && (now - last).length() > 20) {
            putBack = i;
            const Vec3 behind = p.camInCar();
            EXPECT_NEAR(behind.x, 0, 0.5f) << "behind the car on the first frame";
            EXPECT_NEAR(behind.z, -p.chase->distance, 1.0f) << "at its resting distance";
        }
        last = now;
        if (putBack >= 0) {
            std::string m = misplaced(p.engine, *p.cam, *p.car);
            if (!m.empty())
                problem = m + " " + std::to_string(i - putBack) + " frames after the respawn";
        }
    }
    ASSERT_GE(putBack, 0) << "the car fell and was put back";
    EXPECT_EQ(problem, "");
}

// Every family's driving scene: a car put back where it started (as their respawns and
// checkpoints do) is shown from behind at once, with the road under the camera.
TEST(ChaseCameraInPlay, EveryFamilysCameraCutsBehindACarPutBack) {
    struct Case {
        const char* scene;
        std::initializer_list<std::pair<const char*, int>> prefs;
    };
    for (const Case& c :
         {Case{"TK_Gameplay", {{"modes", 1}, {"stuntLevels", 0}}},
          Case{"GamePlay", {{"Mode", 1}, {"LevelSelected", 0}}}, Case{"Gameplay", {{"mode", 1}}}}) {
        Play p(c.scene, c.prefs);
        ASSERT_NE(p.car, nullptr) << c.scene;
        ASSERT_NE(p.chase, nullptr) << c.scene << ": the main camera chases the car";
        const Vec3 start = p.car->transform().position();
        const Quat facing = p.car->transform().rotation();
        auto& driver = p.car->gameObject().addComponent<ScriptedDriver>();
        driver.hold({1, 0, 0.6f, false}, 3.0f);
        p.engine.runSeconds(3.0);
        ASSERT_GT((p.car->transform().position() - start).length(), 10)
            << c.scene << ": the car drove";
        p.car->placeAt(start, facing);
        p.engine.frame();
        const Vec3 behind = p.camInCar();
        EXPECT_NEAR(behind.x, 0, 0.5f) << c.scene;
        EXPECT_LT(behind.z, -p.chase->distance * 0.5f) << c.scene << ": behind the car";
        EXPECT_EQ(misplaced(p.engine, *p.cam, *p.car), "") << c.scene;
    }
}
