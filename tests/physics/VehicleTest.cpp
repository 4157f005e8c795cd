#include <gtest/gtest.h>

#include <cmath>

#include "platform/car/Vehicle.h"

namespace sd::car {
namespace {

using physics::PhysicsWorld;

// A flat 400 m x 400 m ground with a car at the origin facing +z.
struct Track {
    explicit Track(HandlingProfile profile, VehicleSpec spec = {}) {
        physics::ColliderDesc ground;
        ground.shape = physics::ShapeDesc::box(btVector3(400, 1, 400));
        world.createCollider(ground, {},
                             btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        car = makeCarBody(world, spec,
                          btTransform(btQuaternion::getIdentity(), btVector3(0, 0.8f, 0)));
        vehicle = std::make_unique<Vehicle>(world, car.body, spec, handlingFor(profile));
        settle();
    }
    void settle() {
        for (int i = 0; i < 50; ++i) world.step();
    }
    // Runs SECONDS of fixed steps with INPUT, calling EACH after every step.
    template <class F>
    void drive(DriverInput input, float seconds, F&& each) {
        vehicle->setInput(input);
        int steps = static_cast<int>(std::lround(seconds / PhysicsWorld::kFixedStep));
        for (int i = 0; i < steps; ++i) {
            world.step();
            each();
        }
    }
    void drive(DriverInput input, float seconds) {
        drive(input, seconds, [] {});
    }

    PhysicsWorld world;
    CarBody car;
    std::unique_ptr<Vehicle> vehicle;
};

TEST(Vehicle, TuneDump) {
    for (auto p : {HandlingProfile::Simulator, HandlingProfile::Drift, HandlingProfile::Fun}) {
        Track t(p);
        float time100 = -1, maxSpeed = 0;
        int step = 0;
        t.drive({1, 0, 0, false}, 20, [&] {
            ++step;
            float s = t.vehicle->speedKmh();
            maxSpeed = std::max(maxSpeed, s);
            if (time100 < 0 && s >= 100) time100 = step * 0.02f;
        });
        Track d(p);
        d.drive({1, 0, 0, false}, 4);
        float startKmh = d.vehicle->speedKmh();
        float maxSlide = 0;
        d.drive({0, 0, 1, true}, 2.0f, [&] {
            if (d.vehicle->speedKmh() >= 20)
                maxSlide = std::max(maxSlide, d.vehicle->slideAngleDeg());
        });
        btVector3 pos = d.world.pose(d.car.body).getOrigin();
        std::printf(
            "%s: 100 at %.2fs max %.1f; turn from %.1f km/h slide %.1f deg, end %.1f %.1f %.1f "
            "wheels %d\n",
            std::string(profileName(p)).c_str(), time100, maxSpeed, startKmh, maxSlide, pos.x(),
            pos.y(), pos.z(), d.vehicle->wheelsOnGround());
    }
}

}  // namespace
}  // namespace sd::car
