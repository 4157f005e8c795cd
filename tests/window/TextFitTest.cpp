// Every label of every scene of the build fits its rectangle in the game's font, wrapped as
// the window wraps it, and stays readable: nothing drawn after it (a lock overlay, a
// neighbouring swatch, another label) covers its text. Fit is checked at load; fit and
// readability after a few seconds of the scene running (labels that components fill in), and
// on the screens and panels a scene opens later. Needs the font file, not a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/garage/GarageScene.h"
#include "platform/ads/AdSimulation.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/window/Font.h"
#include "police/SpeedCamera.h"

using namespace sd;

namespace {

void expectLabelsFit(Engine& engine, gfx::Font& font, const std::string& when) {
    for (Text* t : engine.findObjectsOfType<Text>(true)) {
        RectTransform* rt = t->rectTransform();
        if (!rt || t->text.empty()) continue;
        Rect r = rt->rect();
        auto px = static_cast<float>(std::max(t->fontSize, 1));
        if (gfx::textFits(&font, t->text, px, {r.width, r.height})) continue;
        gfx::TextExtent e = gfx::measureText(&font, t->text, px, r.width);
        ADD_FAILURE() << when << ": " << t->gameObject().path() << " \"" << t->text << "\" at " << t->fontSize
                      << " takes " << e.width << " x " << e.height << " (" << e.lines << " lines) in " << r.width
                      << " x " << r.height;
    }
}

float overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Where a label's text is drawn inside its screen rectangle, by its alignment.
Rect inkOf(const Text& t, gfx::Font& font) {
    const Rect r = t.screenRect();
    const Rect local = t.rectTransform()->rect();
    const float scale = local.width > 0 ? r.width / local.width : 1;
    const gfx::TextExtent e =
        gfx::measureText(&font, t.text, static_cast<float>(std::max(t.fontSize, 1)), local.width);
    const float w = std::min(e.width * scale, r.width), h = std::min(e.height * scale, r.height);
    const int a = static_cast<int>(t.alignment);
    const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
    const float y = a / 3 == 0 ? r.yMax() - h : a / 3 == 1 ? r.y + (r.height - h) / 2 : r.y;
    return {x, y, w, h};
}

bool isAncestor(const GameObject& maybe, const GameObject& of) {
    for (const GameObject* g = of.parent(); g; g = g->parent())
        if (g == &maybe) return true;
    return false;
}

// What is drawn over a shown label: an opaque-enough image, a picture or another label laid
// over a good part of its text. A layer over the whole screen (a modal backdrop that dims the
// screen below on purpose) does not count.
void expectLabelsReadable(Engine& engine, gfx::Font& font, const std::string& when) {
    UISystem& ui = engine.service<UISystem>();
    const Vec2 screen = ui.screenSize();
    std::vector<const Graphic*> hiddenChecks;
    for (Toggle* t : engine.findObjectsOfType<Toggle>())
        if (!t->isOn() && t->graphic) hiddenChecks.push_back(t->graphic.get());
    const std::vector<Graphic*> order = ui.drawOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        auto* label = dynamic_cast<Text*>(order[i]);
        if (!label || label->text.empty() || label->color.a < 0.1f) continue;
        const Rect ink = inkOf(*label, font);
        const float inkArea = ink.width * ink.height;
        if (inkArea <= 0) continue;
        // A label an opaque graphic hides completely is out of sight on purpose (a locked
        // card's Play button under its lock), not unreadable.
        const bool hidden = std::any_of(
            order.begin() + static_cast<long>(i) + 1, order.end(), [&](const Graphic* g) {
                return !dynamic_cast<const Text*>(g) && g->color.a > 0.95f &&
                       overlap(ink, g->screenRect()) > 0.99f * inkArea &&
                       !isAncestor(g->gameObject(), label->gameObject());
            });
        if (hidden) continue;
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Graphic* g = order[j];
            if (std::find(hiddenChecks.begin(), hiddenChecks.end(), g) != hiddenChecks.end())
                continue;
            if (isAncestor(g->gameObject(), label->gameObject())) continue;
            const Rect r = g->screenRect();
            if (r.width >= screen.x * 0.9f && r.height >= screen.y * 0.9f) continue;
            float covered = 0;
            if (auto* other = dynamic_cast<const Text*>(g)) {
                // Two labels need a little space between their texts, or they read as one.
                if (other->text.empty() || other->color.a < 0.1f) continue;
                // A line's box holds some leading above and below the glyphs, which may touch.
                const auto glyphs = [](Rect r) {
                    return Rect{r.x, r.y + 0.1f * r.height, r.width, 0.8f * r.height};
                };
                const Rect otherInk = glyphs(inkOf(*other, font));
                const float gap =
                    0.15f * static_cast<float>(std::min(label->fontSize, other->fontSize));
                const Rect mine = glyphs(ink);
                covered =
                    overlap({mine.x - gap, mine.y, mine.width + 2 * gap, mine.height}, otherInk) > 0
                        ? 1.0f
                        : 0.0f;
            } else if (dynamic_cast<const Image*>(g) || dynamic_cast<const RawImage*>(g)) {
                if (g->color.a < 0.5f) continue;
                covered = overlap(ink, r) / inkArea;
            }
            if (covered > 0.1f)
                ADD_FAILURE() << when << ": " << label->gameObject().path() << " \"" << label->text
                              << "\" is " << static_cast<int>(covered * 100) << "% under "
                              << g->gameObject().path();
        }
    }
}

