// The TK gameplay scene's result panels: each coin count and its icon are centred as one
// group on the card whatever the count's length (measured in the game's font), and the failed
// panel hides the run going on behind its card (needs a display).
#include <gtest/gtest.h>

#include "MenuClicks.h"
#include "TestScene.h"
#include "content/Content.h"
#include "platform/car/CarComponents.h"
#include "platform/car/Scenario.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/Font.h"
#include "platform/window/WindowApp.h"
#include "track/GameTriggers.h"

using namespace sd;

namespace {

void loadStuntLevelOne(Engine& engine) {
    content::registerScenes(engine);
    engine.prefs().setInt("modes", 1);
    engine.prefs().setInt("stuntLevels", 0);
    engine.loadScene("TK_Gameplay");
}

// Where the horizontal centre of an icon and the text after it lies, in canvas units from the
// panel's centre.
float groupCentre(GameObject& icon, Text& count, gfx::Font& font) {
    const RectTransform* iconRt = icon.getComponent<RectTransform>();
    const RectTransform* countRt = count.rectTransform();
    const float left = iconRt->anchoredPosition.x - iconRt->sizeDelta.x / 2;
    const float textLeft = countRt->anchoredPosition.x - countRt->sizeDelta.x / 2;
    const float textWidth =
        gfx::measureText(&font, count.text, static_cast<float>(count.fontSize), 10000).width;
    return (left + textLeft + textWidth) / 2;
}

}  // namespace

TEST(ResultPanels, EachCountAndItsCoinAreCentredOnTheCardWhateverTheCountsLength) {
    std::string error;
    std::unique_ptr<gfx::Font> font = gfx::Font::load(gfx::kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    Engine engine;
    loadStuntLevelOne(engine);
    engine.frame();
    Transform& canvas = engine.find("Canvas")->transform();
    for (const char* panel : {"LevelComplete", "LevelFailed"})
        canvas.find(panel)->gameObject().setActive(true);
    struct Pair {
        const char* icon;
        const char* count;
    };
    for (Pair p : {Pair{"LevelComplete/CoinsIcon", "LevelComplete/CoinsCollected"},
                   Pair{"LevelComplete/RewardIcon", "LevelComplete/Reward"},
                   Pair{"LevelFailed/CoinsIcon", "LevelFailed/Coins"}}) {
        Transform* icon = canvas.find(p.icon);
        Transform* count = canvas.find(p.count);
        ASSERT_TRUE(icon && count) << p.count;
        Text& text = *count->gameObject().getComponent<Text>();
        for (const char* shown : {"0", "9", "150", "12915", "1000000"}) {
            text.text = shown;
            engine.frame();
            EXPECT_NEAR(groupCentre(icon->gameObject(), text, *font), 0, 4)
                << p.count << " showing " << shown;
        }
    }
}

TEST(ResultPanels, TheFailedPanelHidesTheRunBehindItsCard) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    Engine engine;
    loadStuntLevelOne(engine);
    WindowApp app(engine, wtest::hiddenWindow());
    for (int i = 0; i < 360; ++i) ASSERT_TRUE(app.stepOneFrame());  // the intro
    // No respawns left: driven off the level, the car falls and the run fails.
    auto* triggers = engine.findObjectOfType<GameTriggers>();
    ASSERT_NE(triggers, nullptr);
    triggers->respawn = 0;
    triggers->failtime = 3;
    CarController* car = CarController::current();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car::teleport(engine, car->gameObject().path(), {0, 30, 60}, std::nullopt));
    for (int i = 0; i < 270; ++i) ASSERT_TRUE(app.stepOneFrame());
    ASSERT_TRUE(wtest::clickObject(engine, app, "Canvas/ContinueOffer/NoThanks"));
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(app.stepOneFrame());  // the interstitial ad
    GameObject* failed = engine.find("Canvas/LevelFailed");
    ASSERT_TRUE(failed && failed->activeInHierarchy());
    gfx::Image img = app.capture();
    wtest::keepIfAsked(img, "level_failed");
    // The car's speed readout is under the card's foot, between the Menu and Restart buttons:
    // none of its digits may show through (each row of that stretch of card is one colour).
    GameObject* speed = engine.find("Canvas/HUD/Speed");
    ASSERT_TRUE(speed && !speed->getComponent<Text>()->text.empty());
    const auto px = [&](float canvasX) {
        return static_cast<int>((canvasX / 1920 + 0.5f) * img.width);
    };
    const auto py = [&](float canvasY) {
        return static_cast<int>((0.5f - canvasY / 1080) * img.height);
    };
    int spread = 0;
    for (int y = py(-420); y <= py(-490); ++y)
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (int x = px(-45); x <= px(45); ++x) {
                const int v = img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + c];
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            spread = std::max(spread, hi - lo);
        }
    EXPECT_LE(spread, 1) << "the speed readout shows through the failed panel's card";
}
