// The stunt road's special pieces as the player sees them: each on a short course of its own,
// the car driven onto it and the frame taken from the chase camera with the car on the piece.
// Needs a display.
#include <functional>

#include "StuntLevelOne.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"
#include "tests/content/StuntCourse.h"

using namespace sd;

namespace {

bool ringGold(int r, int g, int b) { return r > 170 && g > 120 && b < 90 && r > b * 2; }
// The half-pipe's concrete walls, sunlit or in their bluish shade.
bool pipeGrey(int r, int g, int b) {
    return r > 120 && std::abs(r - g) < 18 && std::abs(g - b) < 30 && r < 250;
}
// The road's dark blue-grey deck, lit or in shade.
bool roadDeck(int r, int g, int b) {
    return r >= 25 && r <= 140 && b >= r && b - r <= 45 && std::abs(g - r) <= 20;
}

struct PieceShot {
    const char* name;
    const char* recipe;
    float kmh, ahead, slant;
    // The moment to take the picture: the car on the piece.
    std::function<bool(const CarController& car, const GameObject& course)> onPiece;
    bool (*pieceColour)(int, int, int);
    double share;  // of the frame the piece's colour covers at least
};

}  // namespace

TEST(StuntPiecesWindow, EachPieceShowsFromTheChaseCameraWithTheCarOnIt) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    auto z = [](const CarController& car) {
        return car.transform().position().z - stunttest::kCourseAt.z;
    };
    const PieceShot shots[] = {
        {"piece_ring", "V100 S60 U20/8 I G36/4 S80", 100, 0, 0,
         [&](const CarController& car, const GameObject& course) {
             const GameObject* ring = course.findChild("Track")->findChild("Ring");
             return car.transform().position().z > ring->transform().position().z - 9;
         },
         ringGold, 0.002},
        {"piece_launch", "V110 S60 U20/5 T24/3 S60", 110, 0, 0,
         [&](const CarController& car, const GameObject&) { return z(car) > 88; }, roadDeck, 0.01},
        {"piece_half_pipe", "W10 S20 Z100 S40", 60, 25, 30,
         [](const CarController& car, const GameObject&) {
             return (car.transform().rotation() * Vec3::up()).y < 0.93f;
         },
         pipeGrey, 0.05},
    };
    for (const PieceShot& shot : shots) {
        SCOPED_TRACE(shot.name);
        Engine engine;
        engine.setPrefs(PreferenceStore::inMemory());
        WindowApp app(engine, wtest::stuntLevelOne(engine));
        CarController* car = wtest::pastTheIntro(app);
        ASSERT_NE(car, nullptr);
        GameObject& course = stunttest::buildCourse(engine, shot.recipe);
        stunttest::launchOnCourse(*car, course, shot.kmh, shot.ahead, shot.slant);
        car->maxspeed = shot.kmh;
        if (shot.slant != 0) {
            car::DriverInput in;
            in.throttle = 0.4f;
            car->gameObject().addComponent<ScriptedDriver>().hold(in, 5);
        } else {
            stunttest::autopilotOnCourse(*car, course, shot.kmh);
        }
        bool on = false;
        for (int f = 0; f < 600 && !on; ++f) {
            ASSERT_TRUE(app.stepOneFrame());
            on = shot.onPiece(*car, course);
        }
        ASSERT_TRUE(on) << "the car never got onto the piece";
        gfx::Image img = app.capture();
        wtest::keepIfAsked(img, shot.name);
        EXPECT_GT(wtest::shareLike(img, wtest::reddish), 0.004) << "the car";
        EXPECT_GT(wtest::shareLike(img, shot.pieceColour), shot.share) << "the piece";
    }
}