void expectScreenFine(Engine& engine, gfx::Font& font, const std::string& when) {
    expectLabelsFit(engine, font, when);
    expectLabelsReadable(engine, font, when);
}

// The TK gameplay scene fills in other labels in each of its modes (car attack's objective
// and count, the test drive's clock, the drift track's score), so it is walked in every mode.
struct TkMode {
    int modes;
    const char* name;
};
constexpr TkMode kTkModes[] = {{1, "stunt"},        {2, "car attack"},    {3, "endless"},
                               {4, "test drive"},   {5, "drift track A"}, {6, "drift track B"},
                               {7, "drift track C"}};

void walkScene(Engine& engine, gfx::Font& font, const std::string& name, const std::string& walk) {
    engine.loadScene(name);
    // Readable only once the scene has started: at load every panel is still up, before the
    // screens' own start hides the ones not shown.
    expectLabelsFit(engine, font, walk + " at load");
    engine.runSeconds(2);
    if (engine.activeSceneName() == name) expectScreenFine(engine, font, walk + " after 2 s");
}

GameObject* findAny(Engine& engine, const std::string& path) {
    // Walks inactive children too, as the screens below start hidden.
    const size_t cut = path.find('/');
    GameObject* g = engine.find(path.substr(0, cut));
    return g && cut != std::string::npos ? g->findChild(path.substr(cut + 1)) : g;
}

class TextFit : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        font = gfx::Font::load(gfx::kDefaultFontPath, error);
        ASSERT_TRUE(font) << error;
        content::registerScenes(engine);
        // No interstitial covers the screens (and holds their start back) between the visits.
        auto& ads = engine.service<ads::AdSimulation>();
        for (auto network : {ads::Network::Primary, ads::Network::Secondary})
            ads.setFill(network, ads::Format::Interstitial, false);
    }
    // Loads SCENE, hides the objects of HIDE and shows those of SHOW, then presses the buttons
    // of PRESS, as the screen's own buttons lead there; then checks what is on screen.
    void openScreen(const std::string& scene, std::initializer_list<const char*> hide,
                    std::initializer_list<const char*> show, const std::string& what,
                    std::initializer_list<const char*> press = {}) {
        SCOPED_TRACE(what);
        content::prepareDirectStart(engine, scene);
        engine.loadScene(scene);
        engine.runSeconds(1);
        for (const char* p : hide) {
            GameObject* g = findAny(engine, p);
            ASSERT_TRUE(g) << p;
            g->setActive(false);
        }
        for (const char* p : show) {
            GameObject* g = findAny(engine, p);
            ASSERT_TRUE(g) << p;
            g->setActive(true);
        }
        engine.runFrames(2);
        for (const char* p : press) {
            GameObject* g = engine.find(p);
            Button* b = g ? g->getComponent<Button>() : nullptr;
            ASSERT_TRUE(b && engine.service<UISystem>().click(*b)) << p;
            engine.runFrames(2);
        }
        expectScreenFine(engine, *font, what);
    }
    Engine engine;
    std::unique_ptr<gfx::Font> font;
};

}  // namespace

TEST_F(TextFit, EveryLabelOfEverySceneFitsItsRectangleAndStaysReadable) {
    ASSERT_GT(engine.sceneCount(), 0);
    for (int i = 0; i < engine.sceneCount(); ++i) {
        const std::string name = engine.sceneName(i);
        SCOPED_TRACE(name);
        content::prepareDirectStart(engine, name);
        if (name != "TK_Gameplay") {
            walkScene(engine, *font, name, name);
            continue;
        }
        for (const TkMode& mode : kTkModes) {
            engine.prefs().setInt("modes", mode.modes);
            walkScene(engine, *font, name, name + " in " + mode.name + " mode");
        }
        engine.prefs().setInt("modes", 1);
    }
}

