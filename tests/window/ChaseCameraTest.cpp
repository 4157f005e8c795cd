// The chase camera behind the current car, and its boost zoom eased out by "zoomOut".
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/car/CarComponents.h"
#include "platform/look/Animator.h"
#include "platform/look/Camera.h"
#include "platform/look/Material.h"
#include "platform/look/Renderer.h"
#include "platform/physics/Components.h"
#include "platform/window/camera/ChaseCamera.h"

using namespace sd;

TEST(ChaseCamera, FollowsTheTargetFromBehindAndTurnsWithIt) {
    Engine engine;
    engine.setRendering(true);  // the camera moves only for a window
    Scene& s = engine.emptyScene();
    auto& car = s.create("Car");
    car.transform().setPosition({10, 0, 20});
    auto& camObj = s.create("Cam");
    camObj.addComponent<Camera>();
    auto& chase = camObj.addComponent<ChaseCamera>();
    chase.target = Ref<GameObject>(car);
    engine.frame();
    Vec3 p = camObj.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.z, 20 - chase.distance, 1e-3f) << "the first frame cuts to the resting place";
    EXPECT_NEAR(p.y, chase.height, 1e-3f);
    EXPECT_GT(dot(camObj.transform().forward(), Vec3{0, 0, 1}), 0.9f);

    // The car turns right: after a while the camera is behind it again, to its west.
    car.transform().setEulerAngles({0, 90, 0});
    engine.runSeconds(3);
    p = camObj.transform().position();
    EXPECT_NEAR(p.x, 10 - chase.distance, 0.2f);
    EXPECT_NEAR(p.z, 20, 0.2f);
}

TEST(ChaseCamera, ZoomOutTriggerEasesBackToRest) {
    Engine engine;
    engine.setRendering(true);  // the camera moves only for a window
    Scene& s = engine.emptyScene();
    auto& car = s.create("Car");
    auto& camObj = s.create("Cam");
    auto& cam = camObj.addComponent<Camera>();
    auto& anim = camObj.addComponent<Animator>();
    auto& chase = camObj.addComponent<ChaseCamera>();
    chase.target = Ref<GameObject>(car);
    engine.frame();
    EXPECT_EQ(chase.zoom(), 0);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
    anim.setTrigger("zoomOut");
    engine.frame();
    EXPECT_FALSE(anim.isTriggerSet("zoomOut")) << "the camera consumes the trigger";
    EXPECT_EQ(chase.zoom(), 0);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
}

TEST(ChaseCamera, BoostClosesInAndZoomOutEasesBack) {
    Engine engine;
    engine.setRendering(true);  // the camera moves only for a window
    Scene& s = engine.emptyScene();
    auto& carObj = s.create("Car");
    carObj.transform().setPosition({0, 1, 0});
    auto& car = carObj.addComponent<CarController>();
    auto& camObj = s.create("Cam");
    auto& cam = camObj.addComponent<Camera>();
    auto& anim = camObj.addComponent<Animator>();
    auto& chase = camObj.addComponent<ChaseCamera>();  // follows the current car
    engine.frame();
    ASSERT_EQ(CarController::current(), &car);
    for (int i = 0; i < 60; ++i) {
        car.boost();
        engine.frame();
    }
    EXPECT_GT(chase.zoom(), 0.9f);
    EXPECT_GT(cam.fieldOfView, 60 + chase.boostFovGain * 0.9f);
    // The boost ends: the view stays in until the boost button says "zoomOut".
    engine.runSeconds(0.5);
    EXPECT_GT(chase.zoom(), 0.9f);
    anim.setTrigger("zoomOut");
    engine.runSeconds(0.3);
    float midway = chase.zoom();
    EXPECT_LT(midway, 0.9f);
    EXPECT_GT(midway, 0.0f) << "eased, not cut";
    engine.runSeconds(3);
    EXPECT_EQ(chase.zoom(), 0);
    EXPECT_FLOAT_EQ(cam.fieldOfView, 60);
}

namespace {

constexpr float kDt = 1.0f / 60;  // the engine's default frame

// Yaw in degrees of a direction on the ground (0 along +z, 90 along +x).
float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * kRad2Deg; }
float angleBetween(float a, float b) { return std::fmod(b - a + 540.0f, 360.0f) - 180.0f; }

// A scene with a car-sized target (its look a 1.9 x 1.2 x 4.2 box standing on its origin)
// and a chase camera on it; the camera moves as it does in a window.
struct ChaseFixture {
    Engine engine;
    Scene& scene;
    GameObject& car;
    GameObject& camObj;
    ChaseCamera& chase;
    float yaw = 0;  // the car's heading, degrees

