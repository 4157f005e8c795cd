// The game's TK gameplay scene drawn in the window: the sky, the road and the player car show
// (a colour histogram of the frame, not a blank picture). Needs a display.
#include <set>

#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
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
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
    WindowOptions o;
    o.width = 640;
    o.height = 360;
    o.hidden = true;
    o.sound = false;
    WindowApp app(engine, o);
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
