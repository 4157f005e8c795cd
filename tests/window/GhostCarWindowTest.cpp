// The ghost car in the window: a stunt level's best run, driven beside the player as a
// see-through copy of the car, and the level-complete panel's comparison with it.
#include <unistd.h>

#include <filesystem>

#include "LabelFit.h"
#include "MenuClicks.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Font.h"
#include "platform/window/WindowApp.h"
#include "play/Custom.h"
#include "play/GhostCar.h"
#include "play/RunArchive.h"

using namespace sd;
namespace fs = std::filesystem;

namespace {

void startLevelOne(Engine& engine, const fs::path& runs) {
    // The recording and the watched run both start here, so they share the level, the folder and
    // the text "window-test", which the readFile calls pass again. The archive and the preferences
    // are set before the scene loads, so the level starts with them in place. Preferences in
    // memory keep the player's own out of the test.
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    engine.service<RunArchive>().configure(runs, "window-test");
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
}

// Stunt level 1 driven by the autopilot, headless: the best run the ghost drives.
void recordBestRun(const fs::path& runs) {
    // This engine ends with the function; what reaches the test's own engine is the files left in
    // the folder.
    Engine engine;
    startLevelOne(engine, runs);
    engine.runFrames(360);
    // The car is used without a check, so it must exist by the end of the 360 frames above.
    auto& pilot = CarController::current()->gameObject().addComponent<WaypointAutopilot>();
    pilot.follow(WaypointRoute::declaredRoute(engine)->points(), false);
    // Stops as soon as the level sets wing, or after 3000 frames. Running out of frames is not
    // reported here; the caller notices when the best run cannot be read.
    for (int i = 0; i < 3000 && !(Custom::instance && Custom::instance->wing); ++i) engine.frame();
}

}  // namespace

TEST(GhostCarWindow, TheBestRunDrivesBesideThePlayerAndThePanelSaysHowTheRunCompared) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    wtest::TempFolder runs("sd-ghost-window");
    recordBestRun(runs.path);
    const fs::path bestFile = runs.path / RunArchive::stuntFile(0, true);
    sd::replay::ReadResult best = sd::replay::readFile(bestFile.string(), "window-test");
    ASSERT_TRUE(best.replay) << best.error;

    Engine engine;
    startLevelOne(engine, runs.path);
    WindowOptions o = wtest::hiddenWindow();
    WindowApp app(engine, o);
    for (int i = 0; i < 330; ++i) ASSERT_TRUE(app.stepOneFrame());  // the intro
    // The player starts a moment late and moves over to the right: the ghost pulls ahead beside.
    CarController* car = CarController::current();
    ASSERT_NE(car, nullptr);
    auto& driver = car->gameObject().addComponent<ScriptedDriver>();
    driver.hold({0, 0, 0, false}, 0.4f);
    driver.hold({1, 0, 0.5f, false}, 0.9f);
    driver.hold({1, 0, -0.5f, false}, 0.9f);
    driver.hold({1, 0, 0, false}, 1.0f);
    for (int i = 0; i < 190; ++i) ASSERT_TRUE(app.stepOneFrame());
    GhostCar* ghost = engine.findObjectOfType<GhostCar>();
    ASSERT_NE(ghost, nullptr) << "the ghost drives the best run";
    gfx::Image img = app.capture();
    wtest::keepIfAsked(img, "ghost_car");
    auto at = wtest::onScreen(img, ghost->transform().position());
    ASSERT_TRUE(at) << "the ghost is in front of the camera";
    EXPECT_GT(at->first, 0);
    EXPECT_LT(at->first, img.width);
    EXPECT_GT(at->second, 0);
    EXPECT_LT(at->second, img.height);
    EXPECT_GT((ghost->transform().position() - car->transform().position()).length(), 2.5f)
        << "beside or ahead, not inside the player's car";

    // The rest of the level by the autopilot; the panel compares the run with the best.
    engine.destroy(driver);
    auto& pilot = car->gameObject().addComponent<WaypointAutopilot>();
    pilot.follow(WaypointRoute::declaredRoute(engine)->points(), false);
    for (int i = 0; i < 3000 && !(Custom::instance && Custom::instance->wing); ++i)
        ASSERT_TRUE(app.stepOneFrame());
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app.stepOneFrame());
    GameObject* label = engine.find("Canvas/LevelComplete/BestRun");
    ASSERT_NE(label, nullptr);
    sd::replay::ReadResult run =
        sd::replay::readFile((runs.path / RunArchive::stuntFile(0, false)).string(), "window-test");
    ASSERT_TRUE(run.replay) << run.error;
    EXPECT_EQ(label->getComponent<Text>()->text,
              RunArchive::compare(run.replay->run, &best.replay->run));
    wtest::keepIfAsked(app.capture(), "ghost_level_complete");
}

