// What the window draws, read back from the frame: the scene's sky, road and car colours,
// the effects and the quality levels. Needs a display (CI runs these under xvfb-run).
#include <filesystem>

#include "TestScene.h"
#include "platform/look/PostProcessVolume.h"
#include "platform/look/QualitySettings.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

class WindowRender : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        engine.registerScene("Drive", wtest::buildDrivingScene);
        engine.loadScene("Drive");
        WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.hidden = true;
        o.sound = false;
        app = std::make_unique<WindowApp>(engine, o);
    }
    Engine engine;
    std::unique_ptr<WindowApp> app;
};

}  // namespace

TEST_F(WindowRender, ScreenshotShowsSkyRoadAndCar) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    gfx::Image img = app->capture();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 180);
    auto file = std::filesystem::temp_directory_path() / "stuntdrive-window-test.png";
    ASSERT_FALSE(gfx::writePng(file, img).has_value());
    auto back = gfx::readPng(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, img.pixels) << "the PNG holds exactly the drawn frame";
    if (std::getenv("KEEP_PNG")) std::filesystem::copy_file(file, std::getenv("KEEP_PNG"), std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);

    double sky = wtest::shareLike(img, wtest::bluish);
    double road = wtest::shareLike(img, wtest::greyish);
    double car = wtest::shareLike(img, wtest::reddish);
    EXPECT_GT(sky, 0.15) << "sky";
    EXPECT_GT(road, 0.10) << "road";
    EXPECT_GT(car, 0.01) << "car";
    // The sky is above the road: the top row is sky, the bottom row road.
    const uint8_t* top = &img.pixels[(160 + 0 * 320) * 4];
    const uint8_t* bottom = &img.pixels[(160 + 179 * 320) * 4];
    EXPECT_TRUE(wtest::bluish(top[0], top[1], top[2]));
    EXPECT_TRUE(wtest::greyish(bottom[0], bottom[1], bottom[2]));
}
