// The handling targets of every player car, per car class (content/README.md keeps the table):
// each car of the class is put on a flat ground with the handling profile its scenes use and
// driven on the keys (digital steering) as a player would, and its figures must stay within
// the class's targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "content/classic/ClassicCars.h"
#include "content/mode/ModeCars.h"
#include "content/tk/Cars.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"

using namespace sd;

namespace {

struct Figures {
    float tapDeg = 0;         // heading change of a 0.1 s tap at 70 km/h
    float zeroTo100 = 0;      // seconds, full throttle from rest
    float topKmh = 0;         // after 40 s of full throttle
    float brakeKmhPerS = 0;   // average, full brakes from 100 km/h to a stop
    float circleM = 0;        // turning circle at walking pace, full lock
};

// One car alone on a flat ground; the test drives it through the fields its input sources
// write, a step at a time.
class Bench {
  public:
    Bench(const std::function<GameObject&(Scene&)>& build, car::HandlingProfile profile) {
        engine_.setPrefs(PreferenceStore::inMemory());
        Scene& s = engine_.emptyScene();
        GameObject& ground = s.create("Ground");
        ground.transform().setPosition({0, -1, 0});
        ground.addComponent<BoxCollider>().size = {8000, 2, 8000};
        GameObject& made = build(s);
        made.setActive(false);  // a scene's own car waits inactive until chosen
        GameObject& go = engine_.instantiate(made, {0, 1, 0}, {});
        go.setActive(true);
        engine_.service<CarSystem>().settings.behavior = profile;
        car_ = go.getComponent<CarController>();
        car_->claimInput(go.addComponent<ScriptedDriver>());  // holds the car; the test writes the fields
        engine_.runSeconds(1.0);
    }

    CarController& car() { return *car_; }
    float headingDeg() const {
        const Vec3 f = car_->transform().forward();
        return std::atan2(f.x, f.z) * kRad2Deg;
    }
    Vec3 position() const { return car_->transform().position(); }

    // Runs fixed steps with the input until DONE holds or SECONDS pass; the seconds run.
    float drive(float throttle, float brake, float steer, float seconds,
                const std::function<bool()>& done = [] { return false; }) {
        const float step = engine_.time().fixedDeltaTime;
        float t = 0;
        while (t < seconds - 1e-4f) {
            car_->throttleInput = throttle;
            car_->brakeInput = brake;
            car_->steerInput = steer;
            car_->digitalSteerInput = true;
            engine_.frame(step);
            t += step;
            if (done()) break;
        }
        return t;
    }
    // Holds SPEEDKMH with the pedals while steering STEER for SECONDS, calling EACH every step.
    void cruise(float kmh, float steer, float seconds, const std::function<void()>& each) {
        const float step = engine_.time().fixedDeltaTime;
        for (float t = 0; t < seconds; t += step) {
            const float gap = kmh - car_->speedKmh();
            drive(std::clamp(gap / 4.0f, 0.0f, 1.0f), std::clamp(-gap / 4.0f, 0.0f, 1.0f), steer, step);
            each();
        }
    }

  private:
    Engine engine_;
    CarController* car_ = nullptr;
};

Figures measure(const std::function<GameObject&(Scene&)>& build, car::HandlingProfile profile) {
    Figures f;
    {
        Bench b(build, profile);
        f.zeroTo100 = b.drive(1, 0, 0, 20, [&] { return b.car().speedKmh() >= 100; });
        f.brakeKmhPerS = b.car().speedKmh() / b.drive(0, 1, 0, 10, [&] { return b.car().speedKmh() < 0.5f; });
    }
    {
        Bench b(build, profile);
        b.drive(1, 0, 0, 40);
        f.topKmh = b.car().speedKmh();
    }
    {
        Bench b(build, profile);
        b.drive(1, 0, 0, 20, [&] { return b.car().speedKmh() >= 70; });
        const float before = b.headingDeg();
        b.drive(0, 0, 1, 0.1f);
        b.drive(0, 0, 0, 1.5f);
        f.tapDeg = std::fabs(b.headingDeg() - before);
    }
    {
        Bench b(build, profile);
        b.cruise(10, 1, 3, [] {});  // into the circle
        Vec3 start = b.position();
        float widest = 0;
        b.cruise(10, 1, 12, [&] { widest = std::max(widest, distance(b.position(), start)); });
        f.circleM = widest;
    }
    return f;
}

struct CarClass {
    const char* name;
    int cars;
    std::function<GameObject&(Scene&, int)> build;
    car::HandlingProfile profile;
    // Targets.
    float tapMinDeg, tapMaxDeg;
    float zeroTo100MaxS;
    float brakeMinKmhPerS;
    float circleMaxM;
};

void PrintTo(const CarClass& c, std::ostream* os) { *os << c.name; }

GameObject& tkCar(Scene& s, int i) { return content::buildCarTemplate(s, i, nullptr); }
GameObject& modeCar(Scene& s, int i) { return content::buildModePlayerCar(s, i, nullptr); }
GameObject& classicCar(Scene& s, int i) { return content::classic::buildClassicCar(s, i, nullptr); }

const CarClass kClasses[] = {
    {"TK cars on the stunt levels", 10, tkCar, car::HandlingProfile::Simulator, 0.3f, 2.5f, 7.0f, 25, 16},
    {"TK cars on the drift tracks", 10, tkCar, car::HandlingProfile::Drift, 0.3f, 2.5f, 7.0f, 25, 14},
    {"mode cars in the city", 5, modeCar, car::HandlingProfile::Simulator, 0.3f, 2.5f, 7.0f, 25, 16},
    {"mode cars in the stunt mode", 5, modeCar, car::HandlingProfile::Fun, 0.3f, 2.5f, 7.0f, 25, 14},
    {"classic cars", 6, classicCar, car::HandlingProfile::Simulator, 0.3f, 2.5f, 7.0f, 25, 16},
};

class CarTargets : public ::testing::TestWithParam<CarClass> {};

TEST_P(CarTargets, EveryCarOfTheClassMeetsThem) {
    const CarClass& c = GetParam();
    for (int i = 0; i < c.cars; ++i) {
        float maxspeed = 0;
        const auto build = [&](Scene& s) -> GameObject& {
            GameObject& g = c.build(s, i);
            maxspeed = g.getComponent<CarController>()->maxspeed;
            return g;
        };
        const Figures f = measure(build, c.profile);
        SCOPED_TRACE(cat("car ", i, ": tap ", f.tapDeg, " deg, 0-100 ", f.zeroTo100, " s, top ", f.topKmh, " of ",
                         maxspeed, " km/h, brakes ", f.brakeKmhPerS, " km/h/s, circle ", f.circleM, " m"));
        EXPECT_GE(f.tapDeg, c.tapMinDeg);
        EXPECT_LE(f.tapDeg, c.tapMaxDeg);
        EXPECT_LE(f.zeroTo100, c.zeroTo100MaxS);
        EXPECT_NEAR(f.topKmh, maxspeed, maxspeed * 0.03f);
        EXPECT_GE(f.brakeKmhPerS, c.brakeMinKmhPerS);
        EXPECT_LE(f.circleM, c.circleMaxM);
        EXPECT_GT(f.circleM, 4.0f) << "the car went round";
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, CarTargets, ::testing::ValuesIn(kClasses));

}  // namespace
