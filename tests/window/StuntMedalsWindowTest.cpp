// The medals in the window: the level-complete panel shows the run's medal and the level's
// medal times, and the level list wears each level's medal in its colour.
#include <cmath>

#include "LabelFit.h"
#include "MenuClicks.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/base/Log.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowApp.h"
#include "play/Custom.h"
#include "play/StuntMedalPanel.h"
#include "play/StuntMedals.h"

using namespace sd;

namespace {

// Whether the middle of the image G is drawn in COLOR (the icon's own shading allowed).
::testing::AssertionResult drawnIn(const gfx::Image& img, GameObject* g, Color color) {
    if (!g) return ::testing::AssertionFailure() << "no object";
    const Vec2 p = g->getComponent<RectTransform>()->screenRect().center();
    // Screen rectangles count up from the bottom, the picture's rows down from the top.
    const int x = static_cast<int>(p.x), y = img.height - 1 - static_cast<int>(p.y);
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return ::testing::AssertionFailure() << "off screen";
    const uint8_t* px = &img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.width) +
                                     static_cast<size_t>(x)) *
                                    4];
    const float want[3] = {color.r, color.g, color.b};
    // Compare the hue: each channel relative to the brightest.
    const float top = std::max({px[0], px[1], px[2], uint8_t{1}}) / 255.0f;
    const float wtop = std::max({want[0], want[1], want[2]});
    for (int c = 0; c < 3; ++c)
        if (std::fabs(px[c] / 255.0f / top - want[c] / wtop) > 0.2f)
            return ::testing::AssertionFailure() << g->path() << " drawn " << int(px[0]) << ","
                                                 << int(px[1]) << "," << int(px[2]);
    return ::testing::AssertionSuccess();
}

// A time inside MEDAL's target on LEVEL.
int timeFor(int level, tk::Medal medal) {
    const tk::MedalTimes t = *tk::stuntMedalTimes(level);
    switch (medal) {
        case tk::Medal::Author:
            return t.author;
        case tk::Medal::Gold:
            return t.gold;
        case tk::Medal::Silver:
            return t.silver;
        default:
            return t.bronze;
    }
}

}  // namespace

TEST(StuntMedalsWindow, TheCompletePanelAndTheLevelListShowTheMedals) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    engine.setPrefs(PreferenceStore::inMemory());
    content::registerScenes(engine);
    // Medals won before on a few other levels.
    const std::pair<int, tk::Medal> won[] = {{1, tk::Medal::Silver},
                                             {2, tk::Medal::Bronze},
                                             {3, tk::Medal::Gold},
                                             {5, tk::Medal::Author}};
    for (auto [level, medal] : won)
        tk::recordStuntFinish(engine.prefs(), level, timeFor(level, medal));
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
    WindowApp app(engine, wtest::hiddenWindow());
    for (int i = 0; i < 330; ++i) ASSERT_TRUE(app.stepOneFrame());  // the intro
    auto& pilot = CarController::current()->gameObject().addComponent<WaypointAutopilot>();
    pilot.follow(WaypointRoute::declaredRoute(engine)->points(), false);
    for (int i = 0; i < 3000 && !(Custom::instance && Custom::instance->wing); ++i)
        ASSERT_TRUE(app.stepOneFrame());
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(app.stepOneFrame());
    ASSERT_TRUE(Custom::instance && Custom::instance->stuntFinish());
    const tk::Medal first = Custom::instance->stuntFinish()->won;
    ASSERT_NE(first, tk::Medal::None) << "the autopilot finishes within bronze";
    gfx::Image panel = app.capture();
    wtest::keepIfAsked(panel, "level_complete_medal");
    EXPECT_TRUE(drawnIn(panel, engine.find("Canvas/LevelComplete/MedalIcon"),
                        StuntMedalPanel::medalColor(first)));

    engine.loadScene("TK_LevelSelection");
    ASSERT_TRUE(wtest::reachScene(engine, app, "TK_LevelSelection"));
    ASSERT_TRUE(wtest::clickObject(engine, app, "Canvas/ModeSelection/Modes/Stunt"));
    gfx::Image list = app.capture();
    wtest::keepIfAsked(list, "level_medals");
    auto medalOf = [&](int number) {
        GameObject* button = engine.find(cat("Canvas/LevelPanel/Levels/", number));
        return button ? button->findChild("Medal") : nullptr;
    };
    EXPECT_TRUE(drawnIn(list, medalOf(1), StuntMedalPanel::medalColor(first)));
    for (auto [level, medal] : won)
        EXPECT_TRUE(drawnIn(list, medalOf(level + 1), StuntMedalPanel::medalColor(medal)));
    ASSERT_TRUE(medalOf(5));
    EXPECT_FALSE(medalOf(5)->activeSelf()) << "level 5 has no medal yet";

    // The next intro of level 1 shows the medal won beside its medal times.
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(app.stepOneFrame());
    gfx::Image intro = app.capture();
    wtest::keepIfAsked(intro, "stunt_intro_medals");
    EXPECT_TRUE(drawnIn(intro, engine.find("Canvas/StuntIntro/Medals/MedalIcon"),
                        StuntMedalPanel::medalColor(first)));
}

// The longest medal texts fit their labels on the intro and the level-complete panel: times of
// up to a few minutes, a run slower than its best.
TEST(StuntMedalsWindow, TheMedalTextsFitTheirLabels) {
    wtest::StuntSceneLabels scene;
    const std::pair<const char*, std::string> texts[] = {
        {"Targets", tk::describeTargets(tk::medalTimesFor(299990))},
        {"MedalTime", "Time " + tk::formatRunTime(449990) + "\nBest " + tk::formatRunTime(449990)},
        {"Medal", "No medal yet"},
        {"Medal", "Silver medal"},
        {"Medal", "Author medal"},
    };
    GameObject* canvas = scene.engine.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    for (const char* panel : {"StuntIntro/Medals", "LevelComplete"}) {
        Transform* root = canvas->transform().find(panel);
        ASSERT_NE(root, nullptr) << panel;
        for (const auto& [name, text] : texts) {
            Transform* label = root->find(name);
            ASSERT_NE(label, nullptr) << panel << "/" << name;
            EXPECT_TRUE(scene.fits(*label->gameObject().getComponent<Text>(), text))
                << panel << "/" << name << ": " << text;
        }
    }
}
