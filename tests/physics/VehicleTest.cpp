#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/car/Vehicle.h"

namespace sd::car {
namespace {

using physics::PhysicsWorld;

// A flat 400 m x 400 m ground with a car at the origin facing +z.
struct Track {
    explicit Track(HandlingProfile profile, VehicleLayout layout = {}) {
        physics::ColliderDesc ground;
        // With a half-height of 1 and its centre at y = -1, the top face lies at y = 0.
        ground.shape = physics::ShapeDesc::box(btVector3(3000, 1, 3000));
        world.createCollider(ground, {},
                             btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        car = makeCarBody(world, layout,
                          btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)));
        vehicle = std::make_unique<Vehicle>(world, car.body, layout, handlingFor(profile));
        settle();
    }
    // The car is created at y = 0.8, so these steps let it come to rest on its wheels before a
    // test applies input or measures anything.
    void settle() {
        for (int i = 0; i < 50; ++i) world.step();
    }
    // Runs SECONDS of fixed steps with INPUT, calling EACH after every step.
    template <class F>
    void drive(DriverInput input, float seconds, F&& each) {
        vehicle->setInput(input);
        // Rounded, not truncated, so a quotient that lands just under a whole number does not lose
        // a step.
        int steps = static_cast<int>(std::lround(seconds / PhysicsWorld::kFixedStep));
        for (int i = 0; i < steps; ++i) {
            world.step();
            each();
        }
    }
    void drive(DriverInput input, float seconds) {
        drive(input, seconds, [] {});
    }