    ChaseFixture()
        : scene((engine.setRendering(true), engine.service<PhysicsSystem>(), engine.emptyScene())),
          car(scene.create("Car")),
          camObj(scene.create("Cam")),
          chase(camObj.addComponent<ChaseCamera>()) {
        auto& look = car.addComponent<Renderer>();
        look.size = {1.9f, 1.2f, 4.2f};
        look.center = {0, 0.6f, 0};
        look.setSharedMaterial(std::make_shared<Material>("Paint", Color(0.9f, 0.1f, 0.1f)));
        camObj.addComponent<Camera>();
        chase.target = Ref<GameObject>(car);
    }
    // A static block of SIZE centred at CENTRE, turned PITCH degrees about x.
    GameObject& block(Vec3 centre, Vec3 size, float pitch = 0) {
        auto& b = scene.create("Block");
        b.transform().setPosition(centre);
        b.transform().setEulerAngles({pitch, 0, 0});
        auto& box = b.addComponent<BoxCollider>();
        box.size = size;
        box.refresh();
        return b;
    }
    Vec3 cam() const { return camObj.transform().position(); }
    // Where the camera is in the car's own frame.
    Vec3 camInCar() const {
        return car.transform().rotation().inverse() * (cam() - car.transform().position());
    }
    // The yaw the camera looks along, and the yaw of the line from the camera to the car.
    float viewYaw() const { return yawOf(camObj.transform().forward()); }
    float orbitYaw() const { return yawOf(car.transform().position() - cam()); }
    // Drives the car SECONDS at SPEED units a second, turning RATE degrees a second.
    void drive(float seconds, float speed, float rate) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            Transform& t = car.transform();
            yaw += rate * kDt;
            t.setRotation(Quat::euler(0, yaw, 0));
            t.setPosition(t.position() + t.forward() * (speed * kDt));
            engine.frame();
        }
    }
};

}  // namespace

// A steering correction shows at once: in a steady turn the camera stays close behind the
// car's heading, and after a short change of heading it is behind the car again within a
// fifth of a second.
TEST(ChaseCamera, FollowsTheCarsYawCloselyEnoughToJudgeACorrection) {
    {
        ChaseFixture f;
        f.engine.frame();
        f.drive(2.0f, 20, 90);  // a tight turn at 72 km/h
        EXPECT_LT(std::fabs(angleBetween(f.orbitYaw(), yawOf(f.car.transform().forward()))), 12)
            << "camera heading lag in a steady turn";
    }
    ChaseFixture g;
    g.engine.frame();
    g.drive(1.0f, 20, 0);
    g.drive(0.1f, 20, 100);  // a tap: 10 degrees of heading
    g.drive(0.2f, 20, 0);
    EXPECT_LT(std::fabs(angleBetween(g.orbitYaw(), yawOf(g.car.transform().forward()))), 2.5f)
        << "heading lag 0.2 s after the tap";
    EXPECT_LT(std::fabs(g.camInCar().x), 0.5f) << "behind the car, not off to the side";
}

// In a turn the view leads into the bend (the road ahead of the car is on screen); on a
// straight it looks straight at the car.
TEST(ChaseCamera, LooksAheadIntoTurns) {
    struct Case {
        const char* what;
        float rate;    // degrees a second, positive to the right
        float lo, hi;  // the view's lead over the line to the car, degrees
    };
    for (const Case& c : {Case{"right turn", 60, 4, 13}, Case{"left turn", -60, -13, -4},
                          Case{"straight", 0, -0.5f, 0.5f}}) {
        ChaseFixture f;
        f.engine.frame();
        f.drive(1.5f, 15, c.rate);
        const float lead = angleBetween(f.orbitYaw(), f.viewYaw());
        EXPECT_GT(lead, c.lo) << c.what;
        EXPECT_LT(lead, c.hi) << c.what;
    }
}

// Wherever the car stands the camera is where a camera could be: above the surface under it,
// on the car's side of a wall and outside the car, with its view of the car clear.
TEST(ChaseCamera, NeverUnderTheGroundInAWallOrInsideTheCar) {
    struct Case {
        const char* what;
        void (*build)(ChaseFixture&);
    };
    const Case cases[] = {
        {"on flat ground",
         [](ChaseFixture& f) {
             f.block({0, -0.5f, 0}, {200, 1, 200});
         }},
        {"a crest behind the car (driving downhill)",
         [](ChaseFixture& f) {
             f.block({0, -0.5f, 0}, {200, 1, 200});
             f.block({0, 1.5f, -14}, {40, 8, 20}, -25);  // rises to well above the car behind it
         }},
        {"backed up to a wall",
         [](ChaseFixture& f) {
             f.block({0, -0.5f, 0}, {200, 1, 200});
             f.block({0, 5, -2.6f}, {40, 10, 1});  // 0.1 m behind the car's tail
         }},
        {"under a low roof",
         [](ChaseFixture& f) {
             f.block({0, -0.5f, 0}, {200, 1, 200});
             f.block({0, 2.4f, -20}, {40, 0.4f, 36});  // a roof 2.2 m up, over the camera's place
         }},
    };
    for (const Case& c : cases) {
        ChaseFixture f;
        c.build(f);
        auto& physics = f.engine.service<PhysicsSystem>();
        std::string problem;  // the first frame's, if any
        for (int frame = 0; frame < 30 && problem.empty(); ++frame) {
            f.drive(kDt, 0, 0);
            const Vec3 cam = f.cam();
            const Vec3 focus = f.car.transform().position() + Vec3{0, f.chase.lookHeight, 0};
            const Vec3 toCam = cam - focus;
            const Vec3 local = f.camInCar();
            auto under = physics.raycast(cam, {0, -1, 0}, 200);
            const std::string at = " at frame " + std::to_string(frame);
            if (!under)
                problem = "nothing under the camera: it is below the ground" + at;
            else if (under->distance < 0.3f)
                problem = "the camera sits on the surface under it" + at;
            else if (physics.raycast(focus, toCam.normalized(), toCam.length()))
                problem = "a wall between the car and the camera" + at;
            else if (std::fabs(local.x) < 0.95f && local.y > 0 && local.y < 1.2f &&
                     std::fabs(local.z) < 2.1f)
                problem = "the camera is inside the car" + at;
        }
        EXPECT_EQ(problem, "") << c.what;
        EXPECT_GT(dot(f.camObj.transform().forward(),
                      (f.car.transform().position() - f.cam()).normalized()),
                  0.9f)
            << c.what << ": looks at the car";
    }
}

