// The window's effects as models, without a display: skid marks laid where the rear tyres
// scrub, fading and capped; dust off the road, the boost flame and the speed lines; the
// landing shake wearing off; the glints on spinning coins.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/look/LookMotion.h"
#include "platform/look/Renderer.h"
#include "platform/window/CarEffects.h"
#include "platform/window/CarFeel.h"
#include "platform/window/SkidMarks.h"
#include "platform/window/camera/CameraShake.h"

using namespace sd;
using gfx::CarState;
using gfx::SkidMarks;

namespace {

// A car going along +z at SPEED m/s at Z, both rear tyres on a flat road.
CarState carAt(float z, float speed = 20) {
    CarState c;
    c.present = true;
    c.position = {0, 0.7f, z};
    c.velocity = {0, 0, speed};
    c.speedKmh = c.forwardKmh = speed * 3.6f;
    c.wheelsOnGround = 4;
    for (int i = 0; i < 2; ++i) {
        c.rear[i].onGround = true;
        c.rear[i].point = i == 0 ? c.rearLeft() : c.rearRight();
        c.rear[i].point.y = 0;
    }
    return c;
}

// Drives a car along z for SECONDS at 60 Hz, with EDIT applied to each frame's state.
template <class Edit>
void drive(SkidMarks& marks, float seconds, Edit edit, float z0 = 0) {
    const float dt = 1.0f / 60.0f, speed = 20;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        CarState c = carAt(z0 + speed * dt * static_cast<float>(i), speed);
        edit(c);
        marks.update(c, dt, true);
    }
}

}  // namespace

