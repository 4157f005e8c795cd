// The window's effects on stunt level 1 as a player sees them: the boost's flame and speed
// lines, the smoke and the skid marks of a hard stop, the confetti over the finish. The
// marks are checked in the picture: the same moment drawn with and without them. Set
// STUNTDRIVE_TEST_PNG_DIR to keep the frames.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"
#include "tests/window/TestScene.h"

using namespace sd;

namespace {

// Dark tyre rubber, darker than the road's shade.
bool rubber(int r, int g, int b) { return std::max({r, g, b}) < 28; }

// Confetti's bright saturated scraps.
bool vivid(int r, int g, int b) {
    return std::max({r, g, b}) - std::min({r, g, b}) > 150 && std::max({r, g, b}) > 200;
}

}  // namespace

TEST(FeelWindow, BoostHardStopAndFinishShowTheirEffects) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
    WindowApp app(engine, wtest::hiddenWindow());
    for (int i = 0; i < 420; ++i) ASSERT_TRUE(app.stepOneFrame());  // the intro
    CarController* car = CarController::current();
    ASSERT_NE(car, nullptr);
    auto& driver = car->gameObject().addComponent<ScriptedDriver>();

    // Up to speed with the boost held.
    driver.hold({1, 0, 0, false}, 3.0f);
    app.sendKey("Left Shift", true);
    for (int i = 0; i < 150; ++i) app.stepOneFrame();
    wtest::keepIfAsked(app.capture(), "feel_boost");
    app.sendKey("Left Shift", false);

    // A hard stop: smoke and two dark strips behind the rear wheels.
    driver.clear();
    driver.hold({0, 1, 0, false}, 1.5f);
    for (int i = 0; i < 40; ++i) app.stepOneFrame();
    const gfx::Image marked = app.capture();
    wtest::keepIfAsked(marked, "feel_brake");
    app.setFeelEffects(false);
    app.draw();
    const gfx::Image plain = app.capture();
    app.setFeelEffects(true);
    EXPECT_GT(wtest::shareLike(marked, rubber), wtest::shareLike(plain, rubber) + 0.0005)
        << "skid marks on the road";

    // Up to the finish arch.
    GameObject* arch = engine.find("FinishArch");
    ASSERT_NE(arch, nullptr);
    const Transform& at = arch->transform();
    driver.clear();
    car->placeAt(at.transformPoint({0, 1, -25}), at.rotation());
    driver.hold({1, 0, 0, false}, 10);
    // The burst, seen at its fullest: each moment drawn with and without the window's touches.
    double most = 0;
    for (int i = 0; i < 240; ++i) {
        app.stepOneFrame();
        if (i % 4) continue;
        const gfx::Image with = app.capture();
        app.setFeelEffects(false);
        app.draw();
        const double more = wtest::shareLike(with, vivid) - wtest::shareLike(app.capture(), vivid);
        app.setFeelEffects(true);
        if (more > most) {
            most = more;
            wtest::keepIfAsked(with, "feel_finish");
        }
    }
    EXPECT_GT(most, 0.002) << "confetti";
}