// A post between the car and the camera pulls the camera in at once; once it is gone the
// camera eases back out rather than popping back in one frame.
TEST(ChaseCamera, APostBetweenPullsTheCameraInAndItEasesBackOut) {
    ChaseFixture f;
    f.block({0, -0.5f, 0}, {200, 1, 200});
    GameObject& post = f.block({0, 3, -5}, {0.4f, 6, 0.4f});
    const Vec3 focus = f.car.transform().position() + Vec3{0, f.chase.lookHeight, 0};
    f.drive(kDt, 0, 0);
    const float in = (f.cam() - focus).length();
    EXPECT_LT(in, 5.0f) << "on the car's side of the post";
    post.setActive(false);
    f.drive(kDt, 0, 0);
    const float full =
        std::sqrt(f.chase.distance * f.chase.distance +
                  (f.chase.height - f.chase.lookHeight) * (f.chase.height - f.chase.lookHeight));
    EXPECT_LT((f.cam() - focus).length(), in + (full - in) * 0.2f) << "eased out, not popped";
    f.drive(2.0f, 0, 0);
    EXPECT_NEAR((f.cam() - focus).length(), full, 0.05f) << "back at its resting place";
}

// A car put somewhere else (a respawn at a save point, a teleport) gets a cut to its resting
// place behind it at once; a car that merely drives fast is followed as always.
TEST(ChaseCamera, CutsBehindACarPutSomewhereElseButNotBehindAFastOne) {
    struct Case {
        const char* what;
        float speed;  // units a second before the jump
        Vec3 jump;    // moved in one frame
        bool cut;
    };
    for (const Case& c : {Case{"a respawn far back", 20, {60, 30, -200}, true},
                          Case{"a respawn a few metres off", 0, {4, 0, -5}, true},
                          Case{"driving at 300 km/h", 83, {0, 0, 83 * kDt}, false}}) {
        ChaseFixture f;
        f.engine.frame();
        f.drive(1.0f, c.speed, 0);
        Transform& t = f.car.transform();
        f.yaw = 90;  // the car turns about as it moves
        t.setPositionAndRotation(t.position() + c.jump, Quat::euler(0, f.yaw, 0));
        f.engine.frame();
        const Vec3 behind = f.camInCar();
        if (c.cut) {
            EXPECT_NEAR(behind.x, 0, 1e-3f) << c.what;
            EXPECT_NEAR(behind.z, -f.chase.distance, 1e-3f) << c.what;
            EXPECT_NEAR(behind.y, f.chase.height, 1e-3f) << c.what;
        } else {
            EXPECT_GT(std::fabs(behind.x), 2) << c.what << ": the camera swings round, no cut";
        }
    }
}

// Speed shows: at full speed the camera sits further back with a wider view, easing there
// over a second or two and back again when the car slows.
TEST(ChaseCamera, PullsBackAndWidensWithSpeed) {
    ChaseFixture f;
    f.engine.frame();
    const float fov0 = f.camObj.getComponent<Camera>()->fieldOfView;
    auto behind = [&] { return -f.camInCar().z; };
    f.drive(1.0f, 2, 0);
    const float slow = behind();
    EXPECT_NEAR(slow, f.chase.distance, 0.15f) << "at walking pace it rests where it was put";
    f.drive(0.3f, f.chase.fullSpeedKmh / 3.6f, 0);
    EXPECT_LT(behind(), slow + f.chase.speedDistance * 0.5f) << "eased, not a jump";
    f.drive(4.0f, f.chase.fullSpeedKmh / 3.6f, 0);
    EXPECT_NEAR(behind(), slow + f.chase.speedDistance, 0.2f);
    EXPECT_NEAR(f.camObj.getComponent<Camera>()->fieldOfView, fov0 + f.chase.speedFovGain, 0.5f);
    f.drive(5.0f, 2, 0);
    EXPECT_NEAR(behind(), slow, 0.2f) << "back in once the car slows";
}