TEST(SkidMarks, LaidOnlyWhereTheRearTyresScrubAHardSurface) {
    struct Case {
        const char* what;
        void (*edit)(CarState&);
        bool marks;
    };
    const Case cases[] = {
        {"sliding", [](CarState& c) { c.slide = 0.8f; }, true},
        {"braking hard", [](CarState& c) { c.braking = 0.7f; }, true},
        {"rolling", [](CarState&) {}, false},
        {"sliding on grass",
         [](CarState& c) { c.slide = 0.8f, c.rear[0].loose = c.rear[1].loose = true; }, false},
        {"in the air",
         [](CarState& c) { c.slide = 0.8f, c.rear[0].onGround = c.rear[1].onGround = false; },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SkidMarks marks;
        drive(marks, 0.5f, k.edit);
        if (!k.marks) {
            EXPECT_TRUE(marks.segments().empty());
            continue;
        }
        // Ten metres of travel for each tyre, in short pieces on the road surface.
        float length = 0;
        for (const auto& s : marks.segments()) {
            EXPECT_FLOAT_EQ(s.from.y, 0);
            EXPECT_LT(distance(s.from, s.to), 1.0f);
            length += distance(s.from, s.to);
        }
        EXPECT_NEAR(length, 2 * 10, 1.5f);
    }
}

TEST(SkidMarks, StayAWhileThenFadeAndAreCapped) {
    SkidMarks marks;
    drive(marks, 0.5f, [](CarState& c) { c.slide = 1; });
    const size_t laid = marks.segments().size();
    ASSERT_GT(laid, 0u);
    EXPECT_FLOAT_EQ(SkidMarks::opacity(marks.segments().back()), 1.0f);

    // The game paused: nothing ages.
    marks.update(carAt(0), 0, true);
    EXPECT_EQ(marks.segments().size(), laid);
    // Held in full, then fading, then gone; the car rolling on lays none meanwhile.
    marks.update(carAt(0), SkidMarks::kHold - 0.6f, true);
    EXPECT_FLOAT_EQ(SkidMarks::opacity(marks.segments().back()), 1.0f);
    marks.update(carAt(0), SkidMarks::kFade * 0.5f + 0.6f, true);
    EXPECT_NEAR(SkidMarks::opacity(marks.segments().back()), 0.5f, 0.05f);
    marks.update(carAt(0), SkidMarks::kFade, true);
    EXPECT_TRUE(marks.segments().empty());

    // A long drift keeps only the newest marks.
    drive(marks, 20, [](CarState& c) { c.slide = 1; });
    EXPECT_EQ(marks.segments().size(), SkidMarks::kMaxSegments);
    EXPECT_GT(marks.segments().back().from.z, 390.0f) << "the newest are kept";
}

TEST(SkidMarks, ARespawnStartsANewStripInsteadOfOneAcrossTheMap) {
    SkidMarks marks;
    drive(marks, 0.3f, [](CarState& c) { c.slide = 1; });
    drive(
        marks, 0.3f, [](CarState& c) { c.slide = 1; }, 500);
    for (const auto& s : marks.segments()) EXPECT_LT(distance(s.from, s.to), 2.0f);
}

TEST(CarEffects, DustOffTheRoadFlameWhileBoostingAndSpeedLinesWhenFast) {
    struct Case {
        const char* what;
        void (*edit)(CarState&);
        bool particles, lines;
    };
    const Case cases[] = {
        {"cruising", [](CarState&) {}, false, false},
        {"a tyre on grass", [](CarState& c) { c.rear[1].loose = true; }, true, false},
        {"boosting", [](CarState& c) { c.boosting = true; }, true, true},
        {"fast",
         [](CarState& c) {
             c.velocity = {0, 0, 45}, c.speedKmh = 162;
         },
         false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        gfx::CarEffects fx;
        for (int i = 0; i < 60; ++i) {
            CarState c = carAt(static_cast<float>(i) * 0.33f);
            k.edit(c);
            fx.update(c, 1.0f / 60.0f, true);
        }
        EXPECT_EQ(fx.size() > 0, k.particles);
        EXPECT_EQ(fx.speedLines() > 0, k.lines);
        std::vector<gfx::Ribbon> strips;
        fx.append(strips);
        EXPECT_EQ(strips.size(), fx.speedLines());
        // Turned off (the lowest quality), the car makes none of it.
        fx.update(carAt(30), 1.0f / 60.0f, false);
        EXPECT_EQ(fx.speedLines(), 0u);
    }
}

TEST(CameraShake, AKickShakesAndWearsOffTheBiggerTheMore) {
    auto peak = [](float strength) {
        CameraShake s;
        s.kick(strength);
        float most = 0;
        for (int i = 0; i < 30; ++i) {
            s.update(1.0f / 60.0f);
            most = std::max(most, s.offset().length());
        }
        return most;
    };
    EXPECT_GT(peak(0.8f), peak(0.3f) * 2) << "a hard landing shakes much more than a hop";
    EXPECT_LE(peak(5.0f), CameraShake::kMaxOffset * 1.01f) << "never beyond the limit";

    CameraShake s;
    s.kick(1);
    s.update(0);  // paused: it stays
    EXPECT_FLOAT_EQ(s.trauma(), 1);
    for (int i = 0; i < 40; ++i) s.update(1.0f / 60.0f);
    EXPECT_EQ(s.trauma(), 0);
    EXPECT_EQ(s.offset().length(), 0);
    EXPECT_EQ(s.rollDeg(), 0);
}

TEST(CoinSparkles, GlintOnTheRimOfNearSpinningCoinsNowAndThen) {
    Engine engine;
    Scene& scene = engine.emptyScene();
    auto coin = [&](Vec3 at, float spin) -> GameObject& {
        GameObject& c = scene.create("Coin");
        c.transform().setPosition(at);
        c.addComponent<LookMotion>().spinSpeed = spin;
        GameObject& face = scene.create("Face", &c);
        face.addComponent<Renderer>().size = {1, 1, 0.15f};
        return c;
    };
    coin({0, 1, 10}, 150);
    coin({0, 1, 500}, 150);  // far beyond reach
    coin({4, 1, 10}, 0);     // not spinning: not a pickup
    engine.frame();
    int framesWithGlints = 0;
    for (int i = 0; i < 66; ++i) {
        std::vector<gfx::Particle> out;
        gfx::coinSparkles(engine, {0, 1, 0}, i / 60.0, 60, 40, out);
        if (!out.empty()) ++framesWithGlints;
        for (const auto& p : out) EXPECT_LT(distance(p.position, {0, 1, 10}), 0.6f);
    }
    // A glint about a fifth of the time, not every frame and not never.
    EXPECT_GT(framesWithGlints, 6);
    EXPECT_LT(framesWithGlints, 30);
}

TEST(CarFeel, LooseGroundIsToldByTheSurfacesName) {
    for (auto [name, loose] : {std::pair{"Grass", true},
                               {"IslandGrass", true},
                               {"Sand", true},
                               {"Snow", true},
                               {"Asphalt", false},
                               {"Road", false},
                               {"RampDeck", false}})
        EXPECT_EQ(gfx::looseSurface(name), loose) << name;
}

TEST(CarEffects, SpeedLinesStreamPastOnBothSidesAndAboveAlongTheTravel) {
    gfx::CarEffects fx;
    for (int i = 0; i < 120; ++i) {
        CarState c = carAt(static_cast<float>(i) * 0.75f, 45);
        fx.update(c, 1.0f / 60.0f, true);
    }
    std::vector<gfx::Ribbon> lines;
    fx.append(lines);
    ASSERT_EQ(lines.size(), gfx::CarEffects::kSpeedLines);
    int left = 0, right = 0;
    const Vec3 car = carAt(119 * 0.75f, 45).position;
    for (const auto& l : lines) {
        (l.from.x < 0 ? left : right)++;
        EXPECT_GT(l.from.y, car.y - 2.0f) << "not under the road";
        EXPECT_GT(l.from.z - l.to.z, 1.0f) << "streaked along the travel";
        EXPECT_NEAR(l.from.x, l.to.x, 1e-3f);
    }
    // About as many on each side.
    EXPECT_GT(left, static_cast<int>(gfx::CarEffects::kSpeedLines / 4));
    EXPECT_GT(right, static_cast<int>(gfx::CarEffects::kSpeedLines / 4));
}
