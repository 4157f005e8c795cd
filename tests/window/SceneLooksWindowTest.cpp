// The look of the scenes a player sees the most, at 1280x720: a stunt level, the free-roam
// city, a drift track, the garage and a classic level each show a rich picture (many distinct
// colours, none flooding the frame: textured surfaces, a sky with clouds, shading), and the
// night theme lights the city's windows. Needs a display.
#include <algorithm>
#include <array>
#include <functional>

#include "TestScene.h"
#include "content/Content.h"
#include "content/looks/SkyThemes.h"
#include "platform/look/Light.h"
#include "platform/look/QualitySettings.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/window/WindowApp.h"

using namespace sd;

namespace {

struct Palette {
    size_t distinct = 0;
    double largestShare = 0;
};

// The colours of IMG with every channel cut to its top four bits.
Palette paletteOf(const gfx::Image& img) {
    std::array<size_t, 4096> bins{};
    const size_t total = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
    for (size_t i = 0; i < total; ++i) {
        const uint8_t* p = &img.pixels[i * 4];
        ++bins[static_cast<size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4))];
    }
    Palette out;
    for (size_t n : bins) {
        if (n) ++out.distinct;
        out.largestShare =
            std::max(out.largestShare, static_cast<double>(n) / static_cast<double>(total));
    }
    return out;
}

struct Shot {
    Engine engine;
    std::unique_ptr<WindowApp> app;
    // Loads SCENE after SETUP has written its preferences, and draws it at High quality.
    Shot(const char* scene, const std::function<void(Engine&)>& setup) {
        content::registerScenes(engine);
        engine.prefs().setInt("PolicyAgreed", 1);
        setup(engine);
        engine.loadScene(scene);
        engine.service<QualitySettings>().setQualityLevel(4);
        WindowOptions o;
        o.hidden = true;
        o.sound = false;
        app = std::make_unique<WindowApp>(engine, o);
    }
    gfx::Image after(int frames) {
        for (int i = 0; i < frames; ++i) EXPECT_TRUE(app->stepOneFrame());
        return app->capture();
    }
};

bool warmLight(int r, int g, int b) { return r > 170 && g > 110 && b < g && r > b + 60; }

}  // namespace

TEST(SceneLooksWindow, EveryDrivingSceneAndTheGarageShowARichPicture) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    struct Case {
        const char* name;
        const char* scene;
        std::function<void(Engine&)> setup;
        int frames;
    } cases[] = {
        {"look_stunt", "TK_Gameplay", [](Engine& e) { e.prefs().setInt("modes", 1); }, 420},
        {"look_city", "Gameplay", [](Engine& e) { e.prefs().setInt("mode", 1); }, 120},
        {"look_drift", "TK_Gameplay", [](Engine& e) { e.prefs().setInt("modes", 5); }, 120},
        {"look_garage", "TK_PlayerSelection", [](Engine&) {}, 60},
        {"look_classic", "GamePlay", [](Engine& e) { e.prefs().setInt("Mode", 1); }, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shot shot(c.scene, c.setup);
        gfx::Image img = shot.after(c.frames);
        ASSERT_EQ(img.width, 1280);
        ASSERT_EQ(img.height, 720);
        wtest::keepIfAsked(img, c.name);
        Palette p = paletteOf(img);
        EXPECT_GE(p.distinct, 400u);
        EXPECT_LT(p.largestShare, 0.2);
    }
}

TEST(SceneLooksWindow, AtNightTheCityWindowsLight) {
    if (!wtest::haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    auto warmShare = [](content::looks::TimeOfDay time) {
        Shot shot("Gameplay", [](Engine& e) { e.prefs().setInt("mode", 1); });
        shot.after(2);
        Light* sun = nullptr;
        for (Light* l : shot.engine.findObjectsOfType<Light>())
            if (l->lightType == LightType::Directional && !sun) sun = l;
        EXPECT_TRUE(sun);
        if (sun) content::looks::applyTimeOfDay(shot.engine, *sun, time);
        gfx::Image img = shot.after(30);
        wtest::keepIfAsked(
            img, time == content::looks::TimeOfDay::Night ? "look_city_night" : "look_city_day");
        return wtest::shareLike(img, warmLight);
    };
    const double day = warmShare(content::looks::TimeOfDay::Day);
    const double night = warmShare(content::looks::TimeOfDay::Night);
    EXPECT_GT(night, 0.004) << "lit windows at night";
    EXPECT_GT(night, day * 2 + 0.002);
}