    // Members are destroyed in reverse order, so the vehicle goes before the world it was built
    // on; keep the world first.
    PhysicsWorld world;
    CarBody car;
    std::unique_ptr<Vehicle> vehicle;
};

TEST(Vehicle, FromRestEachProfileReaches100AndNeverPassesItsTopSpeed) {
    const HandlingProfile profiles[] = {HandlingProfile::Simulator, HandlingProfile::Racing,
                                        HandlingProfile::SemiArcade, HandlingProfile::Drift,
                                        HandlingProfile::Fun};
    for (HandlingProfile p : profiles) {
        SCOPED_TRACE(std::string(profileName(p)));
        VehicleLayout layout;
        layout.topSpeedKmh = 130;
        Track t(p, layout);
        // -1 means 100 km/h was not reached yet. If it never is, the value stays negative and the
        // check for more than 0 fails.
        float reached = -1, top = 0;
        int step = 0;
        // The input fields are throttle, brake, steering and handbrake, in that order.
        t.drive({1, 0, 0, false}, 25, [&] {
            ++step;
            float s = t.vehicle->speedKmh();
            top = std::max(top, s);
            if (reached < 0 && s >= 100) reached = step * PhysicsWorld::kFixedStep;
        });
        EXPECT_GT(reached, 0.0f);
        EXPECT_LT(reached, 12.0f);
        EXPECT_LE(top, 130.0f);
        EXPECT_GT(top, 125.0f);  // and it gets close
    }
}

// Straight at full throttle for 4 s, then full right lock on the handbrake for 2 s.
struct HandbrakeTurn {
    // Stays 0 if the car is never that fast during the turn. Slower samples are skipped because
    // the direction of a tiny velocity says little about sliding.
    float maxSlideAt20 = 0;  // largest slide angle while at 20 km/h or more
    btVector3 end;
    btQuaternion heading;
};
HandbrakeTurn handbrakeTurn(HandlingProfile profile) {
    Track t(profile);
    HandbrakeTurn out;
    t.drive({1, 0, 0, false}, 4);
    t.drive({0, 0, 1, true}, 2, [&] {
        if (t.vehicle->speedKmh() >= 20)
            out.maxSlideAt20 = std::max(out.maxSlideAt20, t.vehicle->slideAngleDeg());
    });
    btTransform pose = t.world.pose(t.car.body);
    out.end = pose.getOrigin();
    out.heading = pose.getRotation();
    return out;
}

TEST(Vehicle, HandbrakeTurnSlidesWithDriftButNotWithSimulator) {
    EXPECT_GT(handbrakeTurn(HandlingProfile::Drift).maxSlideAt20, 30.0f);
    EXPECT_LE(handbrakeTurn(HandlingProfile::Simulator).maxSlideAt20, 30.0f);
}

TEST(Vehicle, SameInputsEndAtExactlyTheSamePose) {
    for (HandlingProfile p : {HandlingProfile::Simulator, HandlingProfile::Drift}) {
        // Two separate worlds get identical inputs, and the poses are compared exactly, with no
        // tolerance.
        HandbrakeTurn a = handbrakeTurn(p), b = handbrakeTurn(p);
        EXPECT_EQ(a.end, b.end);
        EXPECT_EQ(a.heading, b.heading);
    }
}

TEST(Vehicle, BrakeStopsThenReversesAndBoostRaisesTheLimit) {
    Track t(HandlingProfile::Simulator);
    t.drive({1, 0, 0, false}, 3);
    // The 3 s must cover both the stop and the start of reversing, since the sign of the final
    // forward speed is what gets checked.
    t.drive({0, 1, 0, false}, 3);
    EXPECT_LT(t.vehicle->forwardSpeedKmh(), 0.0f) << "held brake at a standstill reverses";
    EXPECT_GE(t.vehicle->forwardSpeedKmh(), -31.0f);

    VehicleLayout layout;
    layout.topSpeedKmh = 60;
    Track b(HandlingProfile::Simulator, layout);
    b.drive({1, 0, 0, false}, 10);
    EXPECT_LE(b.vehicle->speedKmh(), 60.0f);
    // Stepped by hand because boost() is called before each step, while the drive() callback runs
    // after it.
    b.vehicle->setInput({1, 0, 0, false});
    for (int i = 0; i < 250; ++i) {
        b.vehicle->boost();
        b.world.step();
    }
    EXPECT_GT(b.vehicle->speedKmh(), 62.0f);
    EXPECT_LE(b.vehicle->speedKmh(), 60.0f * layout.boostTopSpeedFactor);
}

// Heading in degrees about the vertical, positive to the right (towards +x).
float headingDeg(const Track& t) {
    const btVector3 fwd = t.world.pose(t.car.body).getBasis().getColumn(2);
    return std::atan2(fwd.x(), fwd.z()) * 57.2957795f;
}

// On/off steering at about 70 km/h, throttle held: a tap turns the car a little, equal
// opposite taps cancel, and once the keys are let go the car runs straight on its new heading.
TEST(Vehicle, DigitalTapsTurnALittleAndTheCarRunsStraightAfter) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> taps;  // steer, seconds
        float minTurnDeg, maxTurnDeg;               // heading change, absolute
    };
    const Case cases[] = {
        {"0.1 s tap", {{1, 0.1f}}, 0.3f, 2.5f},
        {"0.3 s left then right", {{-1, 0.3f}, {1, 0.3f}}, 0.0f, 1.5f},
        {"held for 1 s", {{1, 1.0f}}, 15.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Track t(HandlingProfile::Simulator);
        t.drive({1, 0, 0, false, true}, 3);
        ASSERT_GT(t.vehicle->speedKmh(), 60.0f);
        const float before = headingDeg(t);
        for (auto [steer, seconds] : c.taps) t.drive({1, 0, steer, false, true}, seconds);
        t.drive({1, 0, 0, false, true}, 0.7f);
        const float turned = headingDeg(t) - before;
        EXPECT_GE(std::fabs(turned), c.minTurnDeg);
        EXPECT_LE(std::fabs(turned), c.maxTurnDeg);
        t.drive({1, 0, 0, false, true}, 2);
        EXPECT_NEAR(headingDeg(t) - before, turned, 0.2f) << "no yaw without steering";
    }
}

// Analog steering keeps its precision: the wheels take the stick as it is, where digital
// steering eases in; a held digital key still reaches full lock at a standstill.
TEST(Vehicle, AnalogSteeringIsTakenAsItComesAndDigitalEasesIn) {
    Track analog(HandlingProfile::Simulator), digital(HandlingProfile::Simulator);
    analog.drive({0, 0, 0.5f, false, false}, 0.04f);
    digital.drive({0, 0, 0.5f, false, true}, 0.04f);
    EXPECT_FLOAT_EQ(analog.vehicle->easedSteer(), 0.5f);
    EXPECT_LT(digital.vehicle->easedSteer(), 0.25f);
    digital.drive({0, 0, 1, false, true}, 1);
    EXPECT_NEAR(digital.vehicle->steerAngleDeg(), handlingFor(HandlingProfile::Simulator).maxSteerDeg, 0.5f);
}

// Nosed into a barrier at full throttle, at an angle: the reverse backs the car out.
TEST(Vehicle, ACarNosedIntoABarrierBacksOut) {
    for (HandlingProfile p : {HandlingProfile::Simulator, HandlingProfile::Drift}) {
        SCOPED_TRACE(std::string(profileName(p)));
        Track t(p);
        physics::ColliderDesc wall;
        wall.shape = physics::ShapeDesc::box(btVector3(20, 0.6f, 0.4f));
        t.world.createCollider(wall, {},
                               btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(0, 0.6f, 12)));
        t.drive({1, 0, 0, false, true}, 4);
        ASSERT_LT(t.vehicle->speedKmh(), 3.0f) << "the car is against the wall";
        float fastest = 0;
        t.drive({0, 1, 0, false, true}, 2, [&] { fastest = std::max(fastest, -t.vehicle->forwardSpeedKmh()); });
        EXPECT_GE(fastest, 15.0f);
    }
}

