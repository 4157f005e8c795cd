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

// The share of pixels where A is darker than B in every channel by more than a shade.
double darkerShare(const gfx::Image& a, const gfx::Image& b) {
    size_t n = 0;
    const size_t total = a.pixels.size() / 4;
    for (size_t i = 0; i < total; ++i) {
        bool darker = true;
        for (int c = 0; c < 3; ++c)
            darker = darker && a.pixels[i * 4 + c] + 20 < b.pixels[i * 4 + c];
        n += darker ? 1 : 0;
    }
    return total ? static_cast<double>(n) / static_cast<double>(total) : 0;
}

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
    const Vec3 start = car->transform().position();
    const Quat heading = car->transform().rotation();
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
    wtest::keepIfAsked(app.capture(), "feel_brake");

    // A handbrake turn: the car swings round, and the camera with it, onto its own marks.
    driver.clear();
    car->placeAt(start, heading);
    driver.hold({1, 0, 0, false}, 1.6f);
    driver.hold({0.5f, 0, 1, true}, 0.8f);
    driver.hold({0, 1, 0, false}, 1.2f);
    for (int i = 0; i < 220; ++i) app.stepOneFrame();
    const gfx::Image marked = app.capture();
    wtest::keepIfAsked(marked, "feel_skid");
    app.setFeelEffects(false);
    app.draw();
    const gfx::Image plain = app.capture();
    app.setFeelEffects(true);
    ASSERT_EQ(marked.pixels.size(), plain.pixels.size());
    EXPECT_GT(darkerShare(marked, plain), 0.005) << "skid marks darken the road";
    EXPECT_LT(darkerShare(plain, marked), 0.0005) << "and nothing else changes";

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
