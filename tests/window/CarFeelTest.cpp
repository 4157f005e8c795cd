// What the window reads off the player's car for its effects and sounds, on the real car of
// stunt level 1: a jump ends in a landing that throws dust, a hard touch-down is a hit that
// sparks, a handbrake turn at speed is a slide that smokes; rolling along straight is none
// of these, and the lowest quality level makes no particles. Needs no display.
#include <gtest/gtest.h>

#include <functional>

#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/core/Engine.h"
#include "platform/physics/Components.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/CarEffects.h"
#include "platform/window/CarFeel.h"
#include "platform/window/SkidMarks.h"

using namespace sd;

namespace {

struct Seen {
    bool landed = false;
    float impact = 0, slide = 0, braking = 0;
    size_t particles = 0, marks = 0, confetti = 0;
    int finishes = 0;
};

struct CarOnLevelOne : ::testing::Test {
    Engine engine;
    gfx::CarFeel feel;
    gfx::CarEffects effects;
    gfx::SkidMarks marks;
    CarController* car = nullptr;

    void SetUp() override {
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.prefs().setInt("stuntLevels", 0);
        engine.loadScene("TK_Gameplay");
        engine.runSeconds(7);  // the intro is over
        car = CarController::current();
        ASSERT_NE(car, nullptr);
    }

    // FRAMES frames at 60 Hz, the window's way: a simulated frame, then the car's feel.
    Seen run(int frames, bool effectsOn = true, const std::function<void()>& each = {}) {
        Seen s;
        for (int i = 0; i < frames; ++i) {
            if (each) each();
            engine.frame(1.0f / 60.0f);
            const gfx::CarState& c = feel.update(engine, engine.time().deltaTime);
            effects.update(c, engine.time().deltaTime, effectsOn);
            marks.update(c, engine.time().deltaTime, effectsOn);
            s.landed = s.landed || c.landed;
            s.braking = std::max(s.braking, c.braking);
            s.finishes += c.finished ? 1 : 0;
            s.marks = std::max(s.marks, marks.segments().size());
            s.confetti = std::max(s.confetti, effects.confetti());
            s.impact = std::max(s.impact, c.impact);
            s.slide = std::max(s.slide, c.slide);
            s.particles = std::max(s.particles, effects.size());
        }
        return s;
    }
    Rigidbody& body() { return *car->rigidbody(); }
};

}  // namespace

TEST_F(CarOnLevelOne, ALandingThrowsDustAHardTouchDownSparksAndRollingStraightDoesNeither) {
    run(60);
    effects.clear();
    const Vec3 start = car->transform().position();

    car->placeAt(start + Vec3{0, 4, 0}, car->transform().rotation());
    const Seen drop = run(90);
    EXPECT_TRUE(drop.landed) << "a fall of 4 m lands";
    EXPECT_GT(drop.particles, 10u) << "dust on landing";

    run(60);
    effects.clear();
    car->placeAt(start + Vec3{0, 1.5f, 0}, car->transform().rotation());
    body().setVelocity({0, -18, 0});
    const Seen slam = run(30);
    EXPECT_GT(slam.impact, 4.0f) << "a hard touch-down is a hit";
    EXPECT_GT(slam.particles, 10u) << "sparks";

    run(60);
    effects.clear();
    const Seen rolling = run(60, true, [&] { body().setVelocity(car->transform().forward() * 8.0f); });
    EXPECT_FALSE(rolling.landed);
    EXPECT_EQ(rolling.impact, 0.0f);
    EXPECT_EQ(rolling.slide, 0.0f);
    EXPECT_EQ(rolling.particles, 0u) << "nothing to show";
    EXPECT_EQ(rolling.marks, 0u) << "no skid marks";
}

TEST_F(CarOnLevelOne, AHandbrakeTurnSmokesExceptAtTheLowestQuality) {
    const Vec3 start = car->transform().position();
    const Quat heading = car->transform().rotation();
    auto& driver = car->gameObject().addComponent<ScriptedDriver>();
    for (bool effectsOn : {false, true}) {
        SCOPED_TRACE(effectsOn ? "effects on" : "lowest quality");
        car->placeAt(start, heading);
        driver.clear();
        driver.hold({1, 0, 0, false}, 1.5f);
        driver.hold({1, 0, 0.8f, true}, 0.6f);
        const Seen turn = run(125, effectsOn);
        EXPECT_GT(turn.slide, 0.3f) << "the turn slides";
        if (effectsOn) {
            EXPECT_GT(turn.particles, 10u) << "tyre smoke";
            EXPECT_GT(turn.marks, 4u) << "skid marks";
        } else {
            EXPECT_EQ(turn.particles, 0u);
            EXPECT_EQ(turn.marks, 0u);
        }
    }
}

// Braking hard at speed scrubs the tyres as a slide does: smoke and marks on the road.
TEST_F(CarOnLevelOne, BrakingHardSmokesAndLeavesMarks) {
    const Vec3 start = car->transform().position();
    const Quat heading = car->transform().rotation();
    auto& driver = car->gameObject().addComponent<ScriptedDriver>();
    car->placeAt(start, heading);
    driver.hold({1, 0, 0, false}, 2.5f);
    run(150);
    effects.clear();
    marks.clear();
    driver.clear();
    driver.hold({0, 1, 0, false}, 1.0f);
    const Seen stop = run(45);
    EXPECT_GT(stop.braking, 0.3f) << "a hard stop";
    EXPECT_GT(stop.particles, 10u) << "tyre smoke";
    EXPECT_GT(stop.marks, 4u) << "skid marks";
    for (const auto& seg : marks.segments())
        EXPECT_LT(seg.from.y, start.y) << "the marks lie on the road under the car";
}

// The confetti bursts when the car reaches the finish arch, once: driving up to it again
// does not fire it again.
TEST_F(CarOnLevelOne, TheFinishArchBurstsConfettiOnce) {
    GameObject* arch = engine.find("FinishArch");
    ASSERT_NE(arch, nullptr);
    const Transform& at = arch->transform();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "second pass");
        car->placeAt(at.transformPoint({0, 1, -8}), at.rotation());
        const Seen through = run(40, true, [&] { body().setVelocity(at.forward() * 20.0f); });
        EXPECT_EQ(through.finishes, pass == 0 ? 1 : 0);
        if (pass == 0) {
            EXPECT_GT(through.confetti, 100u) << "the burst";
        }
    }
    effects.update({}, 5.0f, true);
    EXPECT_EQ(effects.confetti(), 0u) << "the scraps are gone after a few seconds";
}