// A kerb along +z at x 4.4..5: 0.12 m high at its outer edge, sloping down to the ground inside.
void addKerb(Track& t) {
    physics::ColliderDesc kerb;
    kerb.shape = physics::ShapeDesc::box(btVector3(0.3f, 0.06f, 200));
    const float tilt = std::asin(0.12f / 0.6f);
    t.world.createCollider(
        kerb, {},
        btTransform(btQuaternion(btVector3(0, 0, 1), tilt),
                    btVector3(4.7f, -0.06f * std::cos(tilt) + 0.3f * std::sin(tilt), 100)));
}

// Kerbs glance a car off: one running onto the kerb at a shallow angle is turned back along it,
// and one crossing it at speed rides over it without being thrown up.
TEST(Vehicle, AKerbTurnsAShallowCarBackAndDoesNotLaunchASteepOne) {
    struct Case {
        const char* what;
        float yawDeg;  // heading towards the kerb
        float kmh;
        bool turnedBack;  // still on the inside of the kerb, heading along it
    };
    const Case cases[] = {{"5 degrees at 40 km/h", 5, 40, true},
                          {"3 degrees at 90 km/h", 3, 90, true},
                          {"45 degrees at 80 km/h", 45, 80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Track t(HandlingProfile::Simulator);
        addKerb(t);
        const float yaw = c.yawDeg * 3.14159265f / 180;
        t.world.setPose(t.car.body, btTransform(btQuaternion(btVector3(0, 1, 0), yaw),
                                                btVector3(2.5f, 0.8f, 10)));
        t.settle();
        t.world.setLinearVelocity(t.car.body,
                                  btVector3(std::sin(yaw), 0, std::cos(yaw)) * (c.kmh / 3.6f));
        float highest = 0;
        t.drive({0.3f, 0, 0, false, true}, 3,
                [&] { highest = std::max(highest, t.world.pose(t.car.body).getOrigin().y()); });
        const btVector3 at = t.world.pose(t.car.body).getOrigin();
        EXPECT_LT(highest, 1.1f) << "not thrown up";
        if (c.turnedBack) {
            EXPECT_LT(at.x(), 4.9f);
            EXPECT_LT(headingDeg(t), 1.0f);
        } else {
            EXPECT_GT(at.x(), 6.0f) << "over the kerb";
        }
    }
}

// On the keys, a drift comes from the handbrake and stays the driver's while it is held and
// caught: the stability aid lets it slide, and once it is caught the car runs straight.
TEST(Vehicle, DigitalHandbrakeDriftSlidesAndIsCaught) {
    Track t(HandlingProfile::Drift);
    t.drive({1, 0, 0, false, true}, 3);
    float widest = 0;
    auto slide = [&] { widest = std::max(widest, t.vehicle->slideAngleDeg()); };
    t.drive({1, 0, 1, true, true}, 0.4f, slide);
    t.drive({1, 0, 0, false, true}, 0.5f, slide);
    EXPECT_GT(widest, 20.0f) << "the handbrake starts a slide";
    EXPECT_GT(t.vehicle->slideAngleDeg(), 20.0f) << "held on the throttle";
    t.drive({0, 0, -1, false, true}, 0.5f);
    t.drive({0, 0, 0, false, true}, 1.5f);
    EXPECT_LT(t.vehicle->slideAngleDeg(), 3.0f) << "caught";
    const float heading = headingDeg(t);
    t.drive({0, 0, 0, false, true}, 1);
    EXPECT_NEAR(headingDeg(t), heading, 0.3f) << "and running straight";
}

TEST(Vehicle, KinematicOrDisabledChassisIsLeftAlone) {
    Track t(HandlingProfile::Simulator);
    t.world.setKinematic(t.car.body, true);
    btVector3 at = t.world.pose(t.car.body).getOrigin();
    t.drive({1, 0, 1, false}, 1);
    EXPECT_EQ(t.world.pose(t.car.body).getOrigin(), at);
    // The same Vehicle must pull away again once the chassis is dynamic.
    t.world.setKinematic(t.car.body, false);
    t.drive({1, 0, 0, false}, 1);
    EXPECT_GT(t.vehicle->speedKmh(), 5.0f);
}

}  // namespace
}  // namespace sd::car
