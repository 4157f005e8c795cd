// A drift on track A played in the window with the keyboard, as a player would: full
// throttle, a flick of the handbrake into the first right-hander, then throttle through it.
// The car's heading leaves its travel by well over 30 degrees, the chain builds, and its
// points are drawn in black on the score card at the top. Needs a display.
#include <cmath>

#include "TestScene.h"
#include "content/Content.h"
#include "drift/ScoreManager.h"
#include "platform/car/CarComponents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

struct Window {
    Engine engine;
    std::unique_ptr<WindowApp> app;
    Window() {
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 5);
        engine.loadScene("TK_Gameplay");
        WindowOptions o;
        o.hidden = true;
        o.sound = false;
        app = std::make_unique<WindowApp>(engine, o);
    }
    // Holds KEYS for SECONDS of frames, then lets them go.
    void hold(std::initializer_list<const char*> keys, float seconds) {
        for (const char* k : keys) app->sendKey(k, true);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) ASSERT_TRUE(app->stepOneFrame());
        for (const char* k : keys) app->sendKey(k, false);
    }
};

bool ink(int r, int g, int b) { return r < 60 && g < 60 && b < 60; }

}  // namespace

TEST(DriftWindow, AKeyboardDriftBuildsAChainShownOnTheScoreCard) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Window w;
    w.hold({}, 0.2f);
    ScoreManager* counter = ScoreManager::instance.get();
    ASSERT_NE(counter, nullptr);
    w.hold({"Up"}, 4.2f);
    w.hold({}, 0.9f);
    w.hold({"Up", "Right", "Space"}, 0.35f);
    float widest = 0;
    w.app->sendKey("Up", true);
    for (int i = 0; i < 80; ++i) {
        ASSERT_TRUE(w.app->stepOneFrame());
        if (auto* v = CarController::current()->vehicle()) widest = std::max(widest, v->slideAngleDeg());
    }
    EXPECT_GT(widest, 35.0f);
    EXPECT_TRUE(counter->isDrifting);
    EXPECT_GT(counter->ScoreCounter, 500);
    EXPECT_EQ(counter->ScoreText->text, std::to_string(counter->ScoreCounter));

    gfx::Image img = w.app->capture();
    wtest::keepIfAsked(img, "drift");
    // The score card's digits: black ink in the top band of the frame.
    gfx::Image top = img;
    top.height = img.height / 6;
    top.pixels.resize(static_cast<size_t>(top.width) * static_cast<size_t>(top.height) * 4);
    EXPECT_GT(wtest::shareLike(top, ink), 0.01) << "the chain's points on the score card";
    w.app->sendKey("Up", false);
}
