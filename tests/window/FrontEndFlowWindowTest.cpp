// The front end played in the window with the mouse alone: from the splash through the consent
// panel, the main menu, the car screen and the level selection into stunt level 1, then from
// the pause panel back to the main menu; on the way the window's Esc key, the back key, pauses
// the run and on the main menu asks whether to leave. Needs a display.
#include <cstdlib>
#include <string>

#include "MenuClicks.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/input/Device.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

class FrontEndFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        engine.setPrefs(PreferenceStore::inMemory());
        content::registerScenes(engine);
        engine.loadScene(0);
        WindowOptions o = wtest::hiddenWindow();
        app = std::make_unique<WindowApp>(engine, o);
    }

    bool reach(const std::string& scene, int maxFrames = 900) {
        return wtest::reachScene(engine, *app, scene, maxFrames);
    }
    void click(const std::string& path) { ASSERT_TRUE(wtest::clickObject(engine, *app, path)); }
    // A press of the window's Esc key, and the frames the game takes to act on it.
    void escape() {
        app->sendKey("Escape", true);
        ASSERT_TRUE(app->stepOneFrame());
        app->sendKey("Escape", false);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    }

    Engine engine;
    std::unique_ptr<WindowApp> app;
};

}  // namespace

TEST_F(FrontEndFlow, MouseClicksLeadFromTheSplashIntoStuntLevelOneAndBackToTheMenu) {
    ASSERT_EQ(engine.activeSceneName(), "TK_Splash");
    ASSERT_TRUE(reach("TK_MainMenu"));
    ASSERT_NE(engine.find("Canvas/PrivacyPolicy"), nullptr);
    click("Canvas/PrivacyPolicy/Card/Continue");
    EXPECT_NE(engine.find("Canvas/PrivacyPolicy"), nullptr) << "continue waits for the tick box";
    click("Canvas/PrivacyPolicy/Card/Accept");
    click("Canvas/PrivacyPolicy/Card/Continue");
    EXPECT_EQ(engine.find("Canvas/PrivacyPolicy"), nullptr);
    EXPECT_EQ(engine.prefs().getInt("PolicyAgreed"), 1);
    wtest::keepIfAsked(app->capture(), "main_menu");
    click("Canvas/Game/Buttons/Settings");
    ASSERT_NE(engine.find("Canvas/SettingDialogue/Card/Graphics/High/Selected"), nullptr);
    wtest::keepIfAsked(app->capture(), "settings");
    click("Canvas/SettingDialogue/Card/Close");
    EXPECT_EQ(engine.find("Canvas/SettingDialogue"), nullptr);

    click("Canvas/Game/Play");
    ASSERT_TRUE(reach("TK_PlayerSelection"));
    click("Canvas/GarageScreen/Play");
    ASSERT_TRUE(reach("TK_LevelSelection"));
    wtest::keepIfAsked(app->capture(), "mode_selection");
    click("Canvas/ModeSelection/Modes/Stunt");
    wtest::keepIfAsked(app->capture(), "level_selection");
    click("Canvas/LevelPanel/Levels/1");
    EXPECT_EQ(engine.prefs().getInt("modes"), 1);
    EXPECT_EQ(engine.prefs().getInt("stuntLevels"), 0);
    ASSERT_TRUE(reach("TK_Gameplay"));
    EXPECT_NE(engine.find("Level 1(Clone)"), nullptr);
    gfx::Image level = app->capture();
    wtest::keepIfAsked(level, "front_end_level1");

    // The interstitial and the level's intro pass; then pause, and leave for the menu.
    for (int i = 0; i < 420; ++i) ASSERT_TRUE(app->stepOneFrame());
    click("Canvas/HUD/Pause");
    ASSERT_NE(engine.find("Canvas/PauseMenu"), nullptr);
    wtest::keepIfAsked(app->capture(), "pause");

    // The steering wheel scheme, chosen on the pause panel: the wheel replaces the steering
    // pair, and a drag off the buttons turns it.
    click("Canvas/PauseMenu/Card/Controls/Wheel");
    click("Canvas/PauseMenu/Card/Resume");
    EXPECT_EQ(engine.find("Canvas/HUD/Controls/ControlButtons/SteerLeft"), nullptr);
    ASSERT_NE(engine.find("Canvas/HUD/Controls/ControlButtons/SteeringWheel"), nullptr);
    const Vec2 from{static_cast<float>(app->width()) * 0.3f, static_cast<float>(app->height()) * 0.55f};
    app->sendMouseMotion(from);
    app->sendMouseButton(from, true);
    ASSERT_TRUE(app->stepOneFrame());
    app->sendMouseMotion({from.x + static_cast<float>(app->width()) * 0.15f, from.y});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    EXPECT_GT(engine.service<CarSystem>().controls.wheel, 0.5f);
    wtest::keepIfAsked(app->capture(), "wheel");
    app->sendMouseButton({from.x + static_cast<float>(app->width()) * 0.15f, from.y}, false);
    ASSERT_TRUE(app->stepOneFrame());

    // The Esc key of the window is the back key: it pauses the run; P resumes it.
    escape();
    ASSERT_NE(engine.find("Canvas/PauseMenu"), nullptr);
    app->sendKey("P", true);
    app->sendKey("P", false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app->stepOneFrame());
    ASSERT_EQ(engine.find("Canvas/PauseMenu"), nullptr);

    click("Canvas/HUD/Pause");
    ASSERT_NE(engine.find("Canvas/PauseMenu"), nullptr);
    click("Canvas/PauseMenu/Card/MainMenu");
    ASSERT_TRUE(reach("TK_MainMenu"));
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(app->stepOneFrame());
    EXPECT_NE(engine.find("Canvas/Game/Play"), nullptr) << "the menu shows without the consent panel";
    // On the main menu Esc asks whether to leave the game, and Esc again stays.
    escape();
    EXPECT_NE(engine.find("Canvas/ExitDialogue"), nullptr);
    escape();
    EXPECT_EQ(engine.find("Canvas/ExitDialogue"), nullptr);
    EXPECT_FALSE(engine.service<Device>().quitRequested());
}