// The comparison's longest texts fit the panel's label in the game's font.
TEST(GhostCarWindow, TheComparisonFitsItsLabel) {
    wtest::StuntSceneLabels scene;
    ASSERT_TRUE(Custom::instance);
    Transform* label = Custom::instance->LevelCompleteDialogue->transform().find("BestRun");
    ASSERT_NE(label, nullptr);
    Text& t = *label->gameObject().getComponent<Text>();
    const sd::replay::RunResult slowest{true, true, 0, 49999}, fastest{true, true, 0, 1};
    for (const std::string& text :
         {RunArchive::compare(fastest, &slowest), RunArchive::compare(slowest, &fastest),
          RunArchive::compare(slowest, nullptr)})
        EXPECT_TRUE(scene.fits(t, text)) << text;
}

namespace {

// How many pixels differ between A and B within R pixels of (X, Y).
int changedNear(const gfx::Image& a, const gfx::Image& b, std::pair<int, int> at, int r) {
    int n = 0;
    for (int y = std::max(0, at.second - r); y <= std::min(a.height - 1, at.second + r); ++y)
        for (int x = std::max(0, at.first - r); x <= std::min(a.width - 1, at.first + r); ++x) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) *
                4;
            if (std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                    std::abs(a.pixels[i + 2] - b.pixels[i + 2]) >
                12)
                ++n;
        }
    return n;
}

}  // namespace

// The ghost never hides the player's car: right in front of the camera it is not drawn (the
// car looks as it does with no ghost); level with the car it is.
TEST(GhostCarWindow, AGhostInFrontOfTheCameraIsNotDrawnOverTheCar) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    engine.registerScene("Drive", wtest::buildDrivingScene);
    engine.loadScene("Drive");
    WindowApp app(engine, wtest::hiddenWindow());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.stepOneFrame());
    const gfx::Image alone = app.capture();
    GameObject* car = engine.find("Car");
    ASSERT_NE(car, nullptr);
    auto carAt = wtest::onScreen(alone, car->transform().position());
    ASSERT_TRUE(carAt);

    GhostCar& ghost = GhostCar::create(engine, *car);
    ghost.transform().setPosition({0.3f, 0.6f, 2.2f});  // between the camera and the car
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(app.stepOneFrame());
    const gfx::Image near = app.capture();
    wtest::keepIfAsked(near, "ghost_near_camera");
    EXPECT_EQ(changedNear(alone, near, *carAt, alone.height / 8), 0) << "the car as with no ghost";
    EXPECT_LT(ghost.opacity(), 0.01f);

    const Vec3 beside{3.0f, 0.6f, 8.0f};
    ghost.transform().setPosition(beside);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(app.stepOneFrame());
    const gfx::Image level = app.capture();
    wtest::keepIfAsked(level, "ghost_beside_car");
    auto ghostAt = wtest::onScreen(level, beside);
    ASSERT_TRUE(ghostAt);
    EXPECT_GT(changedNear(alone, level, *ghostAt, alone.height / 20), 20)
        << "the ghost beside the car shows";
}