// The screens a scene opens later: shop shelves, level grids, mode cards with their locks,
// the reward calendar, the speed camera's panels.
TEST_F(TextFit, ScreensOpenedLaterStayReadable) {
    engine.prefs().setInt("firstrun", 1);
    engine.prefs().setInt("PolicyAgreed", 1);
    openScreen("TK_PlayerSelection", {"Canvas/GarageScreen"}, {"Canvas/Customization"},
               "the paint shelf");
    openScreen("TK_PlayerSelection", {"Canvas/GarageScreen"}, {"Canvas/Customization"},
               "the tyre shelf", {"Canvas/Customization/TyresTab"});
    openScreen("TK_PlayerSelection", {"Canvas/GarageScreen"}, {"Canvas/Customization"},
               "the spoiler shelf", {"Canvas/Customization/SpoilerTab"});
    openScreen("TK_LevelSelection", {}, {}, "the TK mode cards with their locks");
    openScreen("TK_LevelSelection", {"Canvas/ModeSelection"}, {"Canvas/TrackSelection"},
               "the drift track browser");
    openScreen("TK_LevelSelection", {"Canvas/ModeSelection"}, {"Canvas/TrackSelection"},
               "a locked drift track", {"Canvas/TrackSelection/Right"});
    openScreen("TK_MainMenu", {}, {"Canvas/DailyReward"}, "the daily reward calendar");
    openScreen("MainMenu", {"Canvas/FamilyChooser", "Canvas/ModeFamily/MainMenu"},
               {"Canvas/ModeFamily", "Canvas/ModeFamily/ModeSelection"},
               "the city mode cards with their locks");
    openScreen("MainMenu", {"Canvas/FamilyChooser", "Canvas/ModeFamily/MainMenu"},
               {"Canvas/ModeFamily", "Canvas/ModeFamily/CarSelection"},
               "the city car and paint choice");
    openScreen("MainMenu", {"Canvas/FamilyChooser", "Canvas/ModeFamily/MainMenu"},
               {"Canvas/ModeFamily", "Canvas/ModeFamily/LevelSelection"},
               "the city's stunt levels");
    openScreen("MainMenu", {"Canvas/FamilyChooser", "Canvas/ClassicFamily/ClassicMain"},
               {"Canvas/ClassicFamily", "Canvas/ClassicFamily/ClassicLevels"},
               "the classic level grid");
    openScreen("MainMenu", {"Canvas/FamilyChooser", "Canvas/ClassicFamily/ClassicMain"},
               {"Canvas/ClassicFamily", "Canvas/ClassicFamily/ClassicModes"}, "the classic modes");
    openScreen("MainMenu", {"Canvas/FamilyChooser", "Canvas/ClassicFamily/ClassicMain"},
               {"Canvas/ClassicFamily", "Canvas/ClassicFamily/ClassicCars"},
               "the classic car shop");
}

// What the shop, the calendar and the speed camera show once the player has done something.
TEST_F(TextFit, PurchasedBoxDaySevensCarAndTheSpeedCameraReading) {
    engine.prefs().setInt("firstrun", 1);
    engine.prefs().setInt("PolicyAgreed", 1);
    engine.prefs().setInt("coins", 1000);
    {
        SCOPED_TRACE("the paint shop after a purchase");
        openScreen(
            "TK_PlayerSelection", {"Canvas/GarageScreen"}, {"Canvas/Customization"},
            "a swatch chosen",
            {"Canvas/Customization/Shelf/PaintRow/Color 1", "Canvas/Customization/BuyPaint"});
        GameObject* box = engine.find("Canvas/Customization/Purchased");
        ASSERT_TRUE(box) << "the purchase is confirmed";
        engine.runSeconds(content::kPurchasedSeconds - 0.3);
        EXPECT_TRUE(box->activeInHierarchy());
        engine.runSeconds(0.5);
        EXPECT_FALSE(box->activeInHierarchy()) << "the box goes away by itself";
        expectScreenFine(engine, *font, "the shelf after the box");
    }
    {
        SCOPED_TRACE("the daily reward calendar");
        openScreen("TK_MainMenu", {}, {"Canvas/DailyReward"}, "the calendar");
        GameObject* icon = engine.find("Canvas/DailyReward/Card/Day7/Icon");
        ASSERT_TRUE(icon);
        auto* picture = icon->getComponent<RawImage>();
        ASSERT_TRUE(picture && picture->texture) << "day 7's icon is a picture of its car";
        EXPECT_EQ(picture->texture->name(), "car-picture");
    }
    {
        SCOPED_TRACE("the speed camera");
        engine.prefs().setInt("mode", 1);
        engine.loadScene("Gameplay");
        engine.runSeconds(6);  // the welcome notice has gone
        std::vector<SpeedCamera*> cameras = engine.findObjectsOfType<SpeedCamera>();
        GameObject* point = engine.find("SpeedCameras/SpeedCamera 1");
        ASSERT_TRUE(!cameras.empty() && point);
        cameras.front()->judge(87.9f, *point);
        engine.runFrames(1);
        expectScreenFine(engine, *font, "too slow for the camera");
        engine.runSeconds(3.5);  // the notice has gone
        cameras.front()->judge(110.37f, *point);
        engine.runFrames(1);
        GameObject* speed = engine.find("Canvas/SpeedPhoto/Speed");
        ASSERT_TRUE(speed);
        EXPECT_EQ(speed->getComponent<Text>()->text, "110 km/h");
        expectScreenFine(engine, *font, "the speed camera's photo");
    }
}
