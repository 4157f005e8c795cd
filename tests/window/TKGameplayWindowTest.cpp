// The game's TK gameplay scene drawn in the window: the sky, the road and the player car show
// (a colour histogram of the frame, not a blank picture). Needs a display.
#include <functional>
#include <optional>
#include <set>

#include "MenuClicks.h"
#include "StuntLevelOne.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Vehicle.h"
#include "platform/look/Renderer.h"
#include "platform/look/Camera.h"
#include "platform/window/Mat4.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

// The road's dark blue-grey, lit or in shade.
bool roadLike(int r, int g, int b) {
    return r >= 25 && r <= 140 && b >= r && b - r <= 45 && std::abs(g - r) <= 20;
}
bool skyLike(int r, int g, int b) { return b > 150 && b > r + 30 && b >= g; }

}  // namespace

TEST(TKGameplayWindow, ShowsSkyRoadAndTheCar) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    WindowApp app(engine, wtest::stuntLevelOne(engine));
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(app.stepOneFrame());
    ASSERT_NE(CarController::current(), nullptr);
    gfx::Image img = app.capture();
    wtest::keepIfAsked(img, "tk_gameplay");

    EXPECT_GT(wtest::shareLike(img, skyLike), 0.10) << "sky";
    EXPECT_GT(wtest::shareLike(img, roadLike), 0.05) << "road";
    EXPECT_GT(wtest::shareLike(img, wtest::reddish), 0.001) << "car";
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        colours.insert(static_cast<uint32_t>(img.pixels[i] << 16 | img.pixels[i + 1] << 8 |
                                             img.pixels[i + 2]));
    EXPECT_GT(colours.size(), 200u) << "a picture, not a blank frame";
}

namespace {


// The darkest pixel within R of (X, Y).
int darkestNear(const gfx::Image& img, int x, int y, int r) {
    int best = 255;
    for (int j = std::max(0, y - r); j <= std::min(img.height - 1, y + r); ++j)
        for (int i = std::max(0, x - r); i <= std::min(img.width - 1, x + r); ++i) {
            const uint8_t* px = &img.pixels[(static_cast<size_t>(j) * static_cast<size_t>(img.width) + static_cast<size_t>(i)) * 4];
            best = std::min(best, std::max({int{px[0]}, int{px[1]}, int{px[2]}}));
        }
    return best;
}

}  // namespace

// A stunt level as a player sees it while driving: not flat boxes. The car shows shaded
// paint, glowing lights and its four wheels (dark tyres where each wheel is); the road has
// white lines and red and white kerbs; a slide leaves tyre smoke.
TEST(TKGameplayWindow, StuntLevelShowsTheModelledCarRoadMarkingsAndSmoke) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    WindowApp app(engine, wtest::stuntLevelOne(engine));
    CarController* car = wtest::pastTheIntro(app);
    ASSERT_NE(car, nullptr);
    auto& driver = car->gameObject().addComponent<ScriptedDriver>();
    driver.hold({1, 0, 0, false}, 1.5f);
    driver.hold({1, 0, 0.8f, true}, 0.6f);
    // Wheels: a dark tyre round the hub of at least the two wheels on the camera's side (the
    // body hides the others). The chase camera sits right behind a car going straight, so
    // they are looked for in the frames of the slide, where the car turns against the view.
    auto tyresSeen = [&](const gfx::Image& img) {
        int tyres = 0;
        for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
            GameObject* wheel = car->gameObject().findChild(name);
            if (!wheel) continue;
            Vec3 hub = wheel->transform().position();
            auto at = wtest::onScreen(img, hub), rim = wtest::onScreen(img, hub + Vec3{0, 0.34f, 0});
            if (!at || !rim) continue;
            int r = std::max(2, std::abs(rim->second - at->second));
            if (darkestNear(img, at->first, at->second, r) < 40) ++tyres;
        }
        return tyres;
    };
    int particles = 0, tyres = 0;
    for (int i = 0; i < 125; ++i) {
        ASSERT_TRUE(app.stepOneFrame());
        if (i >= 90) tyres = std::max(tyres, tyresSeen(app.capture()));
        particles = std::max(particles, app.stats().particles);
    }
    gfx::Image img = app.capture();
    wtest::keepIfAsked(img, "tk_stunt_level");
    EXPECT_GT(car->speedKmh(), 20) << "the car drove";
    EXPECT_GT(particles, 10) << "tyre smoke from the slide";

    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        colours.insert(static_cast<uint32_t>(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]));
    EXPECT_GT(colours.size(), 1500u) << "shaded surfaces, not flat slabs";
    EXPECT_GT(wtest::shareLike(img, wtest::reddish), 0.01) << "paint and kerbs";
    EXPECT_GT(wtest::shareLike(img, [](int r, int g, int b) { return r > 215 && g > 215 && b > 205; }), 0.003)
        << "white lines and kerbs";
    for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"})
        EXPECT_NE(car->gameObject().findChild(name), nullptr) << name;
    EXPECT_GE(tyres, 2) << "wheels with tyres";
}

