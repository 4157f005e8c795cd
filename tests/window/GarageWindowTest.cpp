// The garage played in the window with the mouse: from the main menu into the garage, a car
// bought, painted and given a spoiler, then a stunt level started with it, the car showing its
// paint and spoiler in play. Needs a display.
#include <cstdlib>
#include <string>

#include "MenuClicks.h"
#include "TestScene.h"
#include "content/Content.h"
#include "garage/CarPaint.h"
#include "platform/ads/AdSimulation.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

class GarageWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        engine.setPrefs(PreferenceStore::inMemory());
        engine.prefs().setInt("PolicyAgreed", 1);
        engine.prefs().setInt("coins", 1700);
        content::registerScenes(engine);
        engine.loadScene("TK_MainMenu");
        WindowOptions o = wtest::hiddenWindow();
        app = std::make_unique<WindowApp>(engine, o);
    }

    bool frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!app->stepOneFrame()) return false;
        return true;
    }
    bool reach(const std::string& scene, int maxFrames = 900) {
        return wtest::reachScene(engine, *app, scene, maxFrames);
    }
    void click(const std::string& path) { ASSERT_TRUE(wtest::clickObject(engine, *app, path)); }
    bool shown(const std::string& path) { return engine.find(path) != nullptr; }

    Engine engine;
    std::unique_ptr<WindowApp> app;
};

}  // namespace

TEST_F(GarageWindow, BuyPaintAndDriveACar) {
    ASSERT_TRUE(reach("TK_MainMenu"));
    ASSERT_TRUE(frames(240));  // the orbit camera turns round the car behind the menu
    ASSERT_TRUE(shown("Corolla(Clone)"));
    wtest::keepIfAsked(app->capture(), "main_menu_showroom");
    click("Canvas/Game/Play");
    ASSERT_TRUE(reach("TK_PlayerSelection"));
    ASSERT_TRUE(frames(40));  // the arrows rest after the first car appears
    click("Canvas/GarageScreen/Next");
    ASSERT_TRUE(frames(40));
    ASSERT_TRUE(shown("Hatch(Clone)"));
    wtest::keepIfAsked(app->capture(), "garage");
    click("Canvas/GarageScreen/Buy");
    EXPECT_EQ(engine.prefs().getString("UnlockedPlayer2"), "Purchased");
    EXPECT_EQ(engine.prefs().getInt("coins"), 200);

    click("Canvas/GarageScreen/PaintShop");
    ASSERT_TRUE(shown("Canvas/Customization"));
    click("Canvas/Customization/Shelf/PaintRow/Color 1");
    click("Canvas/Customization/BuyPaint");
    click("Canvas/Customization/Purchased/OK");
    wtest::keepIfAsked(app->capture(), "garage_paint");
    click("Canvas/Customization/SpoilerTab");
    click("Canvas/Customization/Shelf/SpoilerRow/Spoiler 2");
    click("Canvas/Customization/BuySpoiler");
    click("Canvas/Customization/Purchased/OK");
    ASSERT_TRUE(frames(30));  // the camera eases to the spoiler's pose
    wtest::keepIfAsked(app->capture(), "garage_customization");
    EXPECT_EQ(engine.prefs().getInt("PlayerColor2"), 1);
    EXPECT_EQ(engine.prefs().getInt("PlayerSpoiler2"), 2);
    EXPECT_EQ(engine.prefs().getInt("coins"), 0);
    click("Canvas/Customization/Done");
    ASSERT_TRUE(shown("Canvas/GarageScreen"));

    click("Canvas/GarageScreen/Play");
    ASSERT_TRUE(reach("TK_LevelSelection"));
    EXPECT_EQ(engine.prefs().getInt("carnum"), 1);
    click("Canvas/ModeSelection/Modes/Stunt");
    click("Canvas/LevelPanel/Levels/1");
    // The interstitial asked for on the way into the level, as the player sees it.
    if (engine.service<ads::AdSimulation>().showing()) wtest::keepIfAsked(app->capture(), "interstitial");
    ASSERT_TRUE(reach("TK_Gameplay"));
    ASSERT_TRUE(frames(420));  // the interstitial and the level's intro pass
    ASSERT_TRUE(shown("Hatch(Clone)/Spoiler 2"));
    EXPECT_FALSE(shown("Hatch(Clone)/Spoiler 1"));
    for (const MaterialPtr& m : garage::paintMaterials(*engine.find("Hatch(Clone)")))
        EXPECT_EQ(m->color(), garage::paintColors()[1]);
    gfx::Image img = app->capture();
    wtest::keepIfAsked(img, "garage_car_in_play");
    EXPECT_GT(wtest::shareLike(img, wtest::reddish), 0.01) << "the red car is in the picture";
}
