// Every label of every scene of the build fits its rectangle in the game's font, wrapped as
// the window wraps it: at load, and again after a few seconds of the scene running (labels
// that components fill in). Needs the font file, not a display.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Font.h"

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

// The TK gameplay scene fills in other labels in each of its modes (car attack's objective
// and count, the test drive's clock, the drift track's score), so it is walked in every mode.
struct TkMode {
    int modes;
    const char* name;
};
constexpr TkMode kTkModes[] = {{1, "stunt"},         {2, "car attack"},    {3, "endless"},
                               {4, "test drive"},    {5, "drift track A"}, {6, "drift track B"},
                               {7, "drift track C"}};

void walkScene(Engine& engine, gfx::Font& font, const std::string& name, const std::string& walk) {
    engine.loadScene(name);
    expectLabelsFit(engine, font, walk + " at load");
    engine.runSeconds(2);
    if (engine.activeSceneName() == name) expectLabelsFit(engine, font, walk + " after 2 s");
}

}  // namespace

TEST(TextFit, EveryLabelOfEverySceneFitsItsRectangle) {
    std::string error;
    std::unique_ptr<gfx::Font> font = gfx::Font::load(gfx::kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    Engine engine;
    content::registerScenes(engine);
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
