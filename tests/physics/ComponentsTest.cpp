/*
 * Checks the physics, car, input and traffic components by running them in an engine, one fixed
 * step per frame, and comparing the outcome with values worked out by hand. The physics and
 * traffic tests share a fixture that lays a flat ground and builds boxes and cars on it; a
 * recording component attached to either side of an encounter counts the callbacks that side
 * hears. A test usually lets the car settle for some steps, acts on it, then steps again before it
 * looks, because contacts and triggers are found while stepping. The two input tests need no
 * scene: they feed tables of raw controls to mobileInput and compare the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/traffic/Traffic.h"

namespace sd {

// Records the physics callbacks its object hears.
class Recorder : public Behaviour {
    SD_COMPONENT(Recorder, Behaviour)
  public:
    // Holds enters and exits in the order heard, so a test can compare the whole sequence at once.
    std::vector<std::string> log;
    int enters = 0, stays = 0, exits = 0, contacts = 0;
    std::string lastContactTag;
    void onTriggerEnter(Collider& c) override {
        ++enters;
        log.push_back(cat("enter ", c.gameObject().name));
    }
    // Stays are counted but not logged: one arrives per step inside, which would bury the enter
    // and exit entries that a test compares exactly.
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider& c) override {
        ++exits;
        log.push_back(cat("exit ", c.gameObject().name));
    }
    void onCollisionEnter(const Collision& c) override {
        ++contacts;
        // The latest contact wins, so this names the last thing touched, not the first.
        lastContactTag = c.gameObject->tag;
    }
    static void describe(Describe<Recorder>&) {}
};
SD_REGISTER(Recorder)

namespace {

struct World : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;

    // Tests that loop over cases also call this by hand, so that each case starts in a new scene;
    // references taken before such a call belong to the previous case.
    void SetUp() override {
        scene = &engine.emptyScene("Test");
        GameObject& ground = scene->create("Ground");
        // The box is 2 high and centred at -1, so its top lies at y = 0 and the heights in the
        // tests can be read as heights above ground.
        ground.transform().setPosition({0, -1, 0});
        ground.addComponent<BoxCollider>().size = {4000, 2, 4000};
        ground.getComponent<BoxCollider>()->refresh();
    }
    // SIZE is the full extent, not half of it: a box at y 1 with height 4 reaches from -1 to 3.
    // The refresh() at the end is needed because size and isTrigger are written after the collider
    // was added.
    GameObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger) {
        GameObject& g = scene->create(name);
        g.transform().setPosition(pos);
        auto& c = g.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        c.refresh();
        return g;
    }
    // The car starts slightly above the ground and needs some steps to settle before its speed or
    // position means much. The "Player" tag is what a wall's recorder reports after a crash.
    CarController& car(const std::string& name = "Car", Vec3 pos = {0, 0.8f, 0}) {
        GameObject& g = scene->create(name);
        g.tag = "Player";
        g.transform().setPosition(pos);
        return g.addComponent<CarController>();
    }
    // Runs N fixed steps' worth of frames (50 frames per second keeps one step per frame).
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02f);
    }
};

TEST_F(World, CarThroughATriggerBoxGetsOneEnterOneExitAndAStayPerStepInside) {
    GameObject& gate = box("Gate", {0, 1, 30}, {10, 4, 4}, true);
    auto& gateLog = gate.addComponent<Recorder>();
    CarController& c = car();
    auto& carLog = c.gameObject().addComponent<Recorder>();
    steps(30);
    auto& driver = c.gameObject().addComponent<ScriptedDriver>();
    // The 8 s of full throttle match the 400 steps of 0.02 s in the loop below.
    driver.hold({1, 0, 0, false}, 8);
    int inside = 0;
    for (int i = 0; i < 400; ++i) {
        // Enters minus exits is 1 while the car is in the gate and 0 outside it.
        int before = carLog.enters - carLog.exits;
        steps(1);
        if (before == 1 || carLog.enters - carLog.exits == 1)
            inside += (carLog.enters - carLog.exits);
    }
    ASSERT_GT(c.transform().position().z, 40.0f) << "the car drove past the gate";
    for (Recorder* r : {&gateLog, &carLog}) {
        EXPECT_EQ(r->enters, 1);
        EXPECT_EQ(r->exits, 1);
        EXPECT_EQ(r->stays, inside);
        EXPECT_GT(r->stays, 5);
    }
    // Each side hears the name of the other object, and the ground does not appear because it is
    // no trigger.
    EXPECT_EQ(carLog.log, (std::vector<std::string>{"enter Gate", "exit Gate"}));
}

TEST_F(World, ContactReportsTheOtherObjectsTagToBothSides) {
    GameObject& wall = box("Wall", {0, 1, 20}, {20, 4, 1}, false);
    wall.tag = "GameOver";
    auto& wallLog = wall.addComponent<Recorder>();
    CarController& c = car();
    auto& carLog = c.gameObject().addComponent<Recorder>();
    steps(30);
    c.gameObject().addComponent<ScriptedDriver>().hold({1, 0, 0, false}, 5);
    steps(250);
    EXPECT_GE(carLog.contacts, 1);
    EXPECT_EQ(carLog.lastContactTag, "GameOver");
    EXPECT_GE(wallLog.contacts, 1);
    EXPECT_EQ(wallLog.lastContactTag, "Player");
    // The wall is centred at z = 20, so a smaller z shows that it stopped the car instead of
    // letting it through.
    EXPECT_LT(c.transform().position().z, 20.0f);
}

TEST_F(World, KinematicFreezesTheCarWhereItIsAndDynamicReleasesIt) {
    CarController& c = car("Car", {0, 3, 0});
    steps(5);  // falling
    Rigidbody& rb = *c.rigidbody();
    rb.setKinematic(true);
    Vec3 held = c.transform().position();
    steps(50);
    // Exact equality is meant here: a kinematic body must not creep at all during the 50 steps,
    // although it was falling when it was frozen.
    EXPECT_EQ(c.transform().position(), held);
    EXPECT_EQ(rb.velocity(), Vec3{});
    rb.setKinematic(false);
    steps(50);
    EXPECT_LT(c.transform().position().y, held.y - 0.5f) << "released, it falls to the ground";
}

TEST_F(World, LeavingATriggerByDeactivationOrDestructionSendsExitOnce) {
    struct Case {
        const char* name;
        bool destroyCar;  // else deactivate it
    };
    for (Case k : {Case{"deactivated", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(k.name);
        SetUp();
        GameObject& zone = box("Zone", {0, 1, 0}, {10, 6, 10}, true);
        auto& zoneLog = zone.addComponent<Recorder>();
        CarController& c = car();
        steps(10);
        ASSERT_EQ(zoneLog.enters, 1);
        if (k.destroyCar) {
            engine.destroy(c.gameObject());
            // A frame of zero length carries out the pending destruction without advancing the
            // game time. The car reference is dead afterwards, so the checks below use only the
            // zone's recorder.
            engine.frame(0.0f);  // destruction applies at the end of the frame
        } else {
            // Deactivation is expected to send the exit inside this call, so no frame runs before
            // the check.
            c.gameObject().setActive(false);
        }
        EXPECT_EQ(zoneLog.exits, 1) << "at once, while the car still exists";
        // Taken after the exit, so any later growth would mean the zone still believes the car is
        // inside.
        int stays = zoneLog.stays;
        steps(10);
        EXPECT_EQ(zoneLog.exits, 1);
        EXPECT_EQ(zoneLog.stays, stays);
    }
}

TEST_F(World, ReactivatedInsideATriggerEntersAgain) {
    GameObject& zone = box("Zone", {0, 1, 0}, {10, 6, 10}, true);
    auto& zoneLog = zone.addComponent<Recorder>();
    CarController& c = car();
    steps(10);
    c.gameObject().setActive(false);
    steps(5);
    c.gameObject().setActive(true);
    steps(5);
    // Two enters against one exit: the deactivation closed the first visit, and the second is
    // still going on.
    EXPECT_EQ(zoneLog.enters, 2);
    EXPECT_EQ(zoneLog.exits, 1);
}

// Keys and on-screen buttons steer on/off (the car eases them); a stick, tilt or wheel is
// analog. With nothing pushed the control mode decides, so a released key still eases out.
TEST(MobileInput, SaysWhetherTheSteeringIsDigital) {
    struct Case {
        const char* what;
        car::MobileControl mode;
        RawCarControls raw;
        float steer;
        bool digital;
    };
    // Builds a row's controls from the defaults, so that each row names only the fields it
    // changes.
    auto raw = [](auto set) {
        RawCarControls r;
        set(r);
        return r;
    };
    // The source that is pushed decides, not the mode: an arrow key is digital even in tilt mode,
    // and an on-screen arrow even in wheel mode. Between two sources the larger deflection wins,
    // so a wheel at -0.9 beats a key at 0.5 and the result is analog.
    const Case cases[] = {
        {"arrow key", car::MobileControl::Tilt, raw([](RawCarControls& r) { r.keySteer = -1; }), -1, true},
        {"pad stick", car::MobileControl::TouchButtons,
         raw([](RawCarControls& r) { r.keySteer = 0.4f, r.keySteerDigital = false; }), 0.4f, false},
        {"on-screen arrow", car::MobileControl::SteeringWheel, raw([](RawCarControls& r) { r.rightButton = true; }), 1,
         true},
        {"tilt", car::MobileControl::Tilt, raw([](RawCarControls& r) { r.tilt = 0.3f; }), 0.3f, false},
        {"wheel beats a weaker key", car::MobileControl::SteeringWheel,
         raw([](RawCarControls& r) { r.wheel = -0.9f, r.keySteer = 0.5f; }), -0.9f, false},
        {"nothing, buttons mode", car::MobileControl::TouchButtons, {}, 0, true},
        {"nothing, joystick mode", car::MobileControl::Joystick, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car::DriverInput in = mobileInput(c.mode, c.raw, false);
        EXPECT_FLOAT_EQ(in.steer, c.steer);
        EXPECT_EQ(in.digital, c.digital);
    }
}

// The mouse's automatic throttle: full from a standstill, easing off into its cruising speed,
// nothing while any brake is held (so BRAKE slows and, at a standstill, reverses); keys still
// ask for more.
TEST(MobileInput, AutomaticThrottleCruisesAndGivesWayToTheBrake) {
    struct Case {
        const char* what;
        float kmh;
        bool brakeButton;
        float keyBrake, keyThrottle;
        float throttle, brake;
    };
    // Read from the class so that the rows around the cruising speed move with it. Five km/h below
    // it leaves half throttle and the cruise itself none; a straight line through these two points
    // reaches full throttle 10 km/h below the cruise.
    const float cruise = RawCarControls::kAutoThrottleKmh;
    const Case cases[] = {
        {"standstill", 0, false, 0, 0, 1, 0},
        {"nearing the cruise", cruise - 5, false, 0, 0, 0.5f, 0},
        {"at the cruise", cruise, false, 0, 0, 0, 0},
        {"past it", cruise + 30, false, 0, 0, 0, 0},
        {"BRAKE held", 20, true, 0, 0, 0, 1},
        {"brake key", 20, false, 1, 0, 0, 1},
        {"throttle key past the cruise", cruise + 30, false, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawCarControls raw;
        raw.autoThrottle = true;
        raw.brakeButton = c.brakeButton;
        raw.keyBrake = c.keyBrake;
        raw.keyThrottle = c.keyThrottle;
        car::DriverInput in = mobileInput(car::MobileControl::Tilt, raw, false, c.kmh);
        EXPECT_FLOAT_EQ(in.throttle, c.throttle);
        EXPECT_FLOAT_EQ(in.brake, c.brake);
    }
    // Automatic throttle is off by default, so the same standstill that gives full throttle in the
    // table gives none here.
    RawCarControls off;
    EXPECT_EQ(mobileInput(car::MobileControl::Tilt, off, false, 0).throttle, 0)
        << "off, the car waits for a pedal";
}

TEST_F(World, CarWithoutControlTakesNoDriverInput) {
    struct Case {
        const char* name;
        void (*off)(CarController&);
    };
    const Case cases[] = {
        {"engine off", [](CarController& c) { c.engineRunning = false; }},
        {"control off", [](CarController& c) { c.canControl = false; }},
        {"component disabled", [](CarController& c) { c.setEnabled(false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        CarController& c = car();
        steps(30);
        // Switched off only after the car has settled, so the speed measured later can't come from
        // the drop at the start.
        k.off(c);
        c.gameObject().addComponent<ScriptedDriver>().hold({1, 0, 0, false}, 3);
        // 150 steps are 3 s, the whole time the driver holds full throttle.
        steps(150);
        EXPECT_LT(c.speedKmh(), 1.0f);
    }
}

TEST_F(World, CurrentCarIsTheLastEnabledAndTheGasPedalDrivesIt) {
    CarController& a = car("A", {0, 0.8f, 0});
    CarController& b = car("B", {10, 0.8f, 0});
    EXPECT_EQ(CarController::current(), &b);
    b.setEnabled(false);
    a.setEnabled(false);
    // Switching A off and on makes it the most recently enabled car; it was created before B, so
    // it would not be that otherwise.
    a.setEnabled(true);
    EXPECT_EQ(CarController::current(), &a);
    steps(30);
    GameObject& ui = scene->create("Gas");
    auto& pedal = ui.addComponent<GasPedal>();
    // The pedal is given no car here, so it has to find A through CarController::current().
    pedal.pressed = true;
    steps(100);
    EXPECT_GT(a.speedKmh(), 20.0f);
    EXPECT_LT(b.speedKmh(), 1.0f);
    pedal.pressed = false;
}

TEST_F(World, PlacingTheObjectMovesItsBody) {
    GameObject& wall = box("Wall", {0, 1, 10}, {20, 4, 1}, false);
    auto& wallLog = wall.addComponent<Recorder>();
    CarController& c = car();
    steps(20);
    c.transform().setPosition({0, 0.8f, 20});  // beyond the wall
    steps(20);
    // Reads the body instead of the transform, since the transform would show the new place even
    // if the body had stayed behind.
    EXPECT_NEAR(c.rigidbody()->position().z, 20.0f, 0.05f);
    // The wall stands between the old place and the new one, so zero contacts means the body
    // jumped and was not swept along the way.
    EXPECT_EQ(wallLog.contacts, 0);
}

// A static collider takes the fields written just after it was added at the next step, later
// changes at refresh(), and follows moves of its object or a parent without being asked.
TEST_F(World, StaticColliderTakesItsFieldsAtItsFirstStepAndOnRefreshAndFollowsMoves) {
    auto& physics = engine.service<PhysicsSystem>();
    // Height of the first surface below (x, z), from a ray that runs from y = 20 down to y = -20.
    // The bare ground gives 0, and -100 stands for no hit.
    auto topAt = [&](float x, float z) {
        auto hit = physics.raycast({x, 20, z}, {0, -1, 0}, 40);
        return hit ? hit->point.y : -100.0f;
    };
    GameObject& parent = scene->create("Piece");
    GameObject& block = scene->create("Block", &parent);
    block.transform().setLocalPosition({0, 1, 30});
    auto& c = block.addComponent<BoxCollider>();
    c.size = {2, 4, 2};  // written after it was added, as level code does
    steps(1);
    // Centre at y 1 plus half of the height 4 gives 3; with the height 6 set below, the top
    // becomes 1 + 3 = 4.
    EXPECT_NEAR(topAt(0, 30), 3.0f, 1e-3f);
    c.size = {2, 6, 2};
    steps(1);
    EXPECT_NEAR(topAt(0, 30), 3.0f, 1e-3f) << "a later change waits for refresh()";
    c.refresh();
    // No step runs between refresh() and this ray: the new size counts at once.
    EXPECT_NEAR(topAt(0, 30), 4.0f, 1e-3f);
    parent.transform().setPosition({10, 0, 0});
    steps(1);
    EXPECT_NEAR(topAt(10, 30), 4.0f, 1e-3f);
    EXPECT_LT(topAt(0, 30), 0.5f) << "only the ground is left where it stood";
    // Moved under a new parent that had nothing to do with colliders: the new chain is
    // followed, whether the move kept the world pose or not.
    GameObject& rail = scene->create("Rail");
    rail.transform().setPosition({0, 0, 100});
    steps(1);
    // Passing false keeps the local pose, so the rail's z of 100 is added and the block moves from
    // z 30 to z 130.
    parent.transform().setParent(&rail.transform(), false);  // the piece now sits 100 further
    steps(1);
    EXPECT_NEAR(topAt(10, 130), 4.0f, 1e-3f);
    GameObject& carrier = scene->create("Carrier");
    steps(1);
    // Passing true keeps the world pose, so only the carrier's move by -20 afterwards shifts the
    // block, from x 10 to x -10.
    rail.transform().setParent(&carrier.transform(), true);
    carrier.transform().setPosition({-20, 0, 0});
    steps(1);
    EXPECT_NEAR(topAt(-10, 130), 4.0f, 1e-3f);
    EXPECT_LT(topAt(10, 130), 0.5f);
}

TEST_F(World, AKnockedPropBecomesALooseBody) {
    // A prop that is a trigger box gets a body and a convex mesh collider, its box is disabled.
    GameObject& prop = box("Bottle", {0, 3, 0}, {0.3f, 1, 0.3f}, true);
    prop.addComponent<Rigidbody>();
    auto& mesh = prop.addComponent<MeshCollider>();
    mesh.setConvex(true);
    prop.getComponent<BoxCollider>()->setEnabled(false);
    steps(100);
    // A trigger holds nothing up, so the mesh collider must carry the prop. Standing on the ground
    // at y = 0 with a height of 1, its centre rests at 0.5.
    EXPECT_NEAR(prop.transform().position().y, 0.5f, 0.1f);
}

TEST_F(World, ScenarioHelpersDriveTeleportAndFollowARoute) {
    CarController& c = car();
    steps(30);
    EXPECT_TRUE(car::drive(engine, 1, 0, 3));
    // The speed comes as an optional and is dereferenced unchecked, which relies on a current car
    // being there.
    float fast = *car::currentSpeedKmh();
    EXPECT_GT(fast, 40.0f);
    EXPECT_EQ(car::compareSpeed(fast, ">=", 40), true);
    EXPECT_EQ(car::compareSpeed(fast, "<", 40), false);
    // An operator it does not know gives no answer instead of false, so a mistyped comparison
    // can't pass for a failed one.
    EXPECT_EQ(car::compareSpeed(fast, "=", 40), std::nullopt);

    EXPECT_TRUE(car::teleport(engine, "Car", {50, 0.8f, 0}, 90.0f));
    EXPECT_NEAR(c.transform().position().x, 50.0f, 1e-4f);
    // Checked before any frame runs: the teleport itself must take away the speed gained above.
    EXPECT_LT(*car::currentSpeedKmh(), 0.1f);
    EXPECT_FALSE(car::teleport(engine, "Nobody", {0, 0, 0}, std::nullopt));
    steps(20);

    GameObject& route = scene->create("Route");
    const Vec3 pts[] = {{80, 0, 0}, {100, 0, 30}, {80, 0, 60}, {50, 0, 40}};
    for (std::size_t i = 0; i < 4; ++i)
        scene->create(cat("P", i), route).transform().setPosition(pts[i]);
    route.addComponent<WaypointRoute>().declared = true;
    car::AutopilotResult r = car::autopilot(engine, "", 60);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_LT(distance(c.transform().position(), pts[3]), 10.0f);
    // A route name that is not found is reported through started, without driving.
    EXPECT_FALSE(car::autopilot(engine, "Nothing", 5).started);
}

TEST_F(World, TrafficFollowsItsLoopAtCruiseSpeedAndGoesLooseWhenSwitchedOff) {
    GameObject& route = scene->create("Loop");
    route.addComponent<WaypointRoute>();
    for (int i = 0; i < 12; ++i) {
        // Twelve points spread over a full turn: i = 3 gives a quarter turn and the point (80, 0,
        // 0). Neighbours are about 41 m apart, and the straight line between them comes as near as
        // 77 m to the centre, well within the 15 m allowed below.
        float a = static_cast<float>(i) / 12 * 6.2831853f;
        scene->create(cat("W", i), route)
            .transform()
            .setPosition({80 * std::sin(a), 0, 80 * std::cos(a)});
    }
    GameObject& tmpl = makeTrafficCar(*scene, "Traffic", true);
    GameObject& spawnerObj = scene->create("Spawner");
    auto& spawner = spawnerObj.addComponent<TrafficSpawner>();
    spawner.carTemplate = Ref<GameObject>(tmpl);
    spawner.route = Ref<WaypointRoute>(route.getComponent<WaypointRoute>());
    spawner.count = 3;
    // Far larger than the loop, so no car is recycled while its driving is measured.
    spawner.recycleDistance = 1e6f;
    steps(750);
    ASSERT_EQ(spawner.cars().size(), 3u);
    for (const auto& ref : spawner.cars()) {
        GameObject& tc = *ref.get();
        float r = std::hypot(tc.transform().position().x, tc.transform().position().z);
        EXPECT_NEAR(r, 80.0f, 15.0f) << "stays on the loop";
        EXPECT_NEAR(tc.getComponent<SimpleCar>()->speedKmh(), 50.0f, 12.0f);
    }
    GameObject& first = *spawner.cars()[0].get();
    setTrafficDriving(first, false);
    steps(400);
    EXPECT_LT(first.getComponent<SimpleCar>()->speedKmh(), 2.0f) << "a loose body comes to rest";
    setTrafficDriving(first, true);
    steps(400);
    EXPECT_GT(first.getComponent<SimpleCar>()->speedKmh(), 30.0f);
}

TEST_F(World, SpawnerRecyclesCarsThatFallFarBehind) {
    GameObject& route = scene->create("Road");
    route.addComponent<WaypointRoute>().loop = false;
    for (int i = 0; i < 40; ++i)
        scene->create(cat("W", i), route).transform().setPosition({0, 0, i * 25.0f});
    GameObject& tmpl = makeTrafficCar(*scene, "Traffic", true);
    // Set on the template before the spawner has run, so that the cars it puts out stand still and
    // fall behind as soon as the player is moved.
    tmpl.getComponent<TrafficAI>()->cruiseSpeed = 0;  // parked cars
    CarController& player = car("Player", {0, 0.8f, 0});
    auto& spawner = scene->create("Spawner").addComponent<TrafficSpawner>();
    spawner.carTemplate = Ref<GameObject>(tmpl);
    spawner.route = Ref<WaypointRoute>(route.getComponent<WaypointRoute>());
    spawner.count = 2;
    spawner.recycleDistance = 100;
    steps(20);
    car::teleport(engine, "Player", {5, 0.8f, 600}, 0.0f);
    steps(5);
    // Two in total over five steps: one for each car, with no repeats once they stand ahead of the
    // player.
    EXPECT_EQ(spawner.recycled(), 2);
    for (const auto& ref : spawner.cars()) {
        EXPECT_TRUE(ref->activeSelf());
        EXPECT_GT(ref->transform().position().z, 600.0f) << "placed ahead of the player";
    }
    Vec3 a = spawner.cars()[0]->transform().position(), b = spawner.cars()[1]->transform().position();
    // Waypoints lie 25 m apart, so two cars on different ones clear this limit easily.
    EXPECT_GT(distance(a, b), 10.0f) << "two cars recycled at once are not put on the same spot";
    // Past the end of the road every waypoint is far behind: a car put on one would be
    // recycled again every frame, so the cars stay where they are.
    car::teleport(engine, "Player", {5, 0.8f, 1500}, 0.0f);
    steps(5);
    // The last waypoint is at z = 39 * 25 = 975, 525 m behind the player and far beyond the
    // recycle distance of 100, so the count must not grow.
    EXPECT_EQ(spawner.recycled(), 2);
    (void)player;
}

}  // namespace
}  // namespace sd
