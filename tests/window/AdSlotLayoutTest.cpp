// The native ad slot is drawn over the screen it sits on, so it must leave every button of
// that screen uncovered: in every scene as it opens, and on the stunt level list, which the
// level selection only shows after the stunt mode is picked. Needs no display.
#include <gtest/gtest.h>

#include "ads/NativeAd.h"
#include "content/Content.h"
#include "frontend/TK_LevelSelection.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace sd;

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() + 1 < b.xMax() && b.xMin() + 1 < a.xMax() && a.yMin() + 1 < b.yMax() && b.yMin() + 1 < a.yMax();
}

void expectNoButtonUnderTheAd(Engine& engine, const std::string& when) {
    for (NativeAd* ad : engine.findObjectsOfType<NativeAd>()) {
        const RectTransform* art = ad->getComponent<RectTransform>();
        if (!art) continue;
        const Rect slot = art->screenRect();
        for (Button* b : engine.findObjectsOfType<Button>()) {
            const RectTransform* brt = b->getComponent<RectTransform>();
            if (!brt || &b->gameObject() == &ad->gameObject()) continue;
            EXPECT_FALSE(overlap(slot, brt->screenRect()))
                << when << ": the ad slot covers " << b->gameObject().path();
        }
    }
}

}  // namespace

TEST(AdSlotLayout, TheAdSlotCoversNoButtonOfItsScreen) {
    Engine engine;
    content::registerScenes(engine);
    for (int i = 0; i < engine.sceneCount(); ++i) {
        const std::string name = engine.sceneName(i);
        content::prepareDirectStart(engine, name);
        engine.loadScene(name);
        engine.runSeconds(2);
        if (engine.activeSceneName() == name) expectNoButtonUnderTheAd(engine, name);
    }
    content::prepareDirectStart(engine, "TK_LevelSelection");
    engine.loadScene("TK_LevelSelection");
    engine.runSeconds(1);
    ASSERT_TRUE(TK_LevelSelection::instance);
    TK_LevelSelection::instance->playMode(1);
    engine.runSeconds(0.5f);
    ASSERT_NE(engine.find("Canvas/LevelPanel"), nullptr) << "the level list shows";
    expectNoButtonUnderTheAd(engine, "the stunt level list");
}
