#pragma once
// Checking that texts a label will show fit it in the game's font, on the stunt mode's TK
// gameplay scene loaded headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Font.h"

namespace wtest {

struct StuntSceneLabels {
    StuntSceneLabels() {
        std::string error;
        font = sd::gfx::Font::load(sd::gfx::kDefaultFontPath, error);
        EXPECT_TRUE(font) << error;
        content::registerScenes(engine);
        engine.prefs().setInt("modes", 1);
        engine.loadScene("TK_Gameplay");
        engine.frame();
    }
    // Whether TEXT fits LABEL at its font size.
    bool fits(const sd::Text& label, const std::string& text) const {
        const sd::Rect r = label.rectTransform()->rect();
        return font && sd::gfx::textFits(font.get(), text, static_cast<float>(label.fontSize),
                                         {r.width, r.height});
    }
    std::unique_ptr<sd::gfx::Font> font;
    sd::Engine engine;
};

}  // namespace wtest
