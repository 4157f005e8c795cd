// The stunt road's special pieces driven by the physics: each is built on its own as a short
// course, far from the level the scene plays, and the car is sent onto it at the speeds that
// must carry it through and at those that must not. Through means the finish line with no
// fall; not through means a fall the run pays for with a respawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "content/Content.h"
#include "content/tk/StuntLevels.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/content/StuntCourse.h"
#include "track/GameTriggers.h"
#include "track/RingGate.h"

using namespace sd;

namespace {

using stunttest::kCourseAt;

struct Outcome {
    bool finished = false;  // over the finish line with no fall
    bool fell = false;      // a fall was paid for with a respawn
    float minUpY = 1;       // how far over the car turned (its up's height: -1 upside down)
};

struct Course {
    Engine engine;
    GameObject* level = nullptr;
    std::function<void()> each;  // after every frame a drive runs
    explicit Course(std::string_view recipe) {
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", 0);
        engine.loadScene("TK_Gameplay");
        engine.runSeconds(6.0);  // past the intro, which holds the car
        level = &stunttest::buildCourse(engine, recipe);
    }
    CarController& car() { return *CarController::current(); }

    // Puts the car on the course's start AHEAD metres on, heading SLANT degrees right of the
    // road at KMH, and lets the autopilot drive the course's own route at KMH from there.
    // The autopilot takes over after BLIND seconds of driving straight on.
    Outcome autopilot(float kmh, float ahead = 0, float slant = 0, float blind = 0,
                      float seconds = 40) {
        stunttest::launchOnCourse(car(), *level, kmh, ahead, slant);
        Outcome straight;
        if (blind > 0) {
            car::DriverInput in;
            in.throttle = 0.4f;
            car().gameObject().addComponent<ScriptedDriver>().hold(in, blind);
            straight = watch(blind);
            if (straight.fell) return straight;
        }
        stunttest::autopilotOnCourse(car(), *level, kmh);
        Outcome o = watch(seconds);
        o.minUpY = std::min(o.minUpY, straight.minUpY);
        return o;
    }
    GameTriggers& triggers() { return *GameTriggers::instance.get(); }

    // Sends the car off the course's start at KMH, then drives it with THROTTLE (0: coasting)
    // for SECONDS of game time, no faster than HOLD km/h (0: no limit).
    Outcome drive(float kmh, float throttle, float seconds = 25, float hold = 0) {
        stunttest::launchOnCourse(car(), *level, kmh);
        auto& driver = car().gameObject().addComponent<ScriptedDriver>();
        car::DriverInput in;
        in.throttle = throttle;
        driver.hold(in, seconds);
        if (hold > 0) car().maxspeed = hold;
        return watch(seconds);
    }

    Outcome watch(float seconds) {
        Outcome o;
        const int before = triggers().failtime;
        const double until = engine.time().time + seconds;
        while (engine.time().time < until) {
            engine.frame();
            if (each) each();
            o.minUpY = std::min(o.minUpY, (car().transform().rotation() * Vec3::up()).y);
            if (triggers().failtime > before) {
                o.fell = true;
                break;
            }
            if (triggers().onetime) {
                o.finished = true;
                break;
            }
        }
        return o;
    }
};

}  // namespace

// A ring over a gap: the car that takes the ramp at the route's speed flies through it and
// lands; a car 20 % slower passes under it, and the gate across the landing counts that as a
// fall. A ramp launching the car onto a higher road: at the route's speed it lands up there,
// 20 % slower it falls short into the gap.
TEST(StuntPieces, RingsAndLaunchesCarryTheCarAtTheRouteSpeedAndNotBelow) {
    struct Case {
        const char* recipe;
        float kmh;  // the route's speed into the jump
    };
    for (const Case& k :
         {Case{"V100 S60 U20/8 I G36/4 S80", 100}, Case{"V120 S80 U24/9 I G50/4 S80", 120},
          Case{"V110 S60 U20/5 T24/3 S60", 110}, Case{"V130 S80 U24/6 T30/4 S60", 130}}) {
        for (float share : {1.0f, 0.8f}) {
            SCOPED_TRACE(sd::cat(k.recipe, " at ", share * 100, " %"));
            Course c(k.recipe);
            const Outcome o = c.drive(k.kmh * share, 1, 30, k.kmh * share);
            if (share == 1.0f) {
                EXPECT_TRUE(o.finished) << (o.fell ? "fell" : "stopped");
            } else {
                EXPECT_TRUE(o.fell) << (o.finished ? "made it" : "stuck");
            }
            if (std::string_view(k.recipe).find('I') != std::string_view::npos) {
                const RingGate* ring = c.level->findChild("Track")
                                           ->findChild("Ring")
                                           ->findChild("RingOpening")
                                           ->getComponent<RingGate>();
                EXPECT_EQ(ring->passes, share == 1.0f ? 1 : 0);
            }
        }
    }
}
// A half-pipe: a car running at a wall at a slant rides up it, and the driver brings it back
// down onto the road and on to the finish.
TEST(StuntPieces, ACarRunningIntoAHalfPipeWallRidesItAndComesBack) {
    for (float slant : {-30.0f, 30.0f, 40.0f}) {
        SCOPED_TRACE(sd::cat(slant, " degrees"));
        Course c("W10 S20 Z100 S40");
        const Outcome o = c.autopilot(60, 25, slant, 1.5f);
        EXPECT_TRUE(o.finished) << (o.fell ? "fell" : "stopped");
        EXPECT_LT(o.minUpY, 0.95f) << "never rode up the wall";
    }
}