namespace {

// Pixels within R of (X, Y) that MATCH.
int countNear(const gfx::Image& img, int x, int y, int r, bool (*match)(int, int, int)) {
    int n = 0;
    for (int j = std::max(0, y - r); j <= std::min(img.height - 1, y + r); ++j)
        for (int i = std::max(0, x - r); i <= std::min(img.width - 1, x + r); ++i) {
            const uint8_t* px = &img.pixels[(static_cast<size_t>(j) * static_cast<size_t>(img.width) + static_cast<size_t>(i)) * 4];
            if (match(px[0], px[1], px[2])) ++n;
        }
    return n;
}

// The mean of the channels R, G and B within R of (X, Y), summed.
int brightnessNear(const gfx::Image& img, std::pair<int, int> at, int r) {
    int sum = 0, n = 0;
    for (int j = std::max(0, at.second - r); j <= std::min(img.height - 1, at.second + r); ++j)
        for (int i = std::max(0, at.first - r); i <= std::min(img.width - 1, at.first + r); ++i) {
            const uint8_t* px = &img.pixels[(static_cast<size_t>(j) * static_cast<size_t>(img.width) + static_cast<size_t>(i)) * 4];
            sum += px[0] + px[1] + px[2];
            ++n;
        }
    return n ? sum / n : 0;
}

}  // namespace

// Driving straight on, the chase camera sits right behind the car: both rear tyres still show
// beside its body (the tyres are painted a marker colour to find them), and the tail lights
// brighten when the brake goes on.
TEST(TKGameplayWindow, TheRearTyresShowFromTheChaseCameraAndTheBrakeLightsGlow) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    WindowApp app(engine, wtest::stuntLevelOne(engine));
    CarController* car = wtest::pastTheIntro(app);
    ASSERT_NE(car, nullptr);
    auto& driver = car->gameObject().addComponent<ScriptedDriver>();
    driver.hold({1, 0, 0, false}, 1.5f);
    driver.hold({0, 1, 0, false}, 1.0f);
    GameObject* rearLeft = car->gameObject().findChild("Wheel RL");
    GameObject* rearRight = car->gameObject().findChild("Wheel RR");
    GameObject* tail = car->gameObject().findChild("Body")->findChild("Parts")->findChild("Taillight L");
    ASSERT_TRUE(rearLeft && rearRight && tail);
    auto tyre = rearLeft->getComponent<Renderer>()->sharedMaterials().at(0);
    tyre->setColor("_Color", Color(1, 0, 1));
    tyre->setColor("_EmissionColor", Color(1, 0, 1));
    auto magenta = [](int r, int g, int b) { return r > 170 && b > 170 && g < 90; };

    for (int i = 0; i < 80; ++i) ASSERT_TRUE(app.stepOneFrame());
    gfx::Image cruising = app.capture();
    wtest::keepIfAsked(cruising, "tk_rear_tyres");
    ASSERT_GT(car->vehicle()->forwardSpeedKmh(), 15) << "the car drives on";
    for (GameObject* wheel : {rearLeft, rearRight}) {
        SCOPED_TRACE(wheel->name);
        auto at = wtest::onScreen(cruising, wheel->transform().position());
        ASSERT_TRUE(at);
        EXPECT_GE(countNear(cruising, at->first, at->second, 25, magenta), 30) << "the tyre shows";
    }
    auto tailAt = wtest::onScreen(cruising, tail->transform().position());
    ASSERT_TRUE(tailAt);
    const int unlit = brightnessNear(cruising, *tailAt, 1);

    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app.stepOneFrame());
    gfx::Image braking = app.capture();
    ASSERT_GT(car->vehicle()->forwardSpeedKmh(), 1) << "still rolling while it brakes";
    auto brakeAt = wtest::onScreen(braking, tail->transform().position());
    ASSERT_TRUE(brakeAt);
    EXPECT_GT(brightnessNear(braking, *brakeAt, 1), unlit + 60) << "the brake lights glow";
}

// Restarting from the pause menu with the mouse: the frame that asks for the reload is shown
// with the loading overlay (its title and a full bar) before the level is built again.
TEST(TKGameplayWindow, RestartShowsTheLoadingOverlayWhileTheLevelIsBuilt) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    WindowApp app(engine, wtest::stuntLevelOne(engine));
    for (int i = 0; i < 360; ++i) ASSERT_TRUE(app.stepOneFrame());  // the intro is over
    ASSERT_TRUE(engine.beforeLoad()) << "the window shows the frame before a load";
    std::optional<gfx::Image> shown;
    const std::function<void()> draw = engine.beforeLoad();
    engine.setBeforeLoad([&] {
        draw();
        shown = app.capture();
    });
    ASSERT_TRUE(wtest::clickObject(engine, app, "Canvas/HUD/Pause"));
    ASSERT_TRUE(wtest::clickObject(engine, app, "Canvas/PauseMenu/Card/Restart"));
    ASSERT_TRUE(shown.has_value()) << "no frame was shown before the reload";
    wtest::keepIfAsked(*shown, "tk_loading");
    // The dark backdrop fills the frame; the bar is the accent orange.
    auto backdrop = [](int r, int g, int b) { return r < 30 && g < 40 && b > 25 && b < 70; };
    auto orange = [](int r, int g, int b) { return r > 200 && g > 100 && g < 170 && b < 60; };
    EXPECT_GT(wtest::shareLike(*shown, backdrop), 0.6);
    EXPECT_GT(wtest::shareLike(*shown, orange), 0.01);
    EXPECT_EQ(engine.activeSceneName(), "TK_Gameplay");
    EXPECT_EQ(engine.find("Canvas/PauseMenu"), nullptr) << "the level was built again, unpaused";
}
